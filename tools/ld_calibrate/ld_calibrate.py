#!/usr/bin/env python3
"""Calibrates velmld's settings for a language on the reading benchmark's
words and nonwords, or checks a settings file on them.

velm runs every word and every nonword of the benchmark (the lists of
tools/behaviour, at the language's defaults, --seed 1) with activation files
(-a, the default minimum activation), each for at most a few cycles beyond
the latest deadline tried. velmld then decides every file at each candidate
setting: the deadlines from 40 to 80 in steps of 2, each with a lengthened
deadline 0 to 10 cycles later (in steps of 2), the other settings at
velmld's defaults. A candidate passes when it decides at least 95% of the
words YES and at least 95% of the nonwords NO. Of the passing ones the
script takes the one whose lower share is highest; among those, one that
keeps a margin (the candidate 4 cycles earlier, with the same lengthening,
does as well), then the earliest deadline, then the shortest lengthening.
It writes the choice as a velmld settings file (read with velmld -o FILE),
its header naming the shares it measured.

Usage: ld_calibrate.py [--velm BINARY] [--velmld BINARY] [--root DIR]
                       [--language NAME] [--jobs N] [--sample K]
                       [--nonwords N] [--output FILE] [--check FILE]
                       [--table]

--output defaults to Languages/NAME/velmld.options under DIR. --check FILE
decides the items with the settings of FILE instead and writes nothing.
--sample K keeps one word in K, --nonwords N the first N nonwords, for a
quicker run; --table prints the shares of every candidate. Exit status: 0
when a setting passes (with --check: when FILE passes), 1 when none does, 2
when velm or velmld cannot be run.
"""

import argparse
import collections
import concurrent.futures
import csv
import io
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'behaviour'))

from language import Language  # noqa: E402
from stimuli import StimulusLists  # noqa: E402
from velm import Velm, VelmError  # noqa: E402

DEADLINES = range(40, 81, 2)
LENGTHENINGS = range(0, 11, 2)
FLOOR = 0.95
# Cycles run beyond the latest deadline, so that every deadline is reached
# in the file: velmld decides NO at the deadline's total line or at the
# feature lines of the cycle after it.
CYCLES_BEYOND = 2
# Words slower than the benchmark's still reach the entry criterion: the
# deadline chosen is one whose candidate this much earlier does as well.
MARGIN = 4

Shares = collections.namedtuple('Shares', 'words_yes nonwords_no')


class Candidate(collections.namedtuple('Candidate', 'deadline lengthened')):
    def options(self):
        return ['--deadline=%d' % self.deadline, '--lengthened-deadline=%d' % self.lengthened]


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description='Calibrates velmld on the reading benchmark.')
    parser.add_argument('--velm', default=os.path.join(ROOT, 'build', 'velm'))
    parser.add_argument('--velmld', default=os.path.join(ROOT, 'build', 'velmld'))
    parser.add_argument('--root', default=ROOT)
    parser.add_argument('--language', default='english-sem-1.1.7.1')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    parser.add_argument('--sample', type=int, default=1)
    parser.add_argument('--nonwords', type=int, default=1000)
    parser.add_argument('--output', metavar='FILE')
    parser.add_argument('--check', metavar='FILE')
    parser.add_argument('--table', action='store_true',
                        help='print the shares of every candidate')
    return parser.parse_args(argv)


def write_activation_files(velm, root, language, stimuli, directory, jobs):
    """Runs the stimuli as one batch with -a into `directory`/out (the
    language found in `root`/Languages) and returns that directory and the
    names of the activation files in it."""
    os.mkdir(directory)
    batch = os.path.join(directory, 'stimuli')
    cycles = max(DEADLINES) + max(LENGTHENINGS) + CYCLES_BEYOND
    with open(batch, 'w', encoding='ascii') as stream:
        stream.writelines('%d %s\n' % (cycles, s) for s in stimuli)
    path = os.path.join(os.path.abspath(root), 'Languages', language)
    command = [os.path.abspath(velm), '-l', path, '-q', '-a', '--seed', '1',
               '-j', str(max(1, jobs)), '--rdir', 'out', '-b', 'stimuli']
    run(command, cwd=directory)
    out = os.path.join(directory, 'out')
    files = sorted(f for f in os.listdir(out) if f.endswith('.acts'))
    if len(files) != len(stimuli):
        raise VelmError('%d stimuli gave %d activation files' % (len(stimuli), len(files)))
    return out, files


def share_decided(velmld, directory, files, options, verdict):
    """The share of the files that velmld decides `verdict` with `options`."""
    output = run([os.path.abspath(velmld), '--csv'] + options + files, cwd=directory)
    rows = list(csv.DictReader(io.StringIO(output)))
    if len(rows) != len(files):
        raise VelmError('velmld decided %d of %d files' % (len(rows), len(files)))
    return sum(1 for row in rows if row['decision'] == verdict) / len(files)


def measure(velmld, words, nonwords, options):
    return Shares(share_decided(velmld, words[0], words[1], options, 'YES'),
                  share_decided(velmld, nonwords[0], nonwords[1], options, 'NO'))


def passes(shares):
    return shares.words_yes >= FLOOR and shares.nonwords_no >= FLOOR


def best(measured):
    """The passing candidate with the highest lower share, one with a margin
    first, then the earliest deadline and the shortest lengthening; None
    when none passes."""
    measured = dict(measured)
    lower = {c: min(s) for c, s in measured.items() if passes(s)}
    if not lower:
        return None

    def has_margin(c):
        earlier = Candidate(c.deadline - MARGIN, c.lengthened - MARGIN)
        return lower.get(earlier, -1) >= lower[c]

    chosen = min(lower, key=lambda c: (-lower[c], not has_margin(c), c.deadline, c.lengthened))
    return chosen, measured[chosen]


def settings_text(language, candidate, shares, words, nonwords):
    return ('# velmld settings for %s (read them with velmld -o FILE).\n'
            '# Calibrated on the reading benchmark at the language\'s defaults by\n'
            '# tools/ld_calibrate/ld_calibrate.py (run again: make ld-calibrate):\n'
            '# %d words, %.2f%% decided YES; %d nonwords, %.2f%% decided NO.\n'
            '--deadline %d\n'
            '--lengthened-deadline %d\n'
            % (language, words, 100 * shares.words_yes, nonwords, 100 * shares.nonwords_no,
               candidate.deadline, candidate.lengthened))


def run(command, cwd):
    try:
        completed = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=False)
    except OSError as error:
        raise VelmError('cannot run %s: %s' % (command[0], error)) from error
    if completed.returncode != 0 or 'VELM error' in completed.stderr:
        raise VelmError('%s failed: %s' % (' '.join(command[:8]), completed.stderr.strip()))
    return completed.stdout


def report(shares, words, nonwords):
    return '%d words %.2f%% YES, %d nonwords %.2f%% NO' % (
        words, 100 * shares.words_yes, nonwords, 100 * shares.nonwords_no)


def main(argv):
    options = parse_arguments(argv)
    velm = Velm(options.velm, options.root, options.language)
    language = Language(os.path.join(options.root, 'Languages', options.language))
    try:
        stimuli = StimulusLists(language, velm, options.sample, options.nonwords, 0, 0)
        with tempfile.TemporaryDirectory(prefix='velm-ld-calibrate-') as directory:
            words, nonwords = (
                write_activation_files(options.velm, options.root, options.language, items,
                                       os.path.join(directory, name), options.jobs)
                for name, items in (('words', stimuli.words), ('nonwords', stimuli.nonwords)))
            counts = (len(stimuli.words), len(stimuli.nonwords))
            if options.check:
                shares = measure(options.velmld, words, nonwords,
                                 ['-o', os.path.abspath(options.check)])
                print('%s: %s' % (options.check, report(shares, *counts)))
                return 0 if passes(shares) else 1
            candidates = [Candidate(d, d + l) for d in DEADLINES for l in LENGTHENINGS]
            with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
                shares = list(pool.map(
                    lambda c: measure(options.velmld, words, nonwords, c.options()), candidates))
    except VelmError as error:
        print('ld_calibrate: %s' % error, file=sys.stderr)
        return 2
    if options.table:
        for candidate, measured in zip(candidates, shares):
            print('-d %d --lengthened-deadline=%d: %s' % (
                candidate.deadline, candidate.lengthened, report(measured, *counts)))
    chosen = best(zip(candidates, shares))
    if chosen is None:
        top = max(zip(candidates, shares), key=lambda p: min(p[1]))
        print('ld_calibrate: no setting passes; the best, -d %d --lengthened-deadline=%d, '
              'gives %s' % (top[0].deadline, top[0].lengthened, report(top[1], *counts)),
              file=sys.stderr)
        return 1
    candidate, measured = chosen
    output = options.output or os.path.join(options.root, 'Languages', options.language,
                                            'velmld.options')
    with open(output, 'w', encoding='ascii') as stream:
        stream.write(settings_text(options.language, candidate, measured, *counts))
    print('%s: -d %d --lengthened-deadline=%d: %s' % (
        output, candidate.deadline, candidate.lengthened, report(measured, *counts)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
