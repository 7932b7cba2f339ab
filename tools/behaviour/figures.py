"""The first eight rows of the reading benchmark, computed from velm's results,
and the groups, rows and table that the other rows share.

Naming latencies are the cycles of the items that were NAMED and CORRECT;
the accuracy rows count every item. Each row keeps its groups' mean cycles,
standard deviations (of the sample, n - 1) and item counts, a figure in
words, the statistic its test is made on (the number in the figure) and
whether the row holds."""

import collections
import statistics

Group = collections.namedtuple('Group', 'label mean sd count')
Row = collections.namedtuple('Row', 'number name figure groups holds statistic')

WORD_ACCURACY = 0.98
NONWORD_ACCURACY = 0.95
MIN_NONWORDS = 500
FREQUENCY_REDUCTION = 0.10
MIN_LENGTH_GROUP = 10      # nonwords of a length needed to show that length


def group(label, cycles):
    cycles = list(cycles)
    mean = statistics.fmean(cycles) if cycles else float('nan')
    sd = statistics.stdev(cycles) if len(cycles) > 1 else float('nan')
    return Group(label, mean, sd, len(cycles))


def named_correct(result):
    return result.named and result.correct


def latencies(results):
    """Cycles of the NAMED and CORRECT results."""
    return [r.cycles for r in results if named_correct(r)]


def accuracy_row(number, name, results, threshold, min_items=0):
    """The share of NAMED and CORRECT results; the mean and SD are those of
    their cycles, the item count that of all results."""
    right = sum(1 for r in results if r.named and r.correct)
    share = right / len(results) if results else 0.0
    g = group(name.lower(), latencies(results))
    figure = '%.1f%% NAMED CORRECT (%d of %d); needs >= %.0f%%' % (
        100 * share, right, len(results), 100 * threshold)
    if min_items:
        figure += ' of >= %d items' % min_items
    holds = share >= threshold and len(results) >= min_items
    return Row(number, name, figure, [Group(g.label, g.mean, g.sd, len(results))], holds, share)


def quarters(stimuli):
    """The least and the most frequent quarter of the sample's words, by
    summed written frequency (ties by spelling)."""
    words = sorted(stimuli.words, key=lambda s: (stimuli.language.words[s].frequency, s))
    size = len(words) // 4
    return words[:size], words[len(words) - size:]


def frequency_row(stimuli, by_word):
    low, high = quarters(stimuli)
    lo = group('LF', latencies(by_word[s] for s in low))
    hi = group('HF', latencies(by_word[s] for s in high))
    reduction = 1 - hi.mean / lo.mean
    figure = 'HF %.1f%% faster than LF; needs >= %.0f%%' % (100 * reduction, 100 * FREQUENCY_REDUCTION)
    return Row(3, 'Frequency effect', figure, [hi, lo], reduction >= FREQUENCY_REDUCTION,
               reduction)


def lexicality_row(word_results, nonword_results):
    words = group('words', latencies(word_results))
    nonwords = group('nonwords', latencies(nonword_results))
    figure = 'nonwords %+.1f cycles vs words; needs > 0' % (nonwords.mean - words.mean)
    difference = nonwords.mean - words.mean
    return Row(4, 'Lexicality effect', figure, [words, nonwords], difference > 0, difference)


def regularity_row(stimuli, by_word):
    groups = []
    differences = []
    for label, spellings in zip(('LF', 'HF'), quarters(stimuli)):
        regular = group(label + ' reg', latencies(by_word[s] for s in spellings if stimuli.is_regular(s)))
        irregular = group(label + ' irr', latencies(
            by_word[s] for s in spellings if stimuli.is_regular(s) is False))
        groups += [regular, irregular]
        differences.append(irregular.mean - regular.mean)
    low, high = differences
    figure = 'irregular - regular: LF %+.1f, HF %+.1f cycles; needs LF > 0 and HF < LF' % (low, high)
    return Row(5, 'Regularity by frequency', figure, groups, low > 0 and high < low, low - high)


def length_row(nonword_results):
    by_length = collections.defaultdict(list)
    for result in nonword_results:
        if result.named and result.correct:
            by_length[len(result.stimulus)].append(result.cycles)
    groups = [group('%d letters' % n, by_length[n]) for n in sorted(by_length)
              if len(by_length[n]) >= MIN_LENGTH_GROUP]
    means = [g.mean for g in groups]
    rising = len(means) > 1 and all(b > a for a, b in zip(means, means[1:]))
    points = [(len(r.stimulus), r.cycles) for r in nonword_results if r.named and r.correct]
    slope = _slope(points)
    figure = '%+.1f cycles per letter (%d of %d items NAMED CORRECT%s); needs every longer ' \
        'length slower' % (slope, len(points), len(nonword_results), _left_out(by_length, nonword_results))
    return Row(6, 'Length effect (nonwords)', figure, groups, rising, slope)


def _left_out(by_length, nonword_results):
    """Names the lengths left out for too few NAMED CORRECT items."""
    lengths = sorted({len(r.stimulus) for r in nonword_results})
    out = ['%d letters: %d of %d' % (n, len(by_length[n]),
                                     sum(1 for r in nonword_results if len(r.stimulus) == n))
           for n in lengths if len(by_length[n]) < MIN_LENGTH_GROUP]
    return '; left out ' + ', '.join(out) if out else ''


def paired_row(number, name, labels, first, second, claim):
    """Pairs of results (first, second) kept when both are NAMED and
    CORRECT; the row holds when the first list is faster on average."""
    kept = [(a, b) for a, b in zip(first, second)
            if a.named and a.correct and b.named and b.correct]
    a = group(labels[0], [p[0].cycles for p in kept])
    b = group(labels[1], [p[1].cycles for p in kept])
    figure = '%s %+.1f cycles vs %s over %d of %d pairs; %s' % (
        labels[0], a.mean - b.mean, labels[1], len(kept), len(first), claim)
    return Row(number, name, figure, [a, b], bool(kept) and a.mean < b.mean, a.mean - b.mean)


def all_rows(stimuli, results, long_nonwords=()):
    """The eight rows from the results of the lists of `stimuli`:
    results['words'], ['nonwords'] (in list order), ['pseudohomophones'] and
    ['controls'] (in pair order), ['related'] and ['unrelated'] (in triple
    order); the length row also counts the results of `long_nonwords`."""
    by_word = {r.stimulus: r for r in results['words']}
    return [
        accuracy_row(1, 'Words', results['words'], WORD_ACCURACY),
        accuracy_row(2, 'Nonwords', results['nonwords'], NONWORD_ACCURACY, MIN_NONWORDS),
        frequency_row(stimuli, by_word),
        lexicality_row(results['words'], results['nonwords']),
        regularity_row(stimuli, by_word),
        length_row(results['nonwords'] + list(long_nonwords)),
        paired_row(7, 'Pseudohomophone advantage', ('PH', 'control'),
                   results['pseudohomophones'], results['controls'], 'needs < 0'),
        paired_row(8, 'Semantic priming', ('related', 'unrelated'),
                   results['related'], results['unrelated'], 'needs < 0'),
    ]


def table(rows):
    """The rows as a Markdown table."""
    lines = ['| Row | Figure | Mean cycles | SD | Items | Holds |',
             '|---|---|---|---|---|---|']
    for row in rows:
        labels = ' / '.join(g.label for g in row.groups)
        means = ' / '.join('%.1f' % g.mean for g in row.groups)
        sds = ' / '.join('%.1f' % g.sd for g in row.groups)
        counts = ' / '.join('%d' % g.count for g in row.groups)
        lines.append('| %d %s | %s | %s: %s | %s | %s | %s |' % (
            row.number, row.name, row.figure, labels, means, sds, counts,
            'holds' if row.holds else 'FAILS'))
    return '\n'.join(lines)


def _slope(points):
    """Least-squares slope of cycles on letters (0 without spread)."""
    if len(points) < 2:
        return 0.0
    mx = statistics.fmean(p[0] for p in points)
    my = statistics.fmean(p[1] for p in points)
    sxx = sum((x - mx) ** 2 for x, _ in points)
    sxy = sum((x - mx) * (y - my) for x, y in points)
    return sxy / sxx if sxx else 0.0
