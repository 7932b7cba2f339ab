// The phonemes of General American as the CMU dictionary transcribes them,
// one character each in the one-character ARPAbet (Klattese) convention,
// with schwa (unstressed AH) kept apart from the stressed vowel of "cut".

// [ARPAbet symbol, character, IPA, vowel?, example]
export const PHONEMES = [
  ['P', 'p', 'p', false, 'pin'],
  ['B', 'b', 'b', false, 'bin'],
  ['T', 't', 't', false, 'tin'],
  ['D', 'd', 'd', false, 'din'],
  ['K', 'k', 'k', false, 'kin'],
  ['G', 'g', 'ɡ', false, 'gap'],
  ['CH', 'C', 'tʃ', false, 'chin'],
  ['JH', 'J', 'dʒ', false, 'gin'],
  ['F', 'f', 'f', false, 'fin'],
  ['V', 'v', 'v', false, 'van'],
  ['TH', 'T', 'θ', false, 'thin'],
  ['DH', 'D', 'ð', false, 'this'],
  ['S', 's', 's', false, 'sip'],
  ['Z', 'z', 'z', false, 'zip'],
  ['SH', 'S', 'ʃ', false, 'ship'],
  ['ZH', 'Z', 'ʒ', false, 'beige'],
  ['HH', 'h', 'h', false, 'hit'],
  ['M', 'm', 'm', false, 'map'],
  ['N', 'n', 'n', false, 'nap'],
  ['NG', 'G', 'ŋ', false, 'sing'],
  ['L', 'l', 'l', false, 'lip'],
  ['R', 'r', 'ɹ', false, 'rip'],
  ['W', 'w', 'w', false, 'wit'],
  ['Y', 'y', 'j', false, 'yes'],
  ['IY', 'i', 'i', true, 'beat'],
  ['IH', 'I', 'ɪ', true, 'bit'],
  ['EY', 'e', 'eɪ', true, 'bait'],
  ['EH', 'E', 'ɛ', true, 'bet'],
  ['AE', '@', 'æ', true, 'bat'],
  ['AA', 'a', 'ɑ', true, 'pot'],
  ['AO', 'c', 'ɔ', true, 'bought'],
  ['OW', 'o', 'oʊ', true, 'boat'],
  ['UH', 'U', 'ʊ', true, 'book'],
  ['UW', 'u', 'u', true, 'boot'],
  ['AH1', '^', 'ʌ', true, 'but'],
  ['AH0', 'x', 'ə', true, 'the'],
  ['ER', 'R', 'ɝ', true, 'bird'],
  ['AY', 'Y', 'aɪ', true, 'bite'],
  ['AW', 'W', 'aʊ', true, 'bout'],
  ['OY', 'O', 'ɔɪ', true, 'boy'],
];

const BY_SYMBOL = new Map(PHONEMES.map((p) => [p[0], p[1]]));
export const VOWEL_PHONEMES = new Set(PHONEMES.filter((p) => p[3]).map((p) => p[1]));

// Converts a CMU transcription ("DH AH0") to phoneme characters ("Dx").
// Stress is dropped except that it separates schwa (AH0) from AH.
export function transcribe(arpabet) {
  let result = '';
  for (const token of arpabet.trim().split(/\s+/)) {
    const symbol = token.replace(/[0-9]$/, '');
    const key = symbol === 'AH' ? (token === 'AH0' ? 'AH0' : 'AH1') : symbol;
    const character = BY_SYMBOL.get(key);
    if (character === undefined) throw new Error(`unknown ARPAbet symbol ${token} in "${arpabet}"`);
    result += character;
  }
  return result;
}

export function vowelCount(pronunciation) {
  return [...pronunciation].filter((c) => VOWEL_PHONEMES.has(c)).length;
}
