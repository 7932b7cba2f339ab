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

from decision import Velmld, decision_row
from effects import enemy_reading_note, irregularity_row, paired_effect_row
from figures import all_rows, table
from itemsets import ItemSets
from language import Language
from lesions import (LEXICAL_LESION, RULE_LESION, lesioned, lexical_lesion_row,
                     rule_lesion_row)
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
    language), and velmld the one beside it, with the language's velmld
    settings file (decision.SETTINGS_FILE) when it has one; `sample` keeps
    one word in so many, the other sizes bound the nonword, pseudohomophone
    and prime lists."""

    def __init__(self, velm, root, language='english-sem-1.1.7.1', sample=1,
                 nonwords=1000, pseudohomophones=300, primes=300):
        self.velm = Velm(velm, root, language)
        directory = os.path.join(root, 'Languages', language)
        self.velmld = Velmld(os.path.join(os.path.dirname(os.path.abspath(velm)), 'velmld'),
                             directory)
        self.language = Language(directory)
        self.stimuli = StimulusLists(self.language, self.velm, sample, nonwords,
                                     pseudohomophones, primes)
        self.items = ItemSets(self.stimuli, self.velm)
        self.lists = stimulus_lists(self.stimuli, self.items)

    def run(self, changes=(), parameters_file=None, jobs=None):
        """Runs every list at the parameter set and returns its Outcome.
        `jobs` velm processes run at once (default: one per processor). The
        lesion rows run the words (and nonwords) again with the lesioned
        parameter at its share of its value in this set, and the lexical
        decision row decides on the activation files of the words and
        nonwords."""
        jobs = max(1, jobs or os.cpu_count() or 2)
        changes = list(changes)
        decided = ('words', 'nonwords')
        results, decisions = self._run_lists(self.lists, changes, parameters_file, jobs, decided)
        values = self.velm.parameter_values(changes, parameters_file)
        words_only = {'words': self.lists['words']}
        lexical, _ = self._run_lists(words_only, lesioned(changes, values, LEXICAL_LESION),
                                     parameters_file, jobs)
        both = {name: self.lists[name] for name in decided}
        rule, _ = self._run_lists(both, lesioned(changes, values, RULE_LESION),
                                  parameters_file, jobs)
        rows = self._rows(results, decisions, lexical['words'], rule)
        return Outcome(rows, _share_correct(results['words']), _share_correct(results['nonwords']))

    def _run_lists(self, lists, changes, parameters_file, jobs, decided=()):
        """The results of every list, and the decisions on the activation
        files of the lists named in `decided` (stimulus -> Decision)."""
        results = {name: [] for name in lists}
        decisions = {name: {} for name in decided}
        for decide in (False, True):
            batches = batches_of({n: g for n, g in lists.items() if (n in decided) == decide}, jobs)
            outputs = self.velm.run_batches(
                [lines for _, lines in batches], changes, parameters_file, jobs,
                self.velmld.decide_directory if decide else None)
            for (name, _), output in zip(batches, outputs):
                if decide:
                    output, decided_here = output
                    decisions[name].update(decided_here)
                results[name] += output
        return results, decisions

    def _rows(self, results, decisions, lexical_lesion, rule_lesion):
        stimuli, items = self.stimuli, self.items
        by_word = {r.stimulus: r for r in results['words']}
        by_nonword = {r.stimulus: r for r in results['nonwords'] + results['more nonwords']}
        long_nonwords = [by_nonword[n] for n in items.long_nonwords]
        rule_reading = {w: items.reading[w].pronunciation for w in stimuli.words}
        consistency = items.consistency_nonword_pairs
        return all_rows(stimuli, results, long_nonwords) + [
            irregularity_row(9, items.irregularity, by_word),
            paired_effect_row(10, 'Multi-letter graphemes (nonwords)', ('3 phonemes', '5 phonemes'),
                              items.grapheme_pairs, by_nonword, slower=True),
            paired_effect_row(11, 'Body consistency (nonwords)', ('inconsistent', 'consistent'),
                              consistency, by_nonword, slower=True,
                              note=enemy_reading_note(consistency, by_nonword,
                                                      items.enemy_readings)),
            paired_effect_row(12, 'Body consistency (LF regular words)',
                              ('inconsistent', 'consistent'), items.consistency_word_pairs,
                              by_word, slower=True),
            paired_effect_row(13, 'Neighbourhood size (LF words)', ('many N', 'few N'),
                              items.neighbourhood_word_pairs, by_word, slower=False),
            paired_effect_row(14, 'Neighbourhood size (nonwords)', ('many N', 'few N'),
                              items.neighbourhood_nonword_pairs, by_nonword, slower=False),
            lexical_lesion_row(15, stimuli, rule_reading, lexical_lesion),
            rule_lesion_row(16, self.language, rule_lesion['words'], rule_lesion['nonwords']),
            decision_row(17, stimuli, decisions['words'], decisions['nonwords']),
        ]


def stimulus_lists(stimuli, items):
    """The line groups of every list, in the order the rows read them; "more
    nonwords" holds the nonwords of the item sets that the nonword list
    lacks, each once."""
    pairs = stimuli.pseudohomophone_pairs
    triples = stimuli.prime_triples
    listed = set(stimuli.nonwords)
    more = set(items.long_nonwords)
    for pairs_of_set in (items.grapheme_pairs, items.consistency_nonword_pairs,
                         items.neighbourhood_nonword_pairs):
        more.update(n for pair in pairs_of_set for n in pair)
    return {
        'words': [[w] for w in stimuli.words],
        'nonwords': [[n] for n in stimuli.nonwords],
        'pseudohomophones': [[p] for p, _ in pairs],
        'controls': [[c] for _, c in pairs],
        'related': [['!semtarget ' + r, w] for w, r, _ in triples],
        'unrelated': [['!semtarget ' + u, w] for w, _, u in triples],
        'more nonwords': [[n] for n in sorted(more - listed)],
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
