"""The reading benchmark as a library: the stimulus lists of a language are
built once, then every row is run for any parameter set.

    import sys; sys.path.insert(0, 'tools/behaviour')
    from benchmark import Benchmark
    bench = Benchmark('build/velm', root='.', language='english-sem-1.1.7.1')
    outcome = bench.run(changes=[('FrequencyScale', 0.06)], parameters_file=None, jobs=6)
    outcome.rows              # [figures.Row(number, name, figure, groups, holds, statistic)]
    outcome.word_accuracy     # share of the words NAMED CORRECT (0 to 1)
    outcome.nonword_accuracy  # share of the nonwords NAMED CORRECT (0 to 1)
    outcome.holding           # how many rows hold
    outcome.table()           # the rows as the Markdown table behaviour.py prints

`changes` are (name, value) pairs given to velm as -P, applied after
`parameters_file` (a velm parameters file, read with -p), which is applied
after the language's defaults. Building the lists runs velm's rule
utilities; a run raises velm.VelmError when velm fails."""

import collections
import os

from figures import all_rows, table
from language import Language
from stimuli import StimulusLists
from velm import Velm


class Outcome(collections.namedtuple('Outcome', 'rows word_accuracy nonword_accuracy')):
    """The rows of one run with the two naming accuracies."""

    @property
    def holding(self):
        return sum(1 for row in self.rows if row.holds)

    def table(self):
        return table(self.rows)


class Benchmark:
    """The lists of one language, ready to be run at many parameter sets.

    `velm` is the program, run in `root` (where Languages/ holds the
    language); `sample` keeps one word in so many, the other sizes bound the
    nonword, pseudohomophone and prime lists."""

    def __init__(self, velm, root, language='english-sem-1.1.7.1', sample=1,
                 nonwords=1000, pseudohomophones=300, primes=300):
        self.velm = Velm(velm, root, language)
        self.language = Language(os.path.join(root, 'Languages', language))
        self.stimuli = StimulusLists(self.language, self.velm, sample, nonwords,
                                     pseudohomophones, primes)
        self.lists = stimulus_lists(self.stimuli)

    def run(self, changes=(), parameters_file=None, jobs=None):
        """Runs every list at the parameter set and returns its Outcome.
        `jobs` velm processes run at once (default: one per processor)."""
        jobs = max(1, jobs or os.cpu_count() or 2)
        batches = batches_of(self.lists, jobs)
        outputs = self.velm.run_batches([lines for _, lines in batches], changes,
                                        parameters_file, jobs)
        results = {name: [] for name in self.lists}
        for (name, _), output in zip(batches, outputs):
            results[name] += output
        rows = all_rows(self.stimuli, results)
        return Outcome(rows, _share_correct(results['words']), _share_correct(results['nonwords']))


def stimulus_lists(stimuli):
    """The line groups of every list, in the order the rows read them."""
    pairs = stimuli.pseudohomophone_pairs
    triples = stimuli.prime_triples
    return {
        'words': [[w] for w in stimuli.words],
        'nonwords': [[n] for n in stimuli.nonwords],
        'pseudohomophones': [[p] for p, _ in pairs],
        'controls': [[c] for _, c in pairs],
        'related': [['!semtarget ' + r, w] for w, r, _ in triples],
        'unrelated': [['!semtarget ' + u, w] for w, _, u in triples],
    }


def batches_of(lists, jobs):
    """Splits every named list of line groups into about 2 x jobs batches
    (a group, such as a semantic target with its word, stays together);
    returns the batches with the list name of each."""
    batches = []
    for name, groups in lists.items():
        size = max(1, -(-len(groups) // (2 * jobs)))
        for start in range(0, len(groups), size):
            chunk = groups[start:start + size]
            batches.append((name, [line for g in chunk for line in g]))
    return batches


def _share_correct(results):
    return sum(1 for r in results if r.named and r.correct) / len(results) if results else 0.0
