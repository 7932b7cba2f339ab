// The pronunciations of the vocabulary, from the dictionary's
// transcriptions: one accent for every word, one phoneme sequence for each
// vowel before r, the citation forms of function words, and the -s and -ed
// of inflected forms voiced like the sound before them.
import { transcribe } from './phonemes.mjs';

// The accent: General American with the cot-caught merger (as in the West
// and in Canada): the vowel of caught is that of cot, /ɑ/, except before r
// (war, more), where it stays /ɔ/. The dictionary mixes both accents
// (dog D AO1 G, fog F AA1 G).
function mergeCotAndCaught(pronunciation) {
  return pronunciation.replace(/c(?!r)/g, 'a');
}

// The dictionary writes the vowel of near and of cure two ways each (hear
// HH IY1 R but clear K L IH1 R; poor P UW1 R but tour T UH1 R), and once an
// r after the r-coloured vowel (sirs S ER1 R Z). One sequence each: /ɪr/,
// /ʊr/, /ɝ/.
const VOWELS_BEFORE_R = [
  [/ir/g, 'Ir'],
  [/ur/g, 'Ur'],
  [/Rr/g, 'R'],
];

function oneSequenceBeforeR(pronunciation) {
  return VOWELS_BEFORE_R.reduce((p, [pattern, sequence]) => p.replace(pattern, sequence), pronunciation);
}

// A dictionary transcription ("D AO1 G") in the accent of the vocabulary.
export function pronounce(arpabet) {
  return oneSequenceBeforeR(mergeCotAndCaught(transcribe(arpabet)));
}

// Function words whose first dictionary pronunciation is their reduced form
// (a AH0, the DH AH0, and AH0 N D). A word read aloud alone has its citation
// form; each must be one of the dictionary's pronunciations of the word. A
// monosyllable whose vowel is the schwa is a reduced form, so every word
// that would get one must be listed here.
export const CITATION_FORMS = { a: 'e', and: '@nd', the: 'Di' };
export const SCHWA = 'x';

const VOICELESS = new Set([...'ptkfTsSC']);

// The bases that a spelling may be an inflection of, by its ending, with
// the suffix it would carry: -s, -es, -ies (cats, goes, tries) and -d, -ed,
// -ied and a doubled consonant before -ed (hoped, yelped, tried, stopped).
export function inflectionBases(word) {
  const bases = [];
  const add = (base, suffix) => {
    if (base.length > 0) bases.push({ base, suffix });
  };
  if (word.endsWith('s') && !word.endsWith('ss')) {
    add(word.slice(0, -1), 's');
    if (word.endsWith('es')) add(word.slice(0, -2), 's');
    if (word.endsWith('ies')) add(word.slice(0, -3) + 'y', 's');
  }
  if (word.endsWith('ed')) {
    add(word.slice(0, -1), 'd');
    add(word.slice(0, -2), 'd');
    if (word.endsWith('ied')) add(word.slice(0, -3) + 'y', 'd');
    if (/([b-df-hj-np-tv-z])\1ed$/.test(word)) add(word.slice(0, -3), 'd');
  }
  return bases;
}

// Two spellings are forms of one stem when one is the other with an ending,
// or both are one base with endings (walks, walked).
export function sameStem(a, b) {
  const stems = (s) => new Set([s, ...inflectionBases(s).map((i) => i.base)]);
  const of = stems(b);
  return [...stems(a)].some((s) => of.has(s));
}

// The phoneme of a suffix after a base pronunciation: /s/ and /t/ after a
// voiceless consonant, /z/ and /d/ after a voiced sound.
export function suffixPhoneme(basePronunciation, suffix) {
  const voiceless = VOICELESS.has(basePronunciation[basePronunciation.length - 1]);
  if (suffix === 's') return voiceless ? 's' : 'z';
  return voiceless ? 't' : 'd';
}

// The pronunciation of `word` with its suffix voiced like the sound before
// it, when the word is an inflection: its pronunciation is that of a base
// (`basePronunciations(base)`, the base's pronunciations) with one phoneme
// of the suffix after it. The dictionary voices some of them against that
// sound (popes P OW1 P Z, yelped Y EH1 L P D). Other words are returned as
// they are.
export function withSuffixVoicing(word, pronunciation, basePronunciations) {
  const stem = pronunciation.slice(0, -1);
  const last = pronunciation[pronunciation.length - 1];
  for (const { base, suffix } of inflectionBases(word)) {
    const pair = suffix === 's' ? 'sz' : 'td';
    if (!pair.includes(last) || !basePronunciations(base).includes(stem)) continue;
    return stem + suffixPhoneme(stem, suffix);
  }
  return pronunciation;
}
