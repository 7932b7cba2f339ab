#!/usr/bin/env python3
"""Tests of the rules that build the benchmark's matched item sets and of
the paired statistic of its rows, on small made-up cases."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import paired_t  # noqa: E402
from itemsets import _first_difference, _neighbour_counts, _thirds, matched_pairs  # noqa: E402


class MatchedPairsTest(unittest.TestCase):
    def test_pairs_only_within_a_key_each_partner_once(self):
        pairs = matched_pairs(['ab', 'ac', 'bd'], ['ax', 'bx', 'by'], key=lambda s: s[0])
        self.assertEqual(len(pairs), 2)          # one of ab and ac has no partner left
        self.assertEqual(pairs[-1][0], 'bd')
        self.assertEqual(pairs[0][1], 'ax')
        for a, b in pairs:
            self.assertEqual(a[0], b[0])

    def test_nearest_partner_by_distance(self):
        value = {'a1': 1, 'b10': 10, 'x2': 2, 'y9': 9, 'z50': 50}
        pairs = matched_pairs(['a1', 'b10'], ['z50', 'x2', 'y9'], key=lambda s: 0,
                              distance=lambda a, b: abs(value[a] - value[b]))
        self.assertEqual(pairs, [('a1', 'x2'), ('b10', 'y9')])

    def test_count_bounds_the_pairs(self):
        pairs = matched_pairs(['a', 'b', 'c'], ['d', 'e', 'f'], key=lambda s: 0, count=2)
        self.assertEqual(len(pairs), 2)


class NeighbourCountTest(unittest.TestCase):
    WORDS = {'cat', 'bat', 'cot', 'cut', 'cast', 'act'}

    def test_one_letter_substitutions_of_the_same_length(self):
        counts = _neighbour_counts(self.WORDS)
        self.assertEqual(counts['cat'], 3)    # bat, cot, cut; not cast, act
        self.assertEqual(counts['cast'], 0)

    def test_a_string_that_is_no_word_counts_every_word_it_is_one_letter_from(self):
        counts = _neighbour_counts(self.WORDS, ['zat', 'cxt', 'qqq'])
        self.assertEqual(counts, {'zat': 2, 'cxt': 3, 'qqq': 0})


class FirstDifferenceTest(unittest.TestCase):
    def test_positions_from_one(self):
        cases = [('pYnt', 'pInt', 2), ('kEr', 'cEr', 1), ('hev', 'h@v', 2),
                 ('abc', 'abcd', 4), ('wOk', 'wOl', 3)]
        for pronunciation, rule, position in cases:
            self.assertEqual(_first_difference(pronunciation, rule), position,
                             (pronunciation, rule))


class ThirdsTest(unittest.TestCase):
    def test_lowest_and_highest_third_by_count(self):
        counts = {'a': 0, 'b': 5, 'c': 1, 'd': 9, 'e': 3, 'f': 7}
        few, many = _thirds(list(counts), counts)
        self.assertEqual(sorted(few), ['a', 'c'])
        self.assertEqual(sorted(many), ['d', 'f'])


class PairedTTest(unittest.TestCase):
    def test_paired_t_of_known_differences(self):
        # mean 2, sample sd sqrt(2/3), n 4: t = 2 / (sqrt(2/3) / 2)
        self.assertAlmostEqual(paired_t([1, 2, 3, 2]), 2 / ((2 / 3) ** 0.5 / 2))
        self.assertEqual(paired_t([3, 3, 3]), 0.0)
        self.assertEqual(paired_t([1]), 0.0)


if __name__ == '__main__':
    unittest.main()
