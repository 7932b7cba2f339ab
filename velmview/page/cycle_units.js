// The list beside the scrubber: for every layer, its most active units at
// one cycle with their activations, and beside each the same unit's
// activation in the pinned run; then the pinned run's most active units
// that the current run does not list (marked "pinned-only").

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
  const labels = units.map((unit) => unit.label);
  if (pinned) {
    for (const unit of mostActiveAt(pinned, layer.id, cycle, UNITS_PER_LAYER)) {
      if (!labels.includes(unit.label)) labels.push(unit.label);
    }
  }
  labels.forEach((label, i) => {
    const item = document.createElement('li');
    item.dataset.unit = label;
    item.classList.toggle('pinned-only', i >= units.length);
    item.append(cell('unit', label), cell('value', shown(labelValueAt(current, layer.id, label, cycle))));
    if (pinned) item.append(cell('pinned-value', shown(labelValueAt(pinned, layer.id, label, cycle))));
    list.append(item);
  });
  if (labels.length === 0) {
    const none = document.createElement('li');
    none.className = 'none';
    none.textContent = 'nothing above the minimum';
    list.append(none);
  }
  section.append(heading, list);
  return section;
}

function shown(value) {
  return value === null ? '–' : value.toFixed(4);
}

function cell(className, content) {
  const span = document.createElement('span');
  span.className = className;
  span.textContent = content;
  return span;
}
