#!/usr/bin/env python3
"""The parameter search of tools/fit with a fake evaluator: its log format,
resuming from the log without running a point twice, and the choice of the
best point. Runs no velm."""

import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'fit'))

from points_log import Entry, Evaluation, LogError, Point, PointsLog, entry_line  # noqa: E402
from search import Dimension, Floors, Search, best_entry, moves_centre, propose  # noqa: E402

ROWS = ((1, 'Words'), (2, 'Nonwords'), (3, 'Frequency effect'), (4, 'Length effect (nonwords)'))
FLOORS = Floors(0.98, 0.95)
SPACE = [Dimension('FrequencyScale', 0.0, 0.2, 0.015, 4),
         Dimension('LetterOrthlexInhibition', 0.0, 1.0, 0.08, 3),
         Dimension('GPCOnset', 0.0, 60.0, 3.0, 0)]
DEFAULTS = Point([('FrequencyScale', 0.07), ('LetterOrthlexInhibition', 0.48), ('GPCOnset', 26.0)])


def evaluation(held, words=0.99, nonwords=0.99, rows=ROWS):
    failed = tuple(n for n, _ in rows if n not in held)
    return Evaluation(rows, tuple(held), failed, words, nonwords)


class FakeBenchmark:
    """Judges a point by its values alone (so a point run twice gives the
    same result) and counts the points it runs."""

    def __init__(self):
        self.runs = []

    def evaluate(self, point):
        self.runs.append(point)
        v = point.values
        held = [1, 2] + [3] * (v['FrequencyScale'] > 0.1) + [4] * (v['GPCOnset'] < 20)
        nonwords = 1 - 0.4 * abs(v['LetterOrthlexInhibition'] - 0.48)
        return evaluation(held, 0.99, nonwords)


class LogTest(unittest.TestCase):

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.directory.name, 'search.log')
        self.log = PointsLog(self.path, ['a search of two points'])
        self.first = Entry(1, DEFAULTS, evaluation([1, 2, 3], 0.997326, 1.0))
        self.second = Entry(2, Point([('FrequencyScale', 0.0853), ('GPCOnset', 24.0)]),
                            evaluation([], 0.0, 0.003))

    def tearDown(self):
        self.directory.cleanup()

    def write(self, text):
        with open(self.path, 'w', encoding='utf-8') as stream:
            stream.write(text)

    def text(self):
        with open(self.path, encoding='utf-8') as stream:
            return stream.read()

    def test_a_new_log_holds_the_header_the_rows_and_one_line_per_point(self):
        self.log.append(self.first)
        self.log.append(self.second)
        self.assertEqual(self.text(), ''.join(line + '\n' for line in [
            '# a search of two points',
            '# rows: 1 Words; 2 Nonwords; 3 Frequency effect; 4 Length effect (nonwords)',
            'point 1\tFrequencyScale=0.07 LetterOrthlexInhibition=0.48 GPCOnset=26\theld 1,2,3\t'
            'failed 4\twords 0.997326\tnonwords 1',
            'point 2\tFrequencyScale=0.0853 GPCOnset=24\theld -\tfailed 1,2,3,4\twords 0\t'
            'nonwords 0.003']))
        self.assertEqual(self.log.read(), [self.first, self.second])

    def test_no_log_reads_as_no_points(self):
        self.assertEqual(self.log.read(), [])

    def test_a_torn_last_line_is_dropped_and_cut_off_before_the_next_point(self):
        self.log.append(self.first)
        torn = entry_line(self.second)[:30]
        with open(self.path, 'a', encoding='utf-8') as stream:
            stream.write(torn)
        self.assertEqual(self.log.read(), [self.first])
        self.log.append(self.second)
        self.assertEqual(self.log.read(), [self.first, self.second])
        self.assertNotIn(torn + '\n', self.text())

    def test_a_damaged_line_is_an_error_naming_the_file_and_line(self):
        self.log.append(self.first)
        good = self.text()
        cases = [
            entry_line(self.second).replace('\theld ', '\tkept '),
            entry_line(self.second).replace('words 0', 'words 1.5'),
            entry_line(self.second).replace('FrequencyScale=0.0853', 'FrequencyScale'),
            entry_line(self.second).replace('\tnonwords 0.003', ''),
            entry_line(self.second).replace('point 2', 'point two'),
        ]
        for line in cases:
            with self.subTest(line=line):
                self.write(good + line + '\n')
                with self.assertRaisesRegex(LogError, '^%s, line 4: ' % self.path):
                    self.log.read()

    def test_a_point_before_the_rows_line_is_an_error(self):
        self.write('# header\n' + entry_line(self.first) + '\n')
        with self.assertRaisesRegex(LogError, 'line 2: a point before the "# rows:" line'):
            self.log.read()

    def test_a_point_judged_on_other_rows_is_refused_and_the_log_kept(self):
        self.log.append(self.first)
        before = self.text()
        other = Entry(2, DEFAULTS, evaluation([1], rows=ROWS[:3]))
        with self.assertRaisesRegex(LogError, 'the log was made with the rows 1 Words; .*, not with'):
            self.log.append(other)
        self.assertEqual(self.text(), before)


class BestTest(unittest.TestCase):

    def test_the_best_holds_most_rows_among_the_points_above_both_floors(self):
        cases = [
            # (name, entries as (held, words, nonwords), number of the best)
            ('more rows win', [([1, 2], 0.99, 0.99), ([1, 2, 3], 0.98, 0.95)], 2),
            ('below the word floor loses', [([1, 2], 0.99, 0.99),
                                            ([1, 2, 3, 4], 0.979, 0.99)], 1),
            ('below the nonword floor loses', [([1], 0.99, 0.99),
                                               ([1, 2, 3, 4], 0.99, 0.949)], 1),
            ('equal rows: more named correctly', [([1, 3], 0.985, 0.99),
                                                  ([2, 4], 0.99, 0.99)], 2),
            ('all equal: the earlier', [([1, 3], 0.99, 0.99),
                                        ([2, 4], 0.99, 0.99)], 1),
            ('none above the floors: the most rows', [([1], 0.9, 0.99),
                                                      ([1, 2], 0.9, 0.99)], 2),
        ]
        for name, points, number in cases:
            with self.subTest(name):
                entries = [Entry(n, DEFAULTS, evaluation(held, words, nonwords))
                           for n, (held, words, nonwords) in enumerate(points, 1)]
                self.assertEqual(best_entry(entries, FLOORS).number, number)

    def test_the_centre_moves_to_points_above_the_floors_with_as_many_rows(self):
        centre = Entry(1, DEFAULTS, evaluation([1, 2], 0.99, 0.99))
        below = Entry(1, DEFAULTS, evaluation([1, 2], 0.9, 0.99))
        cases = [
            # (name, centre, candidate as (held, words, nonwords), moves)
            ('as many rows, fewer correct', centre, ([1, 3], 0.98, 0.95), True),
            ('more rows', centre, ([1, 2, 3], 0.98, 0.99), True),
            ('fewer rows', centre, ([1], 1.0, 1.0), False),
            ('more rows below the floors', centre, ([1, 2, 3], 0.979, 0.99), False),
            ('from below the floors to above them', below, ([1], 0.98, 0.99), True),
            ('below the floors, as good', below, ([1, 2], 0.9, 0.99), False),
        ]
        for name, start, (held, words, nonwords), moves in cases:
            with self.subTest(name):
                candidate = Entry(2, DEFAULTS, evaluation(held, words, nonwords))
                self.assertEqual(moves_centre(candidate, start, FLOORS), moves)

    def test_no_entries_have_no_best(self):
        self.assertIsNone(best_entry([], FLOORS))


class ProposeTest(unittest.TestCase):

    def test_a_proposal_moves_one_to_three_parameters_on_their_grids_within_their_ranges(self):
        generator = random.Random(7)
        for _ in range(300):
            point = propose(generator, SPACE, DEFAULTS)
            moved = [d for d in SPACE if point.values[d.name] != DEFAULTS.values[d.name]]
            self.assertTrue(1 <= len(moved) <= 3)
            for d in SPACE:
                value = point.values[d.name]
                self.assertTrue(d.low <= value <= d.high)
                self.assertEqual(value, round(value, d.decimals))

    def test_steps_that_always_round_back_are_an_error(self):
        frozen = [Dimension('GPCOnset', 0.0, 60.0, 0.01, 0)]
        with self.assertRaisesRegex(ValueError, 'no step leaves GPCOnset=26'):
            propose(random.Random(1), frozen, Point([('GPCOnset', 26.0)]))


class ResumeTest(unittest.TestCase):

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.directory.cleanup()

    def search(self, name, benchmark, seed=11):
        log = PointsLog(os.path.join(self.directory.name, name), ['test'])
        return Search(SPACE, DEFAULTS, benchmark.evaluate, log, seed, FLOORS), log

    def test_the_first_point_is_the_defaults_and_every_point_run_is_logged(self):
        benchmark = FakeBenchmark()
        search, log = self.search('a.log', benchmark)
        entries = search.run(12)
        self.assertEqual(entries[0].point, DEFAULTS)
        self.assertEqual(log.read(), entries)
        self.assertEqual(len(benchmark.runs), len(entries))
        self.assertEqual(search.ran, len(entries))

    def test_a_stopped_search_resumes_without_running_a_logged_point_and_ends_as_one_run(self):
        whole, whole_log = self.search('whole.log', FakeBenchmark())
        whole.run(40)

        first = FakeBenchmark()
        stopped, log = self.search('resumed.log', first)
        stopped.run(40, should_stop=lambda: len(first.runs) == 15)
        self.assertEqual(len(log.read()), 15)

        second = FakeBenchmark()
        resumed, _ = self.search('resumed.log', second)
        entries = resumed.run(40)
        self.assertEqual(resumed.reused, 15)
        self.assertFalse(set(first.runs) & set(second.runs))
        self.assertEqual(log.read(), whole_log.read())
        self.assertEqual(entries, whole_log.read())

    def test_the_search_drifts_over_equal_rows_to_points_that_need_many_steps(self):
        search, _ = self.search('a.log', FakeBenchmark())
        entries = search.run(200)
        best = best_entry(entries, FLOORS)
        self.assertEqual(len(best.evaluation.held), 4)     # the defaults hold 2
        self.assertGreaterEqual(best.evaluation.nonwords, 0.95)

    def test_another_seed_proposes_other_points(self):
        a, _ = self.search('a.log', FakeBenchmark(), seed=1)
        b, _ = self.search('b.log', FakeBenchmark(), seed=2)
        self.assertNotEqual([e.point for e in a.run(10)], [e.point for e in b.run(10)])


if __name__ == '__main__':
    unittest.main()
