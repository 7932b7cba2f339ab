// Counts that describe a vocabulary and its semantic network.
export function vocabularyCounts(lines, links, unitCount) {
  const spellings = new Map();
  const pronunciations = new Map();
  for (const l of lines) {
    spellings.set(l.spelling, (spellings.get(l.spelling) || 0) + 1);
    if (!pronunciations.has(l.pronunciation)) pronunciations.set(l.pronunciation, new Set());
    pronunciations.get(l.pronunciation).add(l.spelling);
  }
  const homophoneGroups = [...pronunciations.values()].filter((s) => s.size > 1);
  return {
    lines: lines.length,
    orthographicEntries: spellings.size,
    phonologicalEntries: pronunciations.size,
    homophonePronunciations: homophoneGroups.length,
    homophoneSpellings: homophoneGroups.reduce((n, s) => n + s.size, 0),
    heterophonicWords: [...spellings.values()].filter((n) => n > 1).length,
    semanticUnits: unitCount,
    semanticLinks: links.length,
  };
}
