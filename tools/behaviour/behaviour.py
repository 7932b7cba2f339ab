#!/usr/bin/env python3
"""The reading benchmark: how velm reads a language at its default
parameters, as one table of seventeen rows.

Builds the stimulus lists from the committed language (its words; nonwords
from its onsets and rimes that are neither words nor pseudohomophones;
pseudohomophones with matched controls; words with a related and an
unrelated semantic target; the matched sets of itemsets.py), runs them as
batch files through velm (again under two lesions, and with activation
files for velmld's lexical decisions) and prints the table: for each row
the figure, the mean cycles, standard deviations and item counts of its
groups, and whether it holds. benchmark.py does the work.

Usage: behaviour.py [--velm BINARY] [--root DIR] [--language NAME]
                    [--jobs N] [--sample K] [--nonwords N]
                    [--pseudohomophones N] [--primes N]
                    [--parameters FILE] [-P NAME VALUE]... [--lists DIR]
                    [--expect-fail ROWS]

velm runs in DIR (default: the repository root), where it finds the language
under Languages/. --sample K keeps one word in K (a deterministic choice)
for a quicker run; --parameters reads a velm parameters file (-p) and -P
changes a parameter (after the file) for every run, for tuning; --lists
writes the stimulus lists to DIR. Exit status: 0 when the failing rows are
exactly those of --expect-fail (a comma-separated list, default the rows
that fail at the committed defaults; '' for none), 1 when they differ, 2
when velm cannot be run.
"""

import argparse
import os
import sys

from benchmark import Benchmark
from figures import table
from velm import VelmError

# The rows that fail on the committed English language at its defaults (the
# README's table says why); a change that makes one hold or fail shows.
EXPECTED_FAILURES = '6,10,11,12,13'
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description='Reading benchmark of velm.')
    parser.add_argument('--velm', default=os.path.join(ROOT, 'build', 'velm'))
    parser.add_argument('--root', default=ROOT)
    parser.add_argument('--language', default='english-sem-1.1.7.1')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    parser.add_argument('--sample', type=int, default=1)
    parser.add_argument('--nonwords', type=int, default=1000)
    parser.add_argument('--pseudohomophones', type=int, default=300)
    parser.add_argument('--primes', type=int, default=300)
    parser.add_argument('--parameters', metavar='FILE')
    parser.add_argument('-P', nargs=2, action='append', default=[], metavar=('NAME', 'VALUE'))
    parser.add_argument('--lists')
    parser.add_argument('--expect-fail', default=EXPECTED_FAILURES)
    return parser.parse_args(argv)


def write_lists(directory, lists, stimuli):
    os.makedirs(directory, exist_ok=True)
    for name, groups in lists.items():
        with open(os.path.join(directory, name), 'w', encoding='ascii') as stream:
            for g in groups:
                stream.write('\n'.join(g) + '\n')
    with open(os.path.join(directory, 'rules'), 'w', encoding='ascii') as stream:
        for spelling in stimuli.nonwords:
            stream.write('%s %s\n' % (spelling, stimuli.rule_of[spelling]))


def run(options):
    benchmark = Benchmark(options.velm, options.root, options.language, options.sample,
                          options.nonwords, options.pseudohomophones, options.primes)
    if options.lists:
        write_lists(options.lists, benchmark.lists, benchmark.stimuli)
    return benchmark.run(options.P, options.parameters, options.jobs).rows


def main(argv):
    options = parse_arguments(argv)
    try:
        rows = run(options)
    except VelmError as error:
        print('behaviour: %s' % error, file=sys.stderr)
        return 2
    changes = ''.join(' -P %s %s' % (n, v) for n, v in options.P)
    if options.parameters:
        changes = ' -p %s%s' % (options.parameters, changes)
    print('Reading benchmark of %s at its default parameters%s%s' % (
        options.language, changes, '' if options.sample <= 1 else
        ' (one word in %d)' % options.sample))
    print(table(rows))
    failing = sorted(row.number for row in rows if not row.holds)
    expected = sorted(int(n) for n in options.expect_fail.split(',') if n.strip())
    if failing != expected:
        print('behaviour: failing rows %s, expected %s' % (failing or 'none', expected or 'none'),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
