// The 26 letters with visual features drawn in a 14-segment display font of
// capital letters: verticals, half horizontals and diagonals around a centre.

export const SEGMENTS = [
  'top',
  'upper left vertical',
  'upper left diagonal',
  'upper centre vertical',
  'upper right diagonal',
  'upper right vertical',
  'middle left',
  'middle right',
  'lower left vertical',
  'lower left diagonal',
  'lower centre vertical',
  'lower right diagonal',
  'lower right vertical',
  'bottom',
];

// Segment numbers (1-based, in the order above) lit for each capital.
const FONT = {
  a: [1, 2, 6, 7, 8, 9, 13],
  b: [1, 4, 6, 8, 11, 13, 14],
  c: [1, 2, 9, 14],
  d: [1, 4, 6, 11, 13, 14],
  e: [1, 2, 7, 9, 14],
  f: [1, 2, 7, 9],
  g: [1, 2, 8, 9, 13, 14],
  h: [2, 6, 7, 8, 9, 13],
  i: [1, 4, 11, 14],
  j: [6, 9, 13, 14],
  k: [2, 5, 7, 9, 12],
  l: [2, 9, 14],
  m: [2, 3, 5, 6, 9, 13],
  n: [2, 3, 6, 9, 12, 13],
  o: [1, 2, 6, 9, 13, 14],
  p: [1, 2, 6, 7, 8, 9],
  q: [1, 2, 6, 9, 12, 13, 14],
  r: [1, 2, 6, 7, 8, 9, 12],
  s: [1, 2, 7, 8, 13, 14],
  t: [1, 4, 11],
  u: [2, 6, 9, 13, 14],
  v: [2, 5, 9, 10],
  w: [2, 6, 9, 10, 12, 13],
  x: [3, 5, 10, 12],
  y: [3, 5, 11],
  z: [1, 5, 10, 14],
};

// y is a consonant letter: it begins syllables (yes, yard) and its vowel
// readings (my, gym, day) are spelled out by the rules that name it.
export const VOWEL_LETTERS = new Set(['a', 'e', 'i', 'o', 'u']);

export const LETTERS = Object.keys(FONT);

export function featureVector(letter) {
  const lit = new Set(FONT[letter]);
  return SEGMENTS.map((_, i) => (lit.has(i + 1) ? 1 : 0));
}

// Cells of each segment in a 9-column, 7-row drawing.
const CELLS = [
  [[0, 1, '-'], [0, 2, '-'], [0, 3, '-'], [0, 4, '-'], [0, 5, '-'], [0, 6, '-'], [0, 7, '-']],
  [[1, 0, '|'], [2, 0, '|']],
  [[1, 2, '\\'], [2, 3, '\\']],
  [[1, 4, '|'], [2, 4, '|']],
  [[1, 6, '/'], [2, 5, '/']],
  [[1, 8, '|'], [2, 8, '|']],
  [[3, 1, '-'], [3, 2, '-'], [3, 3, '-']],
  [[3, 5, '-'], [3, 6, '-'], [3, 7, '-']],
  [[4, 0, '|'], [5, 0, '|']],
  [[4, 3, '/'], [5, 2, '/']],
  [[4, 4, '|'], [5, 4, '|']],
  [[4, 5, '\\'], [5, 6, '\\']],
  [[4, 8, '|'], [5, 8, '|']],
  [[6, 1, '-'], [6, 2, '-'], [6, 3, '-'], [6, 4, '-'], [6, 5, '-'], [6, 6, '-'], [6, 7, '-']],
];

// Seven text rows drawing the given segments (1-based numbers).
export function draw(segments) {
  const grid = Array.from({ length: 7 }, () => Array(9).fill(' '));
  for (const s of segments) for (const [row, col, ch] of CELLS[s - 1]) grid[row][col] = ch;
  return grid.map((row) => row.join(''));
}

// The letters drawn side by side, `perRow` to a block, each labelled below.
export function drawAlphabet(perRow) {
  const lines = [];
  for (let start = 0; start < LETTERS.length; start += perRow) {
    const group = LETTERS.slice(start, start + perRow);
    const drawings = group.map((l) => draw(FONT[l]));
    for (let row = 0; row < 7; row++) lines.push(drawings.map((d) => d[row]).join('  ').trimEnd());
    lines.push(group.map((l) => `    ${l}    `).join('  ').trimEnd());
    lines.push('');
  }
  return lines;
}

export function drawLegend() {
  return draw(SEGMENTS.map((_, i) => i + 1));
}

export function checkFontIsDistinct() {
  const seen = new Map();
  for (const l of LETTERS) {
    const key = featureVector(l).join('');
    if (seen.has(key)) throw new Error(`letters ${seen.get(key)} and ${l} have the same features`);
    seen.set(key, l);
  }
}
