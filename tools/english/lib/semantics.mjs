// Derives lateral links between the semantic units from WordNet: words that
// share a synset, whose synsets are directly above or below one another
// (hypernym, hyponym), or that WordNet marks as antonyms.
import { sameStem } from './pronunciations.mjs';

export const SENSES_PER_PART_OF_SPEECH = 3;
export const MAX_LINKS_PER_UNIT = 10;
// A tagged sense gives links when it holds at least this share of the tags
// of its part of speech: so rare senses (tour: a spell of work; knife: a
// tongue of flame) do not link a word to the words of that sense.
export const MIN_SENSE_SHARE = 0.2;
// Links between forms of one stem (cat and cats: one lemma, or one spelling
// the other with an ending) each unit may take part in.
export const SAME_STEM_LINKS_PER_UNIT = 1;

// Strengths by relation, strongest claim first.
export const RELATIONS = [
  { name: 'synonym', strength: 0.3, description: 'the words share a synset' },
  { name: 'antonym', strength: -0.2, description: 'WordNet marks the words as antonyms' },
  { name: 'hypernymy', strength: 0.2, description: "one word's synset is the direct hypernym of the other's" },
];
const RANK = new Map(RELATIONS.map((r, i) => [r.name, i]));

// units: [{ name, spelling, lemma, hundredths }] in vocabulary order.
// Returns the links as [{ from, to, strength }] with unit indices; every
// related pair of spellings gives a link each way; no unit takes part in
// more than MAX_LINKS_PER_UNIT pairs, nor in more than
// SAME_STEM_LINKS_PER_UNIT pairs of forms of its own stem.
export function deriveLinks(units, wordnet) {
  const bySpelling = groupBySpelling(units);
  const pairs = relatedPairs([...bySpelling.keys()], bySpelling, wordnet);
  const frequency = (s) => bySpelling.get(s)[0].hundredths;
  pairs.sort(
    (a, b) =>
      RANK.get(a.relation) - RANK.get(b.relation) ||
      b.weight - a.weight ||
      Math.min(frequency(b.a), frequency(b.b)) - Math.min(frequency(a.a), frequency(a.b)) ||
      (a.a < b.a ? -1 : a.a > b.a ? 1 : a.b < b.b ? -1 : a.b > b.b ? 1 : 0),
  );
  const links = new Degrees(MAX_LINKS_PER_UNIT);
  const stemLinks = new Degrees(SAME_STEM_LINKS_PER_UNIT);
  const chosen = [];
  for (const pair of pairs) {
    const a = bySpelling.get(pair.a);
    const b = bySpelling.get(pair.b);
    const ofOneStem = a[0].lemma === b[0].lemma || sameStem(pair.a, pair.b);
    const limits = ofOneStem ? [links, stemLinks] : [links];
    if (!limits.every((d) => d.fits(a, b))) continue;
    limits.forEach((d) => d.add(a, b));
    chosen.push(pair);
  }
  const result = [];
  const strength = new Map(RELATIONS.map((r) => [r.name, r.strength]));
  for (const pair of chosen) {
    for (const from of bySpelling.get(pair.a)) {
      for (const to of bySpelling.get(pair.b)) {
        result.push({ from: from.index, to: to.index, strength: strength.get(pair.relation) });
        result.push({ from: to.index, to: from.index, strength: strength.get(pair.relation) });
      }
    }
  }
  result.sort((x, y) => x.from - y.from || x.to - y.to);
  return result;
}

// Links per unit under a limit. A pair links every unit of one spelling
// with every unit of the other, so a homograph partner costs each unit two.
class Degrees {
  constructor(limit) {
    this.limit = limit;
    this.degree = new Map();
  }

  fits(a, b) {
    const fit = (group, added) => group.every((u) => (this.degree.get(u.index) || 0) + added <= this.limit);
    return fit(a, b.length) && fit(b, a.length);
  }

  add(a, b) {
    const add = (group, added) => group.forEach((u) => this.degree.set(u.index, (this.degree.get(u.index) || 0) + added));
    add(a, b.length);
    add(b, a.length);
  }
}

function groupBySpelling(units) {
  const groups = new Map();
  units.forEach((unit, index) => {
    if (!groups.has(unit.spelling)) groups.set(unit.spelling, []);
    groups.get(unit.spelling).push({ ...unit, index });
  });
  return groups;
}

// The senses that give a word its links, as synset -> weight. The senses
// are those of the word's lemma in the parts of speech of its form (an
// inflection keeps to the parts of speech its ending makes: aced is a verb,
// so the ace of cards does not count). A sense's weight is its share of the
// tags that WordNet's tagged corpus gives the senses of its part of speech;
// untagged senses, and tagged ones under MIN_SENSE_SHARE, are dropped, and
// at most SENSES_PER_PART_OF_SPEECH are kept per part of speech. A word
// none of whose senses is tagged keeps the first sense of each part of
// speech, all weighted alike.
export function weightedSenses(spelling, wordnet) {
  const { lemma, partsOfSpeech } = wordnet.inflectionOf(spelling);
  const byPos = wordnet
    .lowerCaseSenses(lemma)
    .filter(({ pos, synsets }) => synsets.length > 0 && (!partsOfSpeech || partsOfSpeech.has(pos)));
  const tags = (key) => wordnet.tagCount(lemma, key);
  const total = (synsets) => synsets.reduce((n, key) => n + tags(key), 0);
  const weights = new Map();
  if (byPos.every(({ synsets }) => total(synsets) === 0)) {
    for (const { synsets } of byPos) weights.set(synsets[0], 1 / byPos.length);
    return weights;
  }
  for (const { synsets } of byPos) {
    const sum = total(synsets);
    synsets
      .filter((key) => sum > 0 && tags(key) / sum >= MIN_SENSE_SHARE)
      .slice(0, SENSES_PER_PART_OF_SPEECH)
      .forEach((key) => weights.set(key, tags(key) / sum));
  }
  return weights;
}

// Each unordered pair of spellings once (a < b), with its strongest relation
// and, for that relation, the largest product of the two senses' weights.
function relatedPairs(spellings, bySpelling, wordnet) {
  const sensesOf = new Map();
  const holders = new Map(); // synset -> spellings that have it among their senses
  for (const spelling of spellings) {
    const senses = weightedSenses(spelling, wordnet);
    sensesOf.set(spelling, senses);
    for (const key of senses.keys()) {
      if (!holders.has(key)) holders.set(key, []);
      holders.get(key).push(spelling);
    }
  }
  const best = new Map();
  const note = (a, b, relation, weight) => {
    if (a === b) return;
    const [x, y] = a < b ? [a, b] : [b, a];
    const key = x + ' ' + y;
    const old = best.get(key);
    const rank = RANK.get(relation);
    if (!old || rank < RANK.get(old.relation) || (rank === RANK.get(old.relation) && weight > old.weight)) {
      best.set(key, { a: x, b: y, relation, weight });
    }
  };
  for (const spelling of spellings) {
    const lemma = bySpelling.get(spelling)[0].lemma;
    for (const [key, weight] of sensesOf.get(spelling)) {
      for (const other of holders.get(key)) note(spelling, other, 'synonym', weight * sensesOf.get(other).get(key));
      const synset = wordnet.synsets.get(key);
      const position = synset.words.indexOf(lemma) + 1;
      for (const pointer of synset.pointers) {
        const others = holders.get(pointer.target) || [];
        const across = (other) => weight * sensesOf.get(other).get(pointer.target);
        if (pointer.symbol === '@' || pointer.symbol === '~') {
          for (const other of others) note(spelling, other, 'hypernymy', across(other));
        } else if (pointer.symbol === '!' && pointer.source === position && spelling === lemma) {
          // Antonymy holds between word forms: hot and cold, not hot and colds.
          const target = wordnet.synsets.get(pointer.target).words[pointer.targetWord - 1];
          for (const other of others) if (other === target) note(spelling, other, 'antonym', across(other));
        }
      }
    }
  }
  return [...best.values()];
}
