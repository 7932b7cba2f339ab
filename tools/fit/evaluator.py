"""The reading benchmark (tools/behaviour) as the search's evaluator: its
stimulus lists are built once, then every point runs every row.

A point uses `jobs` cores: two of the benchmark's batches run at a time,
each as a velm run over half of them as worker threads (-j), so that
velmld's decisions on one batch overlap the other's run (on 6 cores this
is a quarter faster than one run over all 6 at a time, and as fast as 6
single-threaded runs)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'behaviour'))

from benchmark import Benchmark  # noqa: E402
from points_log import Evaluation, format_value  # noqa: E402
from velm import Velm  # noqa: E402


class ThreadedVelm(Velm):
    """velm whose batch runs each use `threads` worker threads (-j)."""

    def __init__(self, binary, root, language, threads):
        super().__init__(binary, root, language)
        self.threads = threads

    def _run(self, arguments, *rest, **named):
        if '-b' in arguments:
            arguments = ['-j', str(self.threads)] + arguments
        return super()._run(arguments, *rest, **named)


class Evaluator:
    """The benchmark of `language` under `root`, run by the velm at
    `binary` on `jobs` cores."""

    def __init__(self, binary, root, language, jobs):
        self.runs = 2 if jobs >= 2 else 1
        self.benchmark = Benchmark(binary, root, language)
        self.benchmark.velm = ThreadedVelm(binary, root, language, jobs // self.runs)

    def outcome(self, point):
        """The benchmark's Outcome with the parameters of `point`."""
        changes = [(name, format_value(value)) for name, value in point.values.items()]
        return self.benchmark.run(changes, None, jobs=self.runs)

    def evaluate(self, point):
        """The Evaluation of `point`: the rows it holds and its accuracies."""
        outcome = self.outcome(point)
        rows = outcome.rows
        return Evaluation(tuple((r.number, r.name) for r in rows),
                          tuple(r.number for r in rows if r.holds),
                          tuple(r.number for r in rows if not r.holds),
                          outcome.word_accuracy, outcome.nonword_accuracy)
