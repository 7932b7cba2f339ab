"""The matched item sets of the benchmark's rows on position of
irregularity, multi-letter graphemes, body consistency and neighbourhood
size, built from the vocabulary and the rules by fixed rules (the README
states them).

Every pair is matched on length and first letter, and on two properties
that the rule route's timing depends on: whether a body rule applies to the
string and whether it ends in e. Items are taken in digest order, so the
sets are the same on every run."""

import collections
import math

from figures import quarters
from stimuli import digest_order, onset_and_rime

MAX_PAIRS = 300          # pairs of a nonword set
NEIGHBOURHOOD_LENGTHS = (4, 5)
GRAPHEME_LENGTH = 5      # letters of the multi-letter grapheme nonwords
GRAPHEME_PHONEMES = (3, 5)


class ItemSets:
    """The item sets of one StimulusLists, with the rule readings that
    `velm` (velm.Velm) gives its words and onsets."""

    def __init__(self, stimuli, velm):
        self.stimuli = stimuli
        language = stimuli.language
        onsets = sorted({onset_and_rime(s)[0] for s in language.words if onset_and_rime(s)} - {''})
        self.reading = velm.rule_readings(sorted(language.words) + onsets)
        self.reading_of_onset = {o: self.reading[o].pronunciation or '' for o in onsets}
        self.reading_of_onset[''] = ''
        self.bodies = self._body_pronunciations()
        self.neighbours = _neighbour_counts(language.words)
        self.irregularity = self._irregularity_triples()
        self.grapheme_pairs = self._grapheme_pairs()
        self.consistency_nonword_pairs, self.enemy_readings = self._consistency_nonword_pairs()
        self.consistency_word_pairs = self._consistency_word_pairs()
        self.neighbourhood_word_pairs = self._neighbourhood_word_pairs()
        self.neighbourhood_nonword_pairs = self._neighbourhood_nonword_pairs()
        self.long_nonwords = sorted(digest_order(
            [c.spelling for c in stimuli.plain_nonwords
             if len(c.spelling) == language.letter_positions])[:MAX_PAIRS])

    # --- keys and distances ---

    def word_key(self, spelling):
        return _key(spelling, self.reading[spelling].body_rule)

    def frequency_distance(self, a, b):
        words = self.stimuli.language.words
        return abs(math.log(words[a].frequency + 1) - math.log(words[b].frequency + 1))

    # --- position of irregularity ---

    def _irregularity_triples(self):
        """(irregular word, position, regular control): every word of the
        sample that is irregular (is_regular False), with the position (from
        1) of the first phoneme where its pronunciation and its rule
        pronunciation differ, matched with a regular word of the sample of
        the nearest frequency."""
        stimuli = self.stimuli
        irregular = [s for s in stimuli.words if stimuli.is_regular(s) is False]
        regular = [s for s in stimuli.words if stimuli.is_regular(s)]
        pairs = matched_pairs(irregular, regular, self.word_key, self.frequency_distance)
        return [(w, _first_difference(stimuli.language.words[w].pronunciations[0],
                                      self.reading[w].pronunciation), c) for w, c in pairs]

    # --- multi-letter graphemes ---

    def _grapheme_pairs(self):
        """(nonword of 3 phonemes, nonword of 5): plain nonwords of 5 letters."""
        few, many = ([c for c in self.stimuli.plain_nonwords
                      if len(c.spelling) == GRAPHEME_LENGTH and len(c.rule) == n]
                     for n in GRAPHEME_PHONEMES)
        return _nonword_pairs(few, many)

    # --- body consistency ---

    def _body_pronunciations(self):
        """For every rime: (word, rime pronunciation) of the words of one
        pronunciation with that rime, whose pronunciation begins with the
        rule reading of their onset (the rest is the rime's pronunciation)."""
        bodies = collections.defaultdict(list)
        for spelling, word in sorted(self.stimuli.language.words.items()):
            parts = onset_and_rime(spelling)
            if not parts or len(word.pronunciations) != 1:
                continue
            onset = self.reading_of_onset[parts[0]]
            if word.pronunciations[0].startswith(onset):
                bodies[parts[1]].append((spelling, word.pronunciations[0][len(onset):]))
        return bodies

    def _friends_and_enemies(self, rime, pronunciation, leaving_out=None):
        """The words of the rime that read it as `pronunciation`, and those
        that read it otherwise (with their rime pronunciations)."""
        words = [(w, p) for w, p in self.bodies.get(rime, ()) if w != leaving_out]
        return ([w for w, p in words if p == pronunciation],
                [(w, p) for w, p in words if p != pronunciation])

    def _consistency_nonword_pairs(self):
        """(inconsistent, consistent) plain nonwords of fewer letters than the
        layer. Inconsistent: some word reads its rime as the rules read it
        and some word reads it otherwise; consistent: at least two words read
        it as the rules do and none otherwise. Also the readings of each
        inconsistent nonword that its enemies would give (onset reading and
        an enemy's rime pronunciation)."""
        inconsistent, consistent, enemy_readings = [], [], {}
        for c in self.stimuli.plain_nonwords:
            onset = self.reading_of_onset[c.onset]
            if len(c.spelling) >= self.stimuli.language.letter_positions or not c.rule.startswith(onset):
                continue
            friends, enemies = self._friends_and_enemies(c.rime, c.rule[len(onset):])
            if friends and enemies:
                inconsistent.append(c)
                enemy_readings[c.spelling] = sorted({onset + p for _, p in enemies})
            elif len(friends) >= 2 and not enemies:
                consistent.append(c)
        pairs = _nonword_pairs(inconsistent, consistent)
        return pairs, {n: enemy_readings[n] for n, _ in pairs}

    def _consistency_word_pairs(self):
        """(inconsistent, consistent) regular words of the least frequent
        quarter: inconsistent when another word reads their rime otherwise,
        consistent when none does and at least one other reads it alike;
        matched on the nearest frequency."""
        inconsistent, consistent = [], []
        for spelling in self._low_frequency_regular_words():
            parts = onset_and_rime(spelling)
            onset = self.reading_of_onset[parts[0]] if parts else None
            pronunciation = self.stimuli.language.words[spelling].pronunciations[0]
            if onset is None or not pronunciation.startswith(onset):
                continue
            friends, enemies = self._friends_and_enemies(
                parts[1], pronunciation[len(onset):], leaving_out=spelling)
            if enemies:
                inconsistent.append(spelling)
            elif friends:
                consistent.append(spelling)
        return matched_pairs(inconsistent, consistent, self.word_key, self.frequency_distance)

    def _low_frequency_regular_words(self):
        return [s for s in quarters(self.stimuli)[0] if self.stimuli.is_regular(s)]

    # --- neighbourhood size ---

    def _neighbourhood_word_pairs(self):
        """(many, few): regular words of the least frequent quarter, of 4 and
        of 5 letters; within each length the third with the most
        neighbours against the third with the fewest (ranked by count, ties
        in digest order), matched on the nearest frequency; pairs whose
        counts are equal are left out."""
        pairs = []
        words = self._low_frequency_regular_words()
        for length in NEIGHBOURHOOD_LENGTHS:
            few, many = _thirds([s for s in words if len(s) == length], self.neighbours)
            pairs += matched_pairs(many, few, self.word_key, self.frequency_distance)
        return sorted(p for p in pairs if self.neighbours[p[0]] > self.neighbours[p[1]])

    def _neighbourhood_nonword_pairs(self):
        """(many, few): plain nonwords of 4 and of 5 letters, by thirds of
        their neighbour counts among the words as for the words."""
        counts = _neighbour_counts(self.stimuli.language.words,
                                   [c.spelling for c in self.stimuli.plain_nonwords])
        pairs = []
        for length in NEIGHBOURHOOD_LENGTHS:
            items = [c for c in self.stimuli.plain_nonwords if len(c.spelling) == length]
            by_spelling = {c.spelling: c for c in items}
            few, many = _thirds(list(by_spelling), counts)
            pairs += _nonword_pairs([by_spelling[s] for s in many], [by_spelling[s] for s in few],
                                    MAX_PAIRS // len(NEIGHBOURHOOD_LENGTHS))
        return sorted(p for p in pairs if counts[p[0]] > counts[p[1]])


def matched_pairs(firsts, seconds, key, distance=None, count=None):
    """Pairs each of `firsts` (in digest order) with the unused one of
    `seconds` of the same key and, with `distance`, the smallest distance
    (ties in digest order); items without a partner are left out. At most
    `count` pairs; the pairs sorted."""
    pools = collections.defaultdict(list)
    for item in digest_order(seconds):
        pools[key(item)].append(item)
    pairs = []
    for item in digest_order(firsts):
        if count is not None and len(pairs) == count:
            break
        pool = pools[key(item)]
        if not pool:
            continue
        best = min(pool, key=lambda other: distance(item, other)) if distance else pool[0]
        pool.remove(best)
        pairs.append((item, best))
    return sorted(pairs)


def _nonword_pairs(firsts, seconds, count=MAX_PAIRS):
    """matched_pairs of Nonwords on their key, as spellings."""
    keys = {c.spelling: _key(c.spelling, c.body_rule) for c in list(firsts) + list(seconds)}
    return matched_pairs([c.spelling for c in firsts], [c.spelling for c in seconds],
                         keys.get, count=count)


def _key(spelling, body_rule):
    return (len(spelling), spelling[0], body_rule, spelling.endswith('e'))


def _first_difference(pronunciation, rule):
    """The position, from 1, of the first phoneme where the two differ."""
    for index, (a, b) in enumerate(zip(pronunciation, rule)):
        if a != b:
            return index + 1
    return min(len(pronunciation), len(rule)) + 1


def _neighbour_counts(words, strings=None):
    """For each string (default: each word), the number of words of its
    length that differ from it in exactly one letter."""
    slots = collections.Counter()
    for word in words:
        for i in range(len(word)):
            slots[word[:i] + '_' + word[i + 1:]] += 1
    counts = {}
    for string in (sorted(words) if strings is None else strings):
        own = 1 if string in words else 0
        counts[string] = sum(slots[string[:i] + '_' + string[i + 1:]] - own
                             for i in range(len(string)))
    return counts


def _thirds(items, counts):
    """The third of the items with the fewest and the third with the most
    counts, ranked by count with ties in digest order."""
    ranked = sorted(digest_order(items), key=lambda s: counts[s])
    third = len(ranked) // 3
    return ranked[:third], ranked[len(ranked) - third:]
