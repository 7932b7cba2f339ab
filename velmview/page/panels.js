// Panels: one SVG plot per layer of the time course of its lines, drawn as
// velmplot draws them (activation 0 to 1 over cycles, a legend of the lines
// on the right), with a cursor at one cycle. A pinned run is drawn under the
// current one, dashed and faded, in the colours of the same units.

import { panelLines, seriesLabel } from './series.js';

const SVG = 'http://www.w3.org/2000/svg';

// Plot geometry in SVG units; the SVG scales to the width of its panel.
const WIDTH = 640;
const PLOT_LEFT = 48;
const PLOT_WIDTH = 430;
const PLOT_TOP = 30;
const PLOT_HEIGHT = 150;
const HEIGHT = PLOT_TOP + PLOT_HEIGHT + 42;
const LEGEND_LEFT = PLOT_LEFT + PLOT_WIDTH + 18;
const LEGEND_ROW = 15;
const LEGEND_ROWS = Math.floor((HEIGHT - PLOT_TOP) / LEGEND_ROW);

// Ten colours that stay apart from each other (Tableau 10), as velmplot's.
const COLOURS = ['#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f',
                 '#edc948', '#b07aa1', '#ff9da7', '#9c755f', '#bab0ac'];

// Draws every panel of `layers` into `container` (replacing what it held).
// `current` is the run to show, `pinned` a run to compare with or null;
// `marks` gives the naming threshold of the phoneme panel, the cycle of
// naming and the priming cycles before the stimulus. Returns the panels, whose cursors `moveCursor` sets.
export function drawPanels(container, layers, current, pinned, marks) {
  container.replaceChildren();
  const span = Math.max(current.cycleCount, pinned ? pinned.cycleCount : 0, 1);
  return layers.map((layer) => {
    const panel = new Panel(layer, span);
    panel.draw(current, pinned, marks);
    container.append(panel.element);
    return panel;
  });
}

class Panel {
  constructor(layer, span) {
    this.layer = layer;
    this.span = span;
    this.element = document.createElement('figure');
    this.element.className = 'panel';
    this.element.dataset.panel = layer.id;
    this.svg = svgElement('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, role: 'img',
                                   'aria-label': layer.title });
    this.element.append(this.svg);
  }

  x(cycle) { return PLOT_LEFT + (cycle / this.span) * PLOT_WIDTH; }

  y(activation) {
    return PLOT_TOP + (1 - Math.min(Math.max(activation, 0), 1)) * PLOT_HEIGHT;
  }

  draw(current, pinned, marks) {
    const lines = panelLines(current, this.layer);
    const pinnedLines = pinned ? panelLines(pinned, this.layer) : [];
    const colours = colourTable(lines, pinnedLines);
    this.svg.append(this.title(pinned !== null), this.axes());
    if (lines.length === 0) this.svg.append(this.emptyNote());
    if (this.layer.id === 'phonemes' && marks.threshold !== null) {
      this.svg.append(this.threshold(marks.threshold));
    }
    if (pinned) this.svg.append(this.lineGroup(pinnedLines, colours, 'pinned'));
    this.svg.append(this.lineGroup(lines, colours, 'current'));
    if (marks.primeCycles > 0) this.svg.append(this.primeMark(marks));
    if (marks.namedCycle !== null) this.svg.append(this.namedMark(marks.namedCycle));
    this.svg.append(this.legend(colours));
    this.cursor = svgElement('line', { class: 'cursor', y1: PLOT_TOP, y2: PLOT_TOP + PLOT_HEIGHT });
    this.cursorLabel = svgElement('text', { class: 'cursor-label', y: PLOT_TOP - 4,
                                            'text-anchor': 'middle' });
    this.svg.append(this.cursor, this.cursorLabel);
  }

  moveCursor(cycle) {
    const x = this.x(cycle).toFixed(1);
    this.cursor.setAttribute('x1', x);
    this.cursor.setAttribute('x2', x);
    this.cursor.dataset.cycle = cycle;
    this.cursorLabel.setAttribute('x', x);
    this.cursorLabel.textContent = `cycle ${cycle}`;
  }

  title(compared) {
    const group = svgElement('g', { class: 'panel-title' });
    group.append(text(PLOT_LEFT, 17, this.layer.title, { 'font-weight': 'bold' }));
    if (compared) {
      const right = PLOT_LEFT + PLOT_WIDTH;
      group.append(
        svgElement('line', { x1: right - 196, y1: 13, x2: right - 176, y2: 13, class: 'key current' }),
        text(right - 172, 17, 'current', { class: 'key-text' }),
        svgElement('line', { x1: right - 100, y1: 13, x2: right - 80, y2: 13, class: 'key pinned' }),
        text(right - 76, 17, 'pinned', { class: 'key-text' }));
    }
    return group;
  }

  axes() {
    const group = svgElement('g', { class: 'axes' });
    group.append(svgElement('rect', { x: PLOT_LEFT, y: PLOT_TOP, width: PLOT_WIDTH,
                                      height: PLOT_HEIGHT, class: 'frame' }));
    for (let i = 0; i <= 4; ++i) {
      const y = this.y(i / 4);
      if (i > 0 && i < 4) {
        group.append(svgElement('line', { x1: PLOT_LEFT, y1: y, x2: PLOT_LEFT + PLOT_WIDTH, y2: y,
                                          class: 'grid' }));
      }
      group.append(text(PLOT_LEFT - 5, y + 4, (i / 4).toFixed(2), { 'text-anchor': 'end' }));
    }
    const step = cycleStep(this.span);
    const bottom = PLOT_TOP + PLOT_HEIGHT;
    for (let cycle = 0; cycle <= this.span; cycle += step) {
      const x = this.x(cycle);
      group.append(svgElement('line', { x1: x, y1: bottom, x2: x, y2: bottom + 4, class: 'tick' }),
                   text(x, bottom + 15, String(cycle), { 'text-anchor': 'middle' }));
    }
    group.append(text(PLOT_LEFT + PLOT_WIDTH / 2, bottom + 32, 'cycle', { 'text-anchor': 'middle' }));
    return group;
  }

  emptyNote() {
    return text(PLOT_LEFT + PLOT_WIDTH / 2, PLOT_TOP + PLOT_HEIGHT / 2,
                'no unit reported above the minimum', { 'text-anchor': 'middle', class: 'note' });
  }

  threshold(value) {
    const group = svgElement('g', { class: 'threshold' });
    const y = this.y(value);
    group.append(svgElement('line', { x1: PLOT_LEFT, y1: y, x2: PLOT_LEFT + PLOT_WIDTH, y2: y }),
                 text(PLOT_LEFT + 4, y - 4, 'naming threshold', { class: 'note' }));
    return group;
  }

  // The end of the priming cycles: the prime's name before it, the
  // stimulus's after.
  primeMark({ primeCycles, prime, stimulus }) {
    const group = svgElement('g', { class: 'prime-mark' });
    const x = this.x(primeCycles + 0.5);
    const bottom = PLOT_TOP + PLOT_HEIGHT;
    group.append(svgElement('line', { x1: x, y1: PLOT_TOP, x2: x, y2: bottom }),
                 text(x - 3, bottom - 4, prime, { 'text-anchor': 'end', class: 'note' }),
                 text(x + 3, bottom - 4, stimulus, { class: 'note' }));
    return group;
  }

  namedMark(cycle) {
    const group = svgElement('g', { class: 'named-mark' });
    const x = this.x(cycle);
    group.append(svgElement('line', { x1: x, y1: PLOT_TOP, x2: x, y2: PLOT_TOP + PLOT_HEIGHT }),
                 text(x - 3, PLOT_TOP + 11, `named at ${cycle}`, { 'text-anchor': 'end', class: 'note' }));
    return group;
  }

  // One path per line, through every cycle from the series' first; the state
  // before cycle 1 is at x = 0.
  lineGroup(lines, colours, run) {
    const group = svgElement('g', { class: `lines ${run}`, 'data-run': run });
    for (const series of lines) {
      const label = seriesLabel(series);
      const points = series.values.map((value, i) =>
        `${this.x(series.first + i).toFixed(1)},${this.y(value).toFixed(1)}`);
      if (points.length === 1) points.push(points[0]);  // a lone cycle: a dot by the round cap
      group.append(svgElement('path', { d: `M${points.join('L')}`, stroke: colours.get(label),
                                        'data-unit': label, 'data-run': run }));
    }
    return group;
  }

  legend(colours) {
    const group = svgElement('g', { class: 'legend' });
    const labels = [...colours.keys()];
    const shown = labels.length > LEGEND_ROWS ? labels.slice(0, LEGEND_ROWS - 1) : labels;
    shown.forEach((label, i) => {
      const y = PLOT_TOP + 6 + LEGEND_ROW * i;
      group.append(svgElement('line', { x1: LEGEND_LEFT, y1: y, x2: LEGEND_LEFT + 20, y2: y,
                                        stroke: colours.get(label), class: 'swatch' }),
                   text(LEGEND_LEFT + 26, y + 4, label, { 'data-unit': label }));
    });
    if (shown.length < labels.length) {
      group.append(text(LEGEND_LEFT + 26, PLOT_TOP + 10 + LEGEND_ROW * shown.length,
                        `and ${labels.length - shown.length} more`, { class: 'note' }));
    }
    return group;
  }
}

// One colour per label, the current run's lines first, so that a unit has
// the same colour in both runs.
function colourTable(lines, pinnedLines) {
  const colours = new Map();
  for (const series of [...lines, ...pinnedLines]) {
    const label = seriesLabel(series);
    if (!colours.has(label)) colours.set(label, COLOURS[colours.size % COLOURS.length]);
  }
  return colours;
}

// A step of 1, 2 or 5 times a power of ten that gives at most ten ticks.
function cycleStep(span) {
  for (let scale = 1; ; scale *= 10) {
    for (const factor of [1, 2, 5]) {
      if (span / (factor * scale) <= 10) return factor * scale;
    }
  }
}

function text(x, y, content, attributes = {}) {
  const element = svgElement('text', { x, y, ...attributes });
  element.textContent = content;
  return element;
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}
