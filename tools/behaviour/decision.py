"""The lexical decision row: velmld decides on the activation files of the
benchmark's words and nonwords. Words should get YES, nonwords NO, and
frequent words their YES sooner."""

import collections
import os
import subprocess

from figures import Row, group, quarters
from velm import VelmError

Decision = collections.namedtuple('Decision', 'answer cycle reason')

YES_SHARE = 0.95
NO_SHARE = 0.95
SETTINGS_FILE = 'velmld.options'   # a language's calibrated velmld settings (velmld -o)


class Velmld:
    """The program at `binary`, with the settings file of the language in
    `language_directory` when it has one, else with velmld's defaults."""

    def __init__(self, binary, language_directory):
        self.binary = os.path.abspath(binary)
        settings = os.path.join(os.path.abspath(language_directory), SETTINGS_FILE)
        self.options = ['-o', settings] if os.path.exists(settings) else []

    def decide_directory(self, directory):
        """Maps each stimulus of the activation files (NAME.acts) of the
        directory to its Decision."""
        files = sorted(f for f in os.listdir(directory) if f.endswith('.acts'))
        if not files:
            return {}
        command = [self.binary] + self.options + files
        try:
            completed = subprocess.run(command, cwd=directory, capture_output=True, text=True,
                                       check=False)
        except OSError as error:
            raise VelmError('cannot run %s: %s' % (self.binary, error)) from error
        lines = completed.stdout.split('\n')
        if completed.returncode != 0 or completed.stderr or len(lines) != len(files) + 1:
            raise VelmError('%s failed in %s: %s' % (self.binary, directory,
                                                    completed.stderr.strip()))
        decisions = {}
        for line in lines[:-1]:
            name, _, answer, cycle, reason, _ = line.split(' ')
            decisions[name[:-len('.acts')]] = Decision(answer, int(cycle), reason)
        return decisions


def decision_row(number, stimuli, word_decisions, nonword_decisions):
    """Holds with at least YES_SHARE of the words YES, NO_SHARE of the
    nonwords NO, and the most frequent quarter of the words decided YES
    sooner than the least frequent one (over their YES decisions)."""
    yes = [d.cycle for d in word_decisions.values() if d.answer == 'YES']
    no = [d.cycle for d in nonword_decisions.values() if d.answer == 'NO']
    yes_share = len(yes) / len(word_decisions) if word_decisions else 0.0
    no_share = len(no) / len(nonword_decisions) if nonword_decisions else 0.0
    low, high = ([word_decisions[s].cycle for s in q if word_decisions[s].answer == 'YES']
                 for q in quarters(stimuli))
    lf, hf = group('LF YES', low), group('HF YES', high)
    holds = yes_share >= YES_SHARE and no_share >= NO_SHARE and hf.mean < lf.mean
    figure = ('words %.1f%% YES (%d of %d), nonwords %.1f%% NO (%d of %d), HF %+.1f cycles vs LF; '
              'needs >= %.0f%%, >= %.0f%%, HF < LF' % (
                  100 * yes_share, len(yes), len(word_decisions), 100 * no_share, len(no),
                  len(nonword_decisions), hf.mean - lf.mean, 100 * YES_SHARE, 100 * NO_SHARE))
    groups = [group('words YES', yes), group('nonwords NO', no), hf, lf]
    return Row(number, 'Lexical decision', figure, groups, holds, hf.mean - lf.mean)
