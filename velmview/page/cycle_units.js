// The list beside the scrubber: for every layer, its most active units at
// one cycle with their activations, and beside each the same unit's
// activation in the pinned run.

import { labelValueAt, mostActiveAt } from './series.js';

const UNITS_PER_LAYER = 5;

export function showCycleUnits(container, layers, current, pinned, cycle) {
  const lists = layers.map((layer) => layerList(layer, current, pinned, cycle));
  container.replaceChildren(...(pinned ? [columnHeadings()] : []), ...lists);
}

function columnHeadings() {
  const headings = document.createElement('div');
  headings.className = 'columns';
  headings.append(cell('unit', 'unit'), cell('value', 'current'), cell('pinned-value', 'pinned'));
  return headings;
}

function layerList(layer, current, pinned, cycle) {
  const section = document.createElement('section');
  section.dataset.layerList = layer.id;
  const heading = document.createElement('h3');
  heading.textContent = layer.title;
  const list = document.createElement('ol');
  const units = mostActiveAt(current, layer.id, cycle, UNITS_PER_LAYER);
  for (const unit of units) {
    const item = document.createElement('li');
    item.dataset.unit = unit.label;
    item.append(cell('unit', unit.label), cell('value', unit.value.toFixed(4)));
    if (pinned) {
      const value = labelValueAt(pinned, layer.id, unit.label, cycle);
      item.append(cell('pinned-value', value === null ? '–' : value.toFixed(4)));
    }
    list.append(item);
  }
  if (units.length === 0) {
    const none = document.createElement('li');
    none.className = 'none';
    none.textContent = 'nothing above the minimum';
    list.append(none);
  }
  section.append(heading, list);
  return section;
}

function cell(className, content) {
  const span = document.createElement('span');
  span.className = className;
  span.textContent = content;
  return span;
}
