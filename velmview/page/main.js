// The page: runs the stimulus typed in, draws its panels, moves the cycle
// cursor, keeps a pinned run to compare with, and downloads the run's files.
// All state lives in one Page object made when the document is ready.

import * as api from './api.js';
import { showCycleUnits } from './cycle_units.js';
import { drawPanels } from './panels.js';
import { ParameterForm } from './parameters.js';

class Page {
  constructor() {
    this.element = (id) => document.getElementById(id);
    this.layers = [];
    this.panels = [];
    this.current = null;  // {run, body, label, marks}
    this.pinned = null;
    this.requests = 0;    // the newest run's number; older answers are dropped
    this.answered = 0;    // runs answered, for whoever waits on the page
    this.parameters = new ParameterForm(this.element('parameters'), () => this.showChangedCount());
  }

  async start() {
    this.element('run-form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.run();
    });
    this.element('scrubber').addEventListener('input', () => this.showCycle());
    this.element('pin').addEventListener('click', () => this.pin(this.current));
    this.element('unpin').addEventListener('click', () => this.pin(null));
    this.element('reset-parameters').addEventListener('click', () => this.parameters.reset());
    for (const button of this.element('downloads').querySelectorAll('button[data-format]')) {
      button.addEventListener('click', () => this.download(button.dataset.format));
    }
    try {
      const table = await api.getParameters();
      this.element('language').textContent = table.language;
      this.parameters.load(table.groups);
      this.showChangedCount();
      document.body.dataset.ready = 'true';
    } catch (error) {
      this.showError(`cannot load the parameters: ${error.message}`);
    }
  }

  // The body of POST /api/run from the form. Fields left empty are left out,
  // so the server's defaults apply; anything else is sent as the text typed,
  // which the server checks as velm checks its options.
  runBody() {
    const body = { stimulus: this.element('stimulus').value.trim() };
    const changes = this.parameters.changes();
    if (Object.keys(changes).length > 0) body.parameters = changes;
    const target = this.element('target').value.trim();
    if (target !== '') body.target = target;
    const prime = this.element('prime-stimulus').value.trim();
    if (prime !== '') body.prime = { stimulus: prime, cycles: this.element('prime-cycles').value.trim() };
    for (const [id, key] of [['cycle-limit', 'cycles'], ['minimum', 'minimum'], ['seed', 'seed']]) {
      const text = this.element(id).value.trim();
      if (text !== '') body[key] = text;
    }
    return body;
  }

  async run() {
    const body = this.runBody();
    const request = ++this.requests;
    document.body.dataset.busy = 'true';
    try {
      const run = await api.run(body);
      if (request !== this.requests) return;
      this.showRun({ run, body, label: runLabel(body), marks: this.marks(run, body) });
    } catch (error) {
      if (request !== this.requests) return;
      this.showError(error.message);
    } finally {
      if (request === this.requests) {
        delete document.body.dataset.busy;
        this.element('result-line').dataset.answered = ++this.answered;
      }
    }
  }

  // The naming threshold in force for the run, the cycle it was named at
  // (its last: a named run stops there), and the priming cycles before the
  // stimulus.
  marks(run, body) {
    const changed = body.parameters?.MinReadingPhonology;
    const threshold = changed !== undefined && !Number.isNaN(Number(changed))
      ? Number(changed) : this.parameters.defaultValue('MinReadingPhonology');
    return { threshold, namedCycle: run.result.naming === 'NAMED' ? run.cycleCount : null,
             primeCycles: run.primeCycles ?? 0, prime: body.prime?.stimulus ?? '',
             stimulus: run.result.stimulus };
  }

  showRun(current) {
    this.current = current;
    this.layers = current.run.layers;
    this.hideError();
    const line = this.element('result-line');
    line.textContent = current.run.result.line;
    line.dataset.state = 'result';
    line.dataset.naming = current.run.result.naming;
    line.dataset.correctness = current.run.result.correctness;
    this.element('run-seed').textContent = current.run.seed;
    this.element('run-details').hidden = false;
    this.element('warnings').replaceChildren(...(current.run.warnings ?? []).map((warning) => {
      const item = document.createElement('li');
      item.textContent = warning;
      return item;
    }));
    this.element('pin').disabled = false;
    for (const button of this.element('downloads').querySelectorAll('button')) button.disabled = false;
    this.redraw(current.run.cycleCount);
  }

  pin(run) {
    this.pinned = run;
    this.element('unpin').disabled = run === null;
    if (this.current) this.redraw(Number(this.element('scrubber').value));
  }

  // Draws every panel again and sets the scrubber's range to the longer run.
  redraw(cycle) {
    const pinnedRun = this.pinned ? this.pinned.run : null;
    this.panels = drawPanels(this.element('panels'), this.layers, this.current.run, pinnedRun,
                             this.current.marks);
    const span = Math.max(this.current.run.cycleCount, pinnedRun ? pinnedRun.cycleCount : 0, 1);
    const scrubber = this.element('scrubber');
    scrubber.max = span;
    scrubber.disabled = false;
    scrubber.value = Math.min(Math.max(cycle, 1), span);
    const legend = this.element('compare-legend');
    legend.hidden = this.pinned === null;
    this.element('current-label').textContent = this.current.label;
    this.element('pinned-label').textContent = this.pinned ? this.pinned.label : '';
    document.body.dataset.compared = this.pinned !== null;
    this.showCycle();
  }

  showCycle() {
    if (!this.current) return;
    const cycle = Number(this.element('scrubber').value);
    this.element('scrubber-cycle').textContent = cycle;
    this.element('cycle-units-cycle').textContent = cycle;
    for (const panel of this.panels) panel.moveCursor(cycle);
    showCycleUnits(this.element('cycle-units-layers'), this.layers, this.current.run,
                   this.pinned ? this.pinned.run : null, cycle);
  }

  async download(format) {
    if (!this.current) return;
    try {
      // An export runs again: with the seed of the run shown, it is that run.
      const body = { ...this.current.body, seed: this.current.run.seed };
      const { blob, filename } = await api.exportRun(body, format);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = filename;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    } catch (error) {
      this.showError(`cannot download the ${format} file: ${error.message}`);
    }
  }

  showChangedCount() {
    const count = Object.keys(this.parameters.changes()).length;
    this.element('changed-count').textContent = count === 0 ? '' : `${count} changed`;
  }

  showError(message) {
    const error = this.element('error');
    error.textContent = message;
    error.hidden = false;
  }

  hideError() {
    this.element('error').hidden = true;
    this.element('error').textContent = '';
  }
}

// How a run is named in the comparison legend: the stimulus and what was
// set for it.
function runLabel(body) {
  const parts = [body.stimulus];
  for (const [name, value] of Object.entries(body.parameters ?? {})) parts.push(`${name} ${value}`);
  if (body.target) parts.push(`target ${body.target}`);
  if (body.prime) parts.push(`primed with ${body.prime.stimulus} for ${body.prime.cycles}`);
  for (const key of ['cycles', 'minimum', 'seed']) {
    if (body[key] !== undefined) parts.push(`${key} ${body[key]}`);
  }
  return parts.join(', ');
}

document.addEventListener('DOMContentLoaded', () => new Page().start());
