// The series of one run, shaped for the page: the lines each panel draws and
// the units that are most active at one cycle. A run is the JSON of
// POST /api/run; a series is one unit of one layer whose "values" run from
// cycle "first" on, with 0 where the unit was not reported.

// Lexical and semantic panels draw their most active entries, this many.
export const ENTRIES_PER_PANEL = 6;

// The activation of a series at a cycle (0 outside the cycles it covers).
export function valueAt(series, cycle) {
  const index = cycle - series.first;
  return index >= 0 && index < series.values.length ? series.values[index] : 0;
}

export function lastCycle(series) {
  return series.first + series.values.length - 1;
}

// The label of a line: "0:p" in positional layers (position and unit), the
// unit's own text ("pint", "pint-paInt") elsewhere.
export function seriesLabel(series) {
  return series.position === null || series.position === undefined
    ? series.unit
    : `${slotName(series)}:${series.unit}`;
}

// A position of a positional layer. The rule route reports its body rules'
// phonemes beside its own output; their positions are told apart by "body".
function slotName(series) {
  return series.body ? `body ${series.position}` : `${series.position}`;
}

export function layerSeries(run, layerId) {
  return run.series.filter((series) => series.layer === layerId);
}

function peak(series) {
  return series.values.reduce((most, value) => Math.max(most, value), 0);
}

// The lines of one panel: in positional layers the winning unit of each
// position, in position order; elsewhere the entries of highest peak, most
// active first.
export function panelLines(run, layer) {
  const series = layerSeries(run, layer.id);
  if (layer.positional) return positionWinners(series);
  return [...series].sort((a, b) => peak(b) - peak(a)).slice(0, ENTRIES_PER_PANEL);
}

// Per position, the unit most active in the last cycle that reported the
// position; the first unit listed wins a tie.
function positionWinners(series) {
  const slots = new Map();
  for (const unit of series) {
    const key = slotName(unit);
    if (!slots.has(key)) slots.set(key, []);
    slots.get(key).push(unit);
  }
  const winners = [];
  for (const units of slots.values()) {
    const cycle = Math.max(...units.map(lastCycle));
    let winner = units[0];
    for (const unit of units) {
      if (valueAt(unit, cycle) > valueAt(winner, cycle)) winner = unit;
    }
    winners.push(winner);
  }
  return winners.sort(bySlot);
}

function bySlot(a, b) {
  return Number(Boolean(a.body)) - Number(Boolean(b.body)) || a.position - b.position;
}

// The `count` units of a layer most active at a cycle, most active first,
// each as {label, value}; units at 0 there are left out.
export function mostActiveAt(run, layerId, cycle, count) {
  return layerSeries(run, layerId)
    .map((series) => ({ label: seriesLabel(series), value: valueAt(series, cycle) }))
    .filter((unit) => unit.value > 0)
    .sort((a, b) => b.value - a.value)
    .slice(0, count);
}

// The activation of the unit with this label at a cycle, or null when the
// run has no such unit or ended before the cycle.
export function labelValueAt(run, layerId, label, cycle) {
  if (cycle > run.cycleCount) return null;
  const series = layerSeries(run, layerId).find((unit) => seriesLabel(unit) === label);
  return series ? valueAt(series, cycle) : null;
}
