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
// open sentences; WordNet, which holds content words, lacks most of them.
const CAPITALISED_COMMON_WORDS = new Set([
  'hi',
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

// Entries under this many hundredths per million that have no WordNet
// meaning, of their own or of a base they are a regular inflection of, are
// mostly no English words (baile, haen, seis) and are left out.
export const RARE_HUNDREDTHS = 10;

// Why a spelling is left out, or null when it is kept.
function exclusionReason(word, frequency, wordnet) {
  if (word.length > MAX_LETTERS) return 'too long';
  if (word.length === 1 && word !== 'a' && word !== 'i') return 'letter name';
  if (!/[aeiouy]/.test(word)) return 'abbreviation';
  if (CONTRACTION_FRAGMENTS.has(word)) return 'contraction fragment';
  if (isProperName(word, frequency, wordnet)) return 'proper name';
  if (hundredthsPerMillion(frequency.count) < RARE_HUNDREDTHS && wordnet.lemmaOf(word) === null) return 'rare non-word';
  return null;
}

// SUBTLEX counts a word together with the first name of the same spelling
// (jack and Jack, frank and Frank). A word of the first-name lists that the
// subtitles mostly capitalise is mostly the name there, so less than half
// of its count is the common word's; it keeps FIRST_NAME_SHARE of it, the
// middle of what the capital leaves to the common word. Words capitalised
// because they open sentences (hi) are not names.
export const FIRST_NAME_SHARE = 0.25;

function isCountedWithAFirstName(word, frequency, firstNames) {
  return frequency.capitalised && firstNames.has(word) && !CAPITALISED_COMMON_WORDS.has(word);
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

function hundredthsPerMillion(count) {
  return Math.round((count * 100) / CORPUS_MILLIONS);
}

// Frequency per million in hundredths, split over n lines so that the
// parts add up to the whole: the first lines take the remainder.
export function splitHundredths(count, n) {
  const whole = hundredthsPerMillion(count);
  const base = Math.floor(whole / n);
  return Array.from({ length: n }, (_, i) => base + (i < whole % n ? 1 : 0));
}

// Returns { lines, excluded, voiced, named }: lines sorted by spelling, one
// per spelling and pronunciation: { spelling, pronunciation, hundredths,
// lemma } where lemma is the WordNet lemma that gives the word its meaning,
// or null; excluded maps each word left out to the reason; voiced lists the
// words whose suffix voicing differs from the dictionary's, named those
// whose count is shared with a first name.
export function chooseVocabulary(pronunciations, frequencies, wordnet, firstNames) {
  const lines = [];
  const excluded = new Map();
  const voiced = [];
  const named = [];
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
    const frequency = frequencies.get(word);
    const shared = isCountedWithAFirstName(word, frequency, firstNames);
    if (shared) named.push(word);
    const parts = splitHundredths(frequency.count * (shared ? FIRST_NAME_SHARE : 1), spoken.length);
    const lemma = wordnet.lemmaOf(word);
    spoken.forEach((pronunciation, i) => lines.push({ spelling: word, pronunciation, hundredths: parts[i], lemma }));
  }
  return { lines, excluded, voiced, named };
}
