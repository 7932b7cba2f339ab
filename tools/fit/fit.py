#!/usr/bin/env python3
"""Parameter search on the reading benchmark: looks for the parameter set
that holds the most rows of `make behaviour` while the words and the
nonwords are still named correctly at the benchmark's floors (98% and 95%).

Usage: fit.py --log FILE [--points N] [--minutes M] [--seed S] [--jobs N]
              [--velm BINARY] [--root DIR] [--language NAME]
              [--summary] [--tables]

Every point tried is appended to FILE at once; run the same command again
to resume, and the points already in FILE are taken from it, not run again.
--points bounds the search (points in FILE count), --minutes stops it after
so many minutes (the point being run is finished first); --summary prints
the defaults and the best point of FILE and runs nothing; --tables then
runs the benchmark at both and prints their tables. Exit status: 0
when the search ran or FILE was read, 2 when velm or FILE failed."""

import argparse
import os
import sys
import time

import evaluator  # puts tools/behaviour on the module path
from figures import NONWORD_ACCURACY, WORD_ACCURACY
from points_log import LogError, PointsLog
from search import Floors, Search, best_entry, meets_floors
from space import SPACE, DefaultsError, language_defaults
from velm import VelmError

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
DEFAULT_SEED = 20261220


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description='Parameter search on the reading benchmark of velm.')
    parser.add_argument('--log', required=True)
    parser.add_argument('--points', type=int, default=100000)
    parser.add_argument('--minutes', type=float)
    parser.add_argument('--seed', type=int, default=DEFAULT_SEED)
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    parser.add_argument('--velm', default=os.path.join(ROOT, 'build', 'velm'))
    parser.add_argument('--root', default=ROOT)
    parser.add_argument('--language', default='english-sem-1.1.7.1')
    parser.add_argument('--summary', action='store_true')
    parser.add_argument('--tables', action='store_true')
    return parser.parse_args(argv)


def run(options):
    floors = Floors(WORD_ACCURACY, NONWORD_ACCURACY)
    header = ['velm parameter search on the reading benchmark of %s: one line per point tried' % options.language,
              'seeded random local search, seed %d, %d parameters' % (options.seed, len(SPACE))]
    log = PointsLog(options.log, header)
    defaults = start_point(log, options)
    if options.summary or options.tables:
        entries = log.read()
    else:
        benchmark = evaluator.Evaluator(options.velm, options.root, options.language, options.jobs)
        search = Search(SPACE, defaults, benchmark.evaluate, log, options.seed, floors)
        start = time.monotonic()
        deadline = None if options.minutes is None else start + 60 * options.minutes
        entries = search.run(options.points, lambda: deadline is not None and time.monotonic() >= deadline,
                             lambda entry, ran: print(entry_summary(entry, defaults, ran), flush=True))
        hours = (time.monotonic() - start) / 3600
        rate = ' (%.0f points an hour)' % (search.ran / hours) if search.ran and hours > 0 else ''
        print('fit: %d points run%s, %d taken from %s' % (search.ran, rate, search.reused, options.log))
    print_summary(entries, defaults, floors)
    if options.tables:
        benchmark = evaluator.Evaluator(options.velm, options.root, options.language, options.jobs)
        best = best_entry(entries, floors)
        points = [('defaults', defaults)] + ([('best point %d' % best.number, best.point)] if best else [])
        for label, point in points:
            print('\nAt the %s:\n%s' % (label, benchmark.outcome(point).table()))


def start_point(log, options):
    """The search's first point: that of the log when it has one (so that a
    log resumes from where it started even after the defaults changed),
    else the language's defaults."""
    logged = [e for e in log.read() if e.number == 1]
    if logged:
        return logged[0].point
    return language_defaults(os.path.join(options.root, 'Languages', options.language))


def entry_summary(entry, defaults, ran):
    e = entry.evaluation
    changed = ' '.join('%s=%g' % (n, v) for n, v in entry.point.values.items() if v != defaults.values.get(n))
    return 'point %d%s: %d of %d rows (failing %s), words %.2f%%, nonwords %.2f%%; %s' % (
        entry.number, '' if ran else ' (logged)', len(e.held), len(e.rows),
        ','.join(map(str, e.failed)) or 'none', 100 * e.words, 100 * e.nonwords,
        changed or 'the defaults')


def print_summary(entries, defaults, floors):
    at_defaults = next((e for e in entries if e.point == defaults), None)
    best = best_entry(entries, floors)
    for label, entry in (('defaults', at_defaults), ('best', best)):
        if entry is None:
            print('fit: %s: not in the log' % label)
            continue
        print('fit: %s: %s%s' % (label, entry_summary(entry, defaults, True),
                                 '' if meets_floors(entry.evaluation, floors) else ' (below the accuracy floors)'))
    if best is not None:
        print('fit: the best point\'s table: python3 -B tools/behaviour/behaviour.py%s' % ''.join(
            ' -P %s %g' % (n, v) for n, v in best.point.values.items() if v != defaults.values.get(n)))


def main(argv):
    options = parse_arguments(argv)
    try:
        run(options)
    except (VelmError, LogError, DefaultsError, OSError) as error:
        print('fit: %s' % error, file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        print('fit: stopped; run the same command again to resume', file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
