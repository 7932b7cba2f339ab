"""Runs of the velm program: its rule utilities and its batch mode.

velm runs in the repository root, where it finds the language under
Languages/. It reports its errors on standard error with exit status 0, so
a run counts as failed when standard error holds "VELM error"."""

import collections
import concurrent.futures
import copy
import os
import re
import shutil
import subprocess
import tempfile


Result = collections.namedtuple('Result', 'stimulus output cycles named correct')
Reading = collections.namedtuple('Reading', 'pronunciation body_rule')

RESULT_LINE = re.compile(r'^(\S+) (\S*) (\d+) (NAMED|LOWAC) (CORRECT|WRONG)$')


class VelmError(Exception):
    """A velm run that failed; the message names the command."""


class Velm:
    """The program at `binary`, run in `root` on the language `language`."""

    def __init__(self, binary, root, language):
        self.binary = os.path.abspath(binary)
        self.root = root
        self.language = language

    def rule_readings(self, letter_strings):
        """Maps each string to its Reading by the rules (velm --reg): the rule
        pronunciation, or None when some letter of it has no rule, and
        whether a body rule applied."""
        output = self._run(['--reg'], '\n'.join(letter_strings) + '\n')
        lines = [l for l in output.split('\n')[_first_data_line(output):] if l.strip()]
        if len(lines) != len(letter_strings):
            raise VelmError('velm --reg gave %d lines for %d strings'
                            % (len(lines), len(letter_strings)))
        result = {}
        for string, line in zip(letter_strings, lines):
            fields = line.split(' ')
            result[string] = Reading(None if '->?' in line else fields[-1], ' {' in line)
        return result

    def parameter_values(self, changes=(), parameters_file=None):
        """The value of every parameter in force with the parameters file and
        the -P changes, as velm writes them to a result directory."""
        with tempfile.TemporaryDirectory(prefix='velm-behaviour-') as directory:
            self.running_in(self._place(directory))._run(
                ['-q', '--rdir', 'run'] + parameter_options(changes, parameters_file) + ['a'])
            values = {}
            with open(os.path.join(directory, 'run', 'parameters'), encoding='ascii') as stream:
                for line in stream:
                    fields = line.split()
                    if len(fields) == 2 and not line.startswith('#'):
                        values[fields[0]] = float(fields[1].rstrip('*'))
        return values

    def irregular_lines(self):
        """The (spelling, pronunciation) pairs of the vocabulary lines whose
        rule pronunciation differs from their pronunciation."""
        output = self._run(['--irreglist'])
        pairs = set()
        for line in output.split('\n'):
            if ' reg: ' in line:
                fields = line.split()
                pairs.add((fields[0], fields[1]))
        return pairs

    def run_batches(self, batches, changes=(), parameters_file=None, jobs=1, decide=None):
        """Runs every batch (a list of lines) through velm -b and returns, per
        batch, the results of its stimulus lines in order. `parameters_file`
        is read with -p, then `changes`, (name, value) pairs, are given with
        -P. Batches run `jobs` at a time. Without `decide` velm writes no
        result files; with it, velm writes each batch's activation files to a
        directory of its own, and the batch's entry is the pair (results,
        decide(directory)), called before the directory is removed."""
        options = ['-q'] + parameter_options(changes, parameters_file)
        with tempfile.TemporaryDirectory(prefix='velm-behaviour-') as directory:
            def run(index):
                path = os.path.join(directory, 'batch%04d' % index)
                with open(path, 'w', encoding='ascii') as stream:
                    stream.write('\n'.join(batches[index]) + '\n')
                if decide is None:
                    return self._batch_results(batches[index], options + ['--nofiles', '-b', path])
                place = self._place(path + '.velm')
                results = self.running_in(place)._batch_results(
                    batches[index], options + ['-a', '-b', path, '--rdir', 'acts'])
                decisions = decide(os.path.join(place, 'acts'))
                shutil.rmtree(place)
                return results, decisions

            with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
                return list(pool.map(run, range(len(batches))))

    def running_in(self, directory):
        """This velm, run in `directory` instead of the root."""
        other = copy.copy(self)
        other.root = directory
        return other

    def _batch_results(self, lines, arguments):
        output = self._run(arguments)
        parsed = [_result(l) for l in output.split('\n') if RESULT_LINE.match(l)]
        expected = sum(1 for l in lines if not l.startswith('!'))
        if len(parsed) != expected:
            raise VelmError('a batch of %d stimuli gave %d result lines' % (expected, len(parsed)))
        return parsed

    def _place(self, directory):
        """Makes `directory` a place to run velm in, where it finds the
        languages of the root, and returns it: velm writes a result directory
        (--rdir) only into the directory it runs in."""
        os.makedirs(directory, exist_ok=True)
        os.symlink(os.path.abspath(os.path.join(self.root, 'Languages')),
                   os.path.join(directory, 'Languages'))
        return directory

    def _run(self, arguments, stdin_text=None):
        command = [self.binary, '-l', self.language] + arguments
        try:
            completed = subprocess.run(command, cwd=self.root, input=stdin_text,
                                       capture_output=True, text=True, check=False)
        except OSError as error:
            raise VelmError('cannot run %s: %s' % (self.binary, error)) from error
        if completed.returncode != 0 or 'VELM error' in completed.stderr:
            raise VelmError('%s failed: %s' % (' '.join(command), completed.stderr.strip()))
        return completed.stdout


def parameter_options(changes, parameters_file):
    """velm's options for a parameters file (made absolute, since velm runs
    in the root) and the -P changes after it."""
    options = ['-p', os.path.abspath(parameters_file)] if parameters_file else []
    for name, value in changes:
        options += ['-P', name, str(value)]
    return options


def _result(line):
    stimulus, output, cycles, named, correct = RESULT_LINE.match(line).groups()
    return Result(stimulus, output, int(cycles), named == 'NAMED', correct == 'CORRECT')


def _first_data_line(output):
    """The index of the first line after velm's report of its language
    search (version line, "Searching...", "Trying..." up to "...ok")."""
    lines = output.split('\n')
    for index, line in enumerate(lines):
        if line.startswith('Trying ') and line.endswith('ok'):
            return index + 1
    return 0
