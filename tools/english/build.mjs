// Builds the language directory Languages/english-sem-1.1.7.1 from the
// installed data packages. Deterministic: the same packages give the same
// bytes. Usage: node build.mjs [--ratings FILE] [--out DIR]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadFirstNames, loadFrequencies, loadPronunciations, loadRatings, loadWordNet } from './lib/sources.mjs';
import { chooseVocabulary } from './lib/vocabulary.mjs';
import { deriveLinks, RELATIONS } from './lib/semantics.mjs';
import { checkFontIsDistinct } from './lib/letters.mjs';
import * as files from './lib/files.mjs';
import { vocabularyCounts } from './lib/stats.mjs';
import { readmeText } from './lib/readme.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function parseArguments(argv) {
  const options = { ratings: null, out: path.join(here, '..', '..', 'Languages', 'english-sem-1.1.7.1') };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--ratings' && i + 1 < argv.length) options.ratings = argv[++i];
    else if (argv[i] === '--out' && i + 1 < argv.length) options.out = argv[++i];
    else throw new Error(`usage: node build.mjs [--ratings FILE] [--out DIR] (unexpected ${argv[i]})`);
  }
  return options;
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  checkFontIsDistinct();
  const wordnet = loadWordNet();
  const ratings = options.ratings ? loadRatings(options.ratings) : new Map();
  const { lines, excluded, voiced, named } = chooseVocabulary(
    loadPronunciations(), loadFrequencies(), wordnet, loadFirstNames());
  const units = lines
    .filter((l) => l.lemma)
    .map((l) => ({ ...l, name: `${l.spelling}-${l.pronunciation}` }));
  const links = deriveLinks(units, wordnet);
  const counts = vocabularyCounts(lines, links, units.length);

  fs.mkdirSync(options.out, { recursive: true });
  const write = (name, text) => fs.writeFileSync(path.join(options.out, name), text);
  write('properties', files.propertiesText());
  write('letters', files.lettersText());
  write('phonemes', files.phonemesText());
  write('default.parameters', files.defaultParametersText());
  write('vocabulary', files.vocabularyText(lines, ratings));
  write('semantics', files.semanticsText(units, links, RELATIONS));
  write('README.md', readmeText(counts, excluded, { voiced, named }, ratings.size));
  console.log(`wrote ${options.out}: ${JSON.stringify(counts)}`);
}

main();
