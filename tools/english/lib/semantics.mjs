// Derives lateral links between the semantic units from WordNet: words that
// share a synset, whose synsets are directly above or below one another
// (hypernym, hyponym), or that WordNet marks as antonyms.

export const SENSES_PER_PART_OF_SPEECH = 3;
export const MAX_LINKS_PER_UNIT = 10;

// Strengths by relation, strongest claim first.
export const RELATIONS = [
  { name: 'synonym', strength: 0.3, description: 'the words share a synset' },
  { name: 'antonym', strength: -0.2, description: 'WordNet marks the words as antonyms' },
  { name: 'hypernymy', strength: 0.2, description: "one word's synset is the direct hypernym of the other's" },
];
const RANK = new Map(RELATIONS.map((r, i) => [r.name, i]));

// units: [{ name, spelling, lemma, hundredths }] in vocabulary order.
// Returns the links as [{ from, to, strength }] with unit indices; every
// related pair of spellings gives a link each way, and no unit takes part in
// more than MAX_LINKS_PER_UNIT pairs.
export function deriveLinks(units, wordnet) {
  const bySpelling = groupBySpelling(units);
  const pairs = relatedPairs([...bySpelling.keys()], bySpelling, wordnet);
  const weight = (s) => bySpelling.get(s)[0].hundredths;
  pairs.sort(
    (a, b) =>
      RANK.get(a.relation) - RANK.get(b.relation) ||
      Math.min(weight(b.a), weight(b.b)) - Math.min(weight(a.a), weight(a.b)) ||
      (a.a < b.a ? -1 : a.a > b.a ? 1 : a.b < b.b ? -1 : a.b > b.b ? 1 : 0),
  );
  const degree = new Map();
  const chosen = [];
  // A pair links every unit of one spelling with every unit of the other,
  // so a homograph partner costs each unit two links.
  const wouldFit = (group, added) => group.every((u) => (degree.get(u.index) || 0) + added <= MAX_LINKS_PER_UNIT);
  const add = (group, added) => group.forEach((u) => degree.set(u.index, (degree.get(u.index) || 0) + added));
  for (const pair of pairs) {
    const a = bySpelling.get(pair.a);
    const b = bySpelling.get(pair.b);
    if (!wouldFit(a, b.length) || !wouldFit(b, a.length)) continue;
    add(a, b.length);
    add(b, a.length);
    chosen.push(pair);
  }
  const links = [];
  const strength = new Map(RELATIONS.map((r) => [r.name, r.strength]));
  for (const pair of chosen) {
    for (const from of bySpelling.get(pair.a)) {
      for (const to of bySpelling.get(pair.b)) {
        links.push({ from: from.index, to: to.index, strength: strength.get(pair.relation) });
        links.push({ from: to.index, to: from.index, strength: strength.get(pair.relation) });
      }
    }
  }
  links.sort((x, y) => x.from - y.from || x.to - y.to);
  return links;
}

function groupBySpelling(units) {
  const groups = new Map();
  units.forEach((unit, index) => {
    if (!groups.has(unit.spelling)) groups.set(unit.spelling, []);
    groups.get(unit.spelling).push({ ...unit, index });
  });
  return groups;
}

// Each unordered pair of spellings once (a < b), with its strongest relation.
function relatedPairs(spellings, bySpelling, wordnet) {
  const sensesOf = new Map();
  const holders = new Map(); // synset -> spellings that have it among their senses
  for (const spelling of spellings) {
    const senses = wordnet.everydaySenses(bySpelling.get(spelling)[0].lemma, SENSES_PER_PART_OF_SPEECH);
    sensesOf.set(spelling, senses);
    for (const key of senses) {
      if (!holders.has(key)) holders.set(key, []);
      holders.get(key).push(spelling);
    }
  }
  const best = new Map();
  const note = (a, b, relation) => {
    if (a === b) return;
    const [x, y] = a < b ? [a, b] : [b, a];
    const key = x + ' ' + y;
    const old = best.get(key);
    if (!old || RANK.get(relation) < RANK.get(old.relation)) best.set(key, { a: x, b: y, relation });
  };
  for (const spelling of spellings) {
    const lemma = bySpelling.get(spelling)[0].lemma;
    for (const key of sensesOf.get(spelling)) {
      for (const other of holders.get(key)) note(spelling, other, 'synonym');
      const synset = wordnet.synsets.get(key);
      const position = synset.words.indexOf(lemma) + 1;
      for (const pointer of synset.pointers) {
        const others = holders.get(pointer.target) || [];
        if (pointer.symbol === '@' || pointer.symbol === '~') {
          for (const other of others) note(spelling, other, 'hypernymy');
        } else if (pointer.symbol === '!' && pointer.source === position && spelling === lemma) {
          // Antonymy holds between word forms: hot and cold, not hot and colds.
          const target = wordnet.synsets.get(pointer.target).words[pointer.targetWord - 1];
          for (const other of others) if (other === target) note(spelling, other, 'antonym');
        }
      }
    }
  }
  return [...best.values()];
}
