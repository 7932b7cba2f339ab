// Chooses the vocabulary: the monosyllabic words of the CMU dictionary that
// the subtitle counts attest, within the model's limits, without proper
// names, abbreviations, letter names or contraction fragments.
import { vowelCount } from './phonemes.mjs';
import { CITATION_FORMS, SCHWA, pronounce, withSuffixVoicing } from './pronunciations.mjs';

export const MAX_LETTERS = 8;
export const MAX_PHONEMES = 7;
// SUBTLEX-US counts come from 51 million words of subtitles.
export const CORPUS_MILLIONS = 51;

// Spellings with two monosyllabic pronunciations of different meaning. Each
// listed pronunciation must be one of the dictionary's; the word's other
// variants, and the variants of every other word, are dialect alternatives
// and stay out.
export const HETEROPHONIC_HOMOGRAPHS = {
  bass: ['b@s', 'bes'],
  bow: ['bW', 'bo'],
  bowed: ['bWd', 'bod'],
  bows: ['bWz', 'boz'],
  close: ['klos', 'kloz'],
  dove: ['d^v', 'dov'],
  lead: ['lEd', 'lid'],
  live: ['lYv', 'lIv'],
  lives: ['lIvz', 'lYvz'],
  read: ['rEd', 'rid'],
  sow: ['sW', 'so'],
  tear: ['tEr', 'tIr'],
  tears: ['tErz', 'tIrz'],
  use: ['yus', 'yuz'],
  wind: ['wYnd', 'wInd'],
  winds: ['wIndz', 'wYndz'],
  wound: ['wWnd', 'wund'],
};

// Pieces that the subtitle tokeniser cut from contractions and clipped
// forms (don't, ain't, you're, we've, 'em, 'til, 'bout, ol', can't, won't,
// c'mon); their counts are not those of a word.
const CONTRACTION_FRAGMENTS = new Set([
  'ain', 'bout', 'ca', 'don', 'em', 'll', 'mon', 'ol', 're', 'til', 've', 'wo',
]);

// Interjections and function words that subtitles capitalise because they
// open sentences, and that WordNet, which holds content words only, lacks.
const CAPITALISED_COMMON_WORDS = new Set([
  'i', 'what', 'how', 'where', 'why', 'yeah', 'oh', 'hey', 'um', 'ah', 'ooh',
  'whoa', 'yo', 'yep', 'aye', 'aw', 'er', 'whoo', 'nope', 'nah', 'jeez', 'heh',
  'ugh', 'yup', 'geez', 'ouch', 'oops', 'umm', 'yah', 'yay', 'whew', 'argh',
  'hah', 'duh', 'yuck', 'oy', 'phew', 'naw', 'bah', 'yikes', 'shoo', 'ciao',
  'woof', 'wham', 'pow', 'mom', 'doc',
]);

// A word that the subtitles mostly capitalise is a name unless WordNet knows
// it (or, for an inflected form, its base) as a common word at least as
// often as a name, with a sense in everyday use (tagged in WordNet's corpus)
// or more than one common sense.
export function isProperName(word, frequency, wordnet) {
  if (!frequency.capitalised || CAPITALISED_COMMON_WORDS.has(word)) return false;
  const lemma = wordnet.allSynsets(word).length > 0 ? word : wordnet.lemmaOf(word);
  if (lemma === null) return true;
  const { lower, capital } = wordnet.caseCounts(lemma);
  const everyday = wordnet.taggedSenseCount(lemma) > 0 || lower >= 2;
  return !(lower >= capital && everyday);
}

// Why a spelling is left out, or null when it is kept.
function exclusionReason(word, frequency, wordnet) {
  if (word.length > MAX_LETTERS) return 'too long';
  if (word.length === 1 && word !== 'a' && word !== 'i') return 'letter name';
  if (!/[aeiouy]/.test(word)) return 'abbreviation';
  if (CONTRACTION_FRAGMENTS.has(word)) return 'contraction fragment';
  if (isProperName(word, frequency, wordnet)) return 'proper name';
  return null;
}

// The pronunciations the dictionary gives a word a line for: its first, a
// homograph's listed ones, or a function word's citation form.
function dictionaryPronunciations(word, pronunciations) {
  const all = pronunciations.get(word).map(pronounce);
  const listed = HETEROPHONIC_HOMOGRAPHS[word] || (CITATION_FORMS[word] && [CITATION_FORMS[word]]);
  for (const p of listed || []) {
    if (!all.includes(p)) throw new Error(`${word}: ${p} is not among its pronunciations ${all}`);
  }
  return listed || [all[0]];
}

// The pronunciations a kept word gets a line for, each with its suffix
// voiced like the sound before it when the word is an inflection of a base
// that the dictionary pronounces; `voiced` tells whether that changed one.
function pronunciationsOf(word, pronunciations) {
  const chosen = dictionaryPronunciations(word, pronunciations);
  if (chosen.some((p) => p.includes(SCHWA))) throw new Error(`${word}: ${chosen} is a reduced form; list its citation form`);
  const basePronunciations = (base) => (pronunciations.has(base) ? dictionaryPronunciations(base, pronunciations) : []);
  const spoken = chosen.map((p) => withSuffixVoicing(word, p, basePronunciations));
  return { spoken, voiced: spoken.some((p, i) => p !== chosen[i]) };
}

// Frequency per million in hundredths, split over n lines so that the
// parts add up to the whole: the first lines take the remainder.
export function splitHundredths(count, n) {
  const whole = Math.round((count * 100) / CORPUS_MILLIONS);
  const base = Math.floor(whole / n);
  return Array.from({ length: n }, (_, i) => base + (i < whole % n ? 1 : 0));
}

// Returns { lines, excluded, voiced }: lines sorted by spelling, one per
// spelling and pronunciation: { spelling, pronunciation, hundredths, lemma }
// where lemma is the WordNet lemma that gives the word its meaning, or null;
// excluded maps each word left out to the reason; voiced lists the words
// whose suffix voicing differs from the dictionary's.
export function chooseVocabulary(pronunciations, frequencies, wordnet) {
  const lines = [];
  const excluded = new Map();
  const voiced = [];
  const words = [...frequencies.keys()].filter((w) => /^[a-z]+$/.test(w) && pronunciations.has(w)).sort();
  for (const word of words) {
    const primary = pronounce(pronunciations.get(word)[0]);
    if (vowelCount(primary) !== 1) continue;
    const reason = primary.length > MAX_PHONEMES ? 'too long' : exclusionReason(word, frequencies.get(word), wordnet);
    if (reason) {
      excluded.set(word, reason);
      continue;
    }
    const { spoken, voiced: corrected } = pronunciationsOf(word, pronunciations);
    if (corrected) voiced.push(word);
    for (const p of spoken) {
      if (vowelCount(p) !== 1 || p.length > MAX_PHONEMES) throw new Error(`${word}: ${p} breaks the limits`);
    }
    const parts = splitHundredths(frequencies.get(word).count, spoken.length);
    const lemma = wordnet.lemmaOf(word);
    spoken.forEach((pronunciation, i) => lines.push({ spelling: word, pronunciation, hundredths: parts[i], lemma }));
  }
  return { lines, excluded, voiced };
}
