#!/usr/bin/env python3
"""How well a language's GPC rules read its vocabulary.

Runs velm's rule utilities (--reglist, --irreglist, --reg) on one language
and prints:
  - the share of vocabulary lines whose rule pronunciation equals their
    pronunciation (regular lines);
  - for every rule of the gpcrules file, how many vocabulary lines use it,
    how many of those come out regular, and how many the rules read right
    as far as the rule (every phoneme up to and including the rule's own
    agrees with the vocabulary: ghoul, read /gWl/ for /gul/, is right as
    far as its initial gh);
  - the rules that no vocabulary line uses, and the rules other than
    single-letter rules that fewer than three lines read right as far as
    the rule;
  - the letters that some vocabulary word, or some probe string of the
    letters a to z, leaves untranslated (" %c->?" in the trace).

Usage: rules_report.py [--velm BINARY] [--language NAME] [--root DIR]
                       [--irregular] [--min-words N]
velm is run in DIR (default: the repository root), where it finds the
language under Languages/. With --irregular the irregular lines are listed
too. The exit status is 0 whatever the figures are; 2 on a failure to run.
"""

import argparse
import os
import random
import string
import subprocess
import sys

TYPE_NAMES = {
    'u': 'multi-letter',
    's': 'context-sensitive',
    'w': 'two-letter',
    'p': 'one-to-multi',
    'i': 'single-letter',
}


def run_velm(args, velm, language, root, stdin_text=None):
    """Standard output of one velm utility run; exits on failure."""
    command = [velm, '-l', language] + args
    result = subprocess.run(command, cwd=root, input=stdin_text, capture_output=True,
                            text=True, check=False)
    if result.returncode != 0 or 'VELM error' in result.stderr:
        sys.exit('rules_report: %s failed: %s' % (' '.join(command), result.stderr.strip()))
    return strip_search_report(result.stdout)


def strip_search_report(text):
    """The output without the lines in which velm reports its language search
    (the program's version line, then "Searching..." and "Trying..." lines up
    to the one that ends in "ok")."""
    lines = text.split('\n')
    for index, line in enumerate(lines):
        if line.startswith('Trying ') and line.endswith('ok'):
            return '\n'.join(lines[index + 1:])
    return text


def read_rules(path):
    """The rules of a gpcrules file in file order: (kind, name, line number,
    number of output phonemes).

    kind is 'body', 'output' or one of TYPE_NAMES' values. The names are those
    of the route's trace: "(usage)spec->output", "(out,usage)spec->output".
    """
    rules = []
    with open(path, encoding='latin-1') as rule_file:
        for number, line in enumerate(rule_file, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith('#'):
                continue
            fields = line.split()
            if len(fields) < 6:
                continue  # velm itself refuses such a file
            usage, type_word, spec, output = line[0], fields[1].lower(), fields[2], fields[3]
            spec = normalise_letters(spec)
            phonemes = 0 if output == '*' else len(output)
            if type_word.startswith('b'):
                rules.append(('body', '(%s)%s->%s' % (usage, spec, output), number, phonemes))
            elif type_word.startswith('o'):
                rules.append(('output', '(out,%s)%s->%s' % (usage, fields[2], output), number, phonemes))
            else:
                kind = TYPE_NAMES.get(type_word[1:2], 'unknown')
                rules.append((kind, '(%s)%s->%s' % (usage, spec, output), number, phonemes))
    return rules


def normalise_letters(spec):
    """The specification as the route stores it: letters in lower case, the
    class names after a backslash (\\V, \\C) unchanged."""
    out = []
    for index, character in enumerate(spec):
        escaped = index > 0 and spec[index - 1] == '\\'
        out.append(character if escaped else character.lower())
    return ''.join(out)


def right_as_far_as(names, rules, rule_pronunciation, pronunciation):
    """The names of the letter-level rules of one reading that it gets right
    as far as the rule: the pronunciation agrees with the rule pronunciation
    on every phoneme up to the end of the rule's own phonemes. The rules
    write their phonemes in the order they apply; where output rules changed
    the number of phonemes the places are unknown and no rule is counted."""
    spans = []
    end = 0
    for name in names:
        kind, phonemes = rules.get(name, ('unknown', 0))
        if kind in ('body', 'output'):
            continue
        end += phonemes
        spans.append((name, end))
    if end != len(rule_pronunciation):
        return set()
    return {name for name, end in spans if pronunciation[:end] == rule_pronunciation[:end]}


def trace_names(trace):
    """The rule names and untranslated letters of one --reg trace."""
    names, untranslated = [], []
    for token in trace.split(' ')[1:]:
        if token.endswith('->?') and len(token) == 4:
            untranslated.append(token[0])
        elif token.startswith('{') and token.endswith('}'):
            names.append(token[1:-1])
        elif token:
            names.append(token)
    return names, untranslated


def reg_lines(velm, language, root, words):
    """(word, names, untranslated letters, pronunciation) for each word."""
    out = run_velm(['--reg'], velm, language, root, '\n'.join(words) + '\n')
    result = []
    for line in out.split('\n'):
        if not line:
            continue
        trace, _, pronunciation = line.rpartition(' ')
        names, untranslated = trace_names(trace)
        result.append((trace.split(' ')[0], names, untranslated, pronunciation))
    return result


def probe_strings():
    """Letter strings that reach every rule position: each letter alone and
    in pairs, and a fixed set of pseudo-random strings of 1 to 8 letters."""
    letters = string.ascii_lowercase
    probes = list(letters) + [a + b for a in letters for b in letters]
    generator = random.Random(10)
    for _ in range(20000):
        length = generator.randint(3, 8)
        probes.append(''.join(generator.choice(letters) for _ in range(length)))
    return probes


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Report on a language\'s GPC rules.')
    parser.add_argument('--velm', default=os.path.join('build', 'velm'))
    parser.add_argument('--language', default='english-sem-1.1.7.1')
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument('--irregular', action='store_true', help='list the irregular lines')
    parser.add_argument('--min-words', type=int, default=3,
                        help='lines read right as far as the rule that a rule other than a '
                             'single-letter rule needs')
    options = parser.parse_args()
    velm = os.path.abspath(os.path.join(options.root, options.velm))
    directory = os.path.join(options.root, 'Languages', options.language)

    regular = [l for l in run_velm(['--reglist'], velm, options.language, options.root).split('\n') if l]
    irregular = [l for l in run_velm(['--irreglist'], velm, options.language, options.root).split('\n') if l]
    total = len(regular) + len(irregular)
    regular_words = {line.split()[0] for line in regular}

    vocabulary = []
    with open(os.path.join(directory, 'vocabulary'), encoding='latin-1') as vocabulary_file:
        for line in vocabulary_file:
            fields = line.replace(',', ' ').replace(':', ' ').split()
            if fields and not line.lstrip().startswith('#'):
                vocabulary.append((fields[0], fields[1] if len(fields) > 1 else ''))
    readings = reg_lines(velm, options.language, options.root, [w for w, _ in vocabulary])
    if len(readings) != len(vocabulary):
        sys.exit('rules_report: --reg gave %d lines for %d vocabulary lines'
                 % (len(readings), len(vocabulary)))

    rules = read_rules(os.path.join(directory, 'gpcrules'))
    by_name = {name: (kind, phonemes) for kind, name, _, phonemes in rules}
    used = {name: 0 for _, name, _, _ in rules}
    used_regular = {name: 0 for _, name, _, _ in rules}
    used_right = {name: 0 for _, name, _, _ in rules}
    untranslated_words = {}
    for (word, pronunciation), (_, names, untranslated, rule_pronunciation) in zip(vocabulary, readings):
        is_regular = rule_pronunciation == pronunciation
        right = right_as_far_as(names, by_name, rule_pronunciation, pronunciation)
        for name in set(names):
            used[name] = used.get(name, 0) + 1
            if is_regular:
                used_regular[name] = used_regular.get(name, 0) + 1
            if is_regular or name in right:
                used_right[name] = used_right.get(name, 0) + 1
        for letter in untranslated:
            untranslated_words.setdefault(letter, []).append(word)

    print('GPC rules of %s: %d rules' % (options.language, len(rules)))
    print()
    print('Regular vocabulary lines: %d of %d (%.1f%%)'
          % (len(regular), total, 100.0 * len(regular) / max(total, 1)))
    print('Irregular vocabulary lines: %d' % len(irregular))
    print()
    print('%-5s %-18s %-28s %6s %8s %6s' % ('line', 'type', 'rule', 'used', 'regular', 'right'))
    for kind, name, number, _ in rules:
        print('%-5d %-18s %-28s %6d %8d %6d'
              % (number, kind, name, used[name], used_regular[name], used_right[name]))
    print()
    unused = [(number, name) for kind, name, number, _ in rules if used[name] == 0]
    print('Rules no vocabulary word uses: %d' % len(unused))
    for number, name in unused:
        print('  line %d %s' % (number, name))
    weak = [(number, name, used_right[name]) for kind, name, number, _ in rules
            if kind != 'single-letter' and used_right[name] < options.min_words]
    print('Rules other than single-letter rules that fewer than %d words read right '
          'as far as the rule: %d' % (options.min_words, len(weak)))
    for number, name, count in weak:
        print('  line %d %s (%d)' % (number, name, count))
    print()
    print('Letters some vocabulary word leaves untranslated: %s'
          % (' '.join(sorted(untranslated_words)) or 'none'))
    for letter in sorted(untranslated_words):
        print('  %s: %s' % (letter, ' '.join(untranslated_words[letter][:10])))
    probe_letters = {}
    for word, _, untranslated, _ in reg_lines(velm, options.language, options.root, probe_strings()):
        for letter in untranslated:
            probe_letters.setdefault(letter, word)
    print('Letters some probe string (single letters, pairs, 20000 random strings) '
          'leaves untranslated: %s' % (' '.join(sorted(probe_letters)) or 'none'))
    for letter in sorted(probe_letters):
        print('  %s: e.g. %s' % (letter, probe_letters[letter]))
    if options.irregular:
        print()
        print('Irregular lines (line reg: rule pronunciation):')
        for line in irregular:
            print('  ' + line)
    missing = regular_words - {w for w, _ in vocabulary}
    if missing:
        print('warning: --reglist printed words not in the vocabulary: %s' % ' '.join(sorted(missing)))


if __name__ == '__main__':
    main()
