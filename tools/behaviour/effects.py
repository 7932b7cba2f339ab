"""The rows of the matched item sets (itemsets.ItemSets): position of
irregularity, multi-letter graphemes, body consistency and neighbourhood
size. A paired row compares two conditions over the pairs whose two items
are both NAMED and CORRECT; it holds when the mean difference lies in the
human direction with a paired t of at least T_CRITICAL in that direction."""

import math
import statistics

from figures import Row, group, named_correct

T_CRITICAL = 1.96
POSITIONS = 5            # positions of irregularity shown; the last one counts later ones too


def irregularity_row(number, triples, by_word):
    """Cost of an irregular word over its control by the position of its
    first irregular phoneme; holds when the cost falls from position 1 to 2
    to 3 and is above 0 at position 1."""
    costs = {p: [] for p in range(1, POSITIONS + 1)}
    for word, position, control in triples:
        a, b = by_word[word], by_word[control]
        if named_correct(a) and named_correct(b):
            costs[min(position, POSITIONS)].append(a.cycles - b.cycles)
    groups = [group('pos %d%s' % (p, '+' if p == POSITIONS else ''), costs[p]) for p in costs]
    first, second, third = (g.mean for g in groups[:3])
    holds = first > 0 and first > second > third
    figure = ('irregular - control by position: %s cycles over %d of %d pairs; '
              'needs pos 1 > pos 2 > pos 3, pos 1 > 0' % (
                  ', '.join('%+.1f' % g.mean for g in groups),
                  sum(g.count for g in groups), len(triples)))
    return Row(number, 'Position of irregularity', figure, groups, holds, first - third)


def paired_effect_row(number, name, labels, pairs, by_stimulus, slower, note=''):
    """The first of each pair against the second; `slower` True when humans
    name the first condition more slowly, False when faster."""
    kept = [(by_stimulus[a], by_stimulus[b]) for a, b in pairs
            if named_correct(by_stimulus[a]) and named_correct(by_stimulus[b])]
    differences = [a.cycles - b.cycles for a, b in kept]
    mean = statistics.fmean(differences) if differences else float('nan')
    t = paired_t(differences)
    holds = (t >= T_CRITICAL) if slower else (t <= -T_CRITICAL)
    figure = '%s %+.1f cycles vs %s over %d of %d pairs, t = %.2f; needs %s%s' % (
        labels[0], mean, labels[1], len(kept), len(pairs), t,
        't >= %.2f' % T_CRITICAL if slower else 't <= -%.2f' % T_CRITICAL, note)
    groups = [group(labels[0], [a.cycles for a, _ in kept]),
              group(labels[1], [b.cycles for _, b in kept])]
    return Row(number, name, figure, groups, holds, t)


def enemy_reading_note(pairs, by_stimulus, enemy_readings):
    """How many of the first items of the pairs were read with the body of
    a word that reads it otherwise."""
    read = sum(1 for n, _ in pairs if by_stimulus[n].named
               and by_stimulus[n].output in enemy_readings[n])
    return '; %d of %d read with an enemy\'s body' % (read, len(pairs))


def paired_t(differences):
    """The paired t of the differences (0 without spread or items)."""
    if len(differences) < 2:
        return 0.0
    sd = statistics.stdev(differences)
    return statistics.fmean(differences) / (sd / math.sqrt(len(differences))) if sd else 0.0

