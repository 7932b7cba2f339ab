// Reads the WordNet database files (index.* and data.*) into lemma and
// synset tables: which synsets a lemma has, in which letter case each
// synset writes it, and the relations between synsets and between words.
import fs from 'node:fs';
import path from 'node:path';

const PARTS_OF_SPEECH = [
  ['noun', 'n'],
  ['verb', 'v'],
  ['adj', 'a'],
  ['adv', 'r'],
];

// Satellite adjectives ('s') live in data.adj with the head adjectives.
function synsetKey(pos, offset) {
  return (pos === 's' ? 'a' : pos) + offset;
}

// A lemma as a synset writes it: "Felis_catus", "able(p)".
function wordForm(field) {
  return field.replace(/\([a-z]+\)$/, '');
}

export class WordNet {
  // dictDir: the directory holding index.noun, data.noun and the others.
  constructor(dictDir) {
    this.senses = new Map(); // lemma -> [{ pos, synsets: [key...] }] in sense order
    this.synsets = new Map(); // key -> { words: [form...], pointers: [...] }
    this.tagCounts = new Map(); // lemma + ' ' + synset key -> times tagged
    for (const [file, pos] of PARTS_OF_SPEECH) {
      this.readIndex(path.join(dictDir, 'index.' + file), pos);
      this.readData(path.join(dictDir, 'data.' + file), pos);
    }
    this.readSenseIndex(path.join(dictDir, 'index.sense'));
  }

  // index.sense: "lemma%type:... offset sense-number tag-count"; the tag
  // count says how often the sense occurs in WordNet's tagged corpus.
  readSenseIndex(file) {
    const TYPES = { 1: 'n', 2: 'v', 3: 'a', 4: 'r', 5: 'a' };
    for (const line of fs.readFileSync(file, 'latin1').split('\n')) {
      const f = line.split(' ');
      if (f.length < 4) continue;
      const [lemma, rest] = f[0].split('%');
      const key = TYPES[rest[0]] + f[1];
      this.tagCounts.set(lemma + ' ' + key, Number(f[3]));
    }
  }

  readIndex(file, pos) {
    for (const line of fs.readFileSync(file, 'latin1').split('\n')) {
      if (line === '' || line.startsWith(' ')) continue;
      const f = line.trim().split(/ +/);
      const lemma = f[0];
      const pointerCount = Number(f[3]);
      const synsetCount = Number(f[2]);
      const taggedSenses = Number(f[4 + pointerCount + 1]);
      const offsets = f.slice(4 + pointerCount + 2, 4 + pointerCount + 2 + synsetCount);
      if (!this.senses.has(lemma)) this.senses.set(lemma, []);
      this.senses.get(lemma).push({ pos, taggedSenses, synsets: offsets.map((o) => synsetKey(pos, o)) });
    }
  }

  readData(file, pos) {
    for (const line of fs.readFileSync(file, 'latin1').split('\n')) {
      if (line === '' || line.startsWith(' ')) continue;
      const f = line.split(' | ')[0].trim().split(/ +/);
      const key = synsetKey(f[2], f[0]);
      const wordCount = parseInt(f[3], 16);
      const words = [];
      for (let i = 0; i < wordCount; i++) words.push(wordForm(f[4 + 2 * i]));
      let at = 4 + 2 * wordCount;
      const pointerCount = Number(f[at++]);
      const pointers = [];
      for (let i = 0; i < pointerCount; i++, at += 4) {
        const sourceTarget = f[at + 3];
        pointers.push({
          symbol: f[at],
          target: synsetKey(f[at + 2], f[at + 1]),
          source: parseInt(sourceTarget.slice(0, 2), 16),
          targetWord: parseInt(sourceTarget.slice(2), 16),
        });
      }
      this.synsets.set(key, { pos, words, pointers });
    }
  }

  // How the synsets of a lemma write it: counts of synsets that spell it
  // in lower case (a common word) and of those that capitalise it (a name).
  caseCounts(lemma) {
    let lower = 0;
    let capital = 0;
    for (const key of this.allSynsets(lemma)) {
      const form = this.synsets.get(key).words.find((w) => w.toLowerCase() === lemma);
      if (form === lemma) lower++;
      else capital++;
    }
    return { lower, capital };
  }

  allSynsets(lemma) {
    const entry = this.senses.get(lemma);
    return entry ? entry.flatMap((e) => e.synsets) : [];
  }

  // The synsets in which the lemma is written in lower case, in WordNet's
  // sense order (most frequent first), one list per part of speech.
  lowerCaseSenses(lemma) {
    return (this.senses.get(lemma) || []).map(({ pos, synsets }) => ({
      pos,
      synsets: synsets.filter((key) => this.synsets.get(key).words.includes(lemma)),
    }));
  }

  // How often a sense of the lemma occurs in WordNet's tagged corpus.
  tagCount(lemma, key) {
    return this.tagCounts.get(lemma + ' ' + key) || 0;
  }

  // The number of the lemma's senses that occur in WordNet's sense-tagged
  // corpus, over all parts of speech: 0 for words of no everyday use.
  taggedSenseCount(lemma) {
    return (this.senses.get(lemma) || []).reduce((sum, e) => sum + e.taggedSenses, 0);
  }

  hasCommonMeaning(lemma) {
    return this.lowerCaseSenses(lemma).some(({ synsets }) => synsets.length > 0);
  }

  hasPos(lemma, pos) {
    return (this.senses.get(lemma) || []).some((e) => e.pos === pos);
  }

  // The lemma a word form is looked up under: the form itself when WordNet
  // lists it with a common meaning, else the first base that WordNet's
  // regular detachment rules give (cats -> cat, tried -> try), else null.
  // The package ships no exception lists, so irregular forms (went, men)
  // resolve only where WordNet lists them as lemmas of their own.
  lemmaOf(form) {
    const inflection = this.inflectionOf(form);
    return inflection ? inflection.lemma : null;
  }

  // { lemma, partsOfSpeech } for a word form: partsOfSpeech is null when the
  // form is a lemma of its own, else the parts of speech whose endings make
  // the form from its base (aced: verb; cats: noun and verb); null when
  // WordNet gives the form no meaning.
  inflectionOf(form) {
    if (this.hasCommonMeaning(form)) return { lemma: form, partsOfSpeech: null };
    const bases = this.basesOf(form);
    if (bases.length === 0) return null;
    const lemma = bases[0].base;
    return { lemma, partsOfSpeech: new Set(bases.filter((b) => b.base === lemma).map((b) => b.pos)) };
  }

  // The { pos, base } pairs that the detachment rules, then the doubled
  // final consonant of the exception lists' commonest pattern (chipped ->
  // chip, bigger -> big), give for a form, where WordNet has the base with a
  // common meaning in that part of speech.
  basesOf(form) {
    const bases = [];
    for (const [pos, suffix, ending] of DETACHMENT_RULES) {
      if (!form.endsWith(suffix) || form.length <= suffix.length) continue;
      bases.push({ pos, base: form.slice(0, form.length - suffix.length) + ending });
    }
    for (const [pos, suffix] of DOUBLING_RULES) {
      const stem = form.slice(0, form.length - suffix.length);
      if (form.endsWith(suffix) && /([b-df-hj-np-tv-z])\1$/.test(stem)) bases.push({ pos, base: stem.slice(0, -1) });
    }
    return bases.filter(({ pos, base }) => this.hasPos(base, pos) && this.hasCommonMeaning(base));
  }
}

const DOUBLING_RULES = [['v', 'ed'], ['v', 'ing'], ['a', 'er'], ['a', 'est']];

// WordNet's own rules for inflectional endings, in its order.
const DETACHMENT_RULES = [
  ['n', 's', ''], ['n', 'ses', 's'], ['n', 'xes', 'x'], ['n', 'zes', 'z'],
  ['n', 'ches', 'ch'], ['n', 'shes', 'sh'], ['n', 'men', 'man'], ['n', 'ies', 'y'],
  ['v', 's', ''], ['v', 'ies', 'y'], ['v', 'es', 'e'], ['v', 'es', ''],
  ['v', 'ed', 'e'], ['v', 'ed', ''], ['v', 'ing', 'e'], ['v', 'ing', ''],
  ['a', 'er', ''], ['a', 'est', ''], ['a', 'er', 'e'], ['a', 'est', 'e'],
];
