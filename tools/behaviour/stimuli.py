"""The stimulus lists of the reading benchmark, built from one language.

Every choice is deterministic: where a list is thinned, items are taken in
the order of the SHA-1 digest of their text, which spreads the choice over
the alphabet and does not depend on the Python version."""

import collections
import hashlib

VOWELS = set('aeiou')


def digest(text):
    return hashlib.sha1(text.encode('ascii')).hexdigest()


def digest_order(items):
    """The items sorted by the SHA-1 digest of their text."""
    return sorted(items, key=digest)


def onset_and_rime(spelling):
    """Splits a spelling before its first vowel letter (y counts as a vowel
    after the first letter); None when it has no vowel."""
    for index, letter in enumerate(spelling):
        if letter in VOWELS or (letter == 'y' and index > 0):
            return spelling[:index], spelling[index:]
    return None


Nonword = collections.namedtuple('Nonword', 'spelling onset rime rule body_rule')


class StimulusLists:
    """Words, nonwords, pseudohomophones with controls, and semantic
    prime triples of one language.

    `velm` gives the rule pronunciations (velm.Velm). `word_share` keeps
    one word in so many (by digest) for a quicker sample run; the list
    sizes bound the nonword, pseudohomophone and prime lists."""

    def __init__(self, language, velm, word_share=1, nonwords=1000,
                 pseudohomophones=300, primes=300):
        self.language = language
        self.words = self._sample_words(word_share)
        self.irregular = velm.irregular_lines()
        candidates = self._candidate_nonwords(velm)
        # plain_nonwords: every candidate that sounds like no word, also the
        # strings that fill the letter layer, which the length row adds.
        self.plain_nonwords = [c for c in candidates if c.rule not in language.pronunciations]
        shorter = [c for c in self.plain_nonwords if len(c.spelling) < language.letter_positions]
        sounding = [c for c in candidates if c.rule in language.pronunciations
                    and len(c.spelling) < language.letter_positions]
        self.nonwords = sorted(digest_order([c.spelling for c in shorter])[:nonwords])
        self.rule_of = {c.spelling: c.rule for c in candidates}
        self.pseudohomophone_pairs = self._matched_controls(
            sorted(sounding, key=lambda c: digest(c.spelling)), shorter, pseudohomophones)
        self.prime_triples = self._prime_triples(primes)

    def is_regular(self, spelling):
        """True when the word has one pronunciation and the rules give it;
        None when it has several (it is then neither regular nor irregular)."""
        pronunciations = self.language.words[spelling].pronunciations
        if len(pronunciations) != 1:
            return None
        return (spelling, pronunciations[0]) not in self.irregular

    def _sample_words(self, share):
        spellings = self.language.spellings()
        if share <= 1:
            return spellings
        return sorted(digest_order(spellings)[:len(spellings) // share])

    def _candidate_nonwords(self, velm):
        """Every onset and rime pair of the vocabulary that fits the network
        (below), is no word and has a rule pronunciation. Onsets (the empty one
        included) and rimes must each occur in at least two words, so that
        both are ordinary parts of English spellings."""
        onsets = collections.Counter()
        rimes = collections.Counter()
        for spelling in self.language.words:
            parts = onset_and_rime(spelling)
            if parts:
                onsets[parts[0]] += 1
                rimes[parts[1]] += 1
        onsets = sorted(o for o, n in onsets.items() if n >= 2)
        rimes = sorted(r for r, n in rimes.items() if n >= 2)
        # A string may fill the letter layer; its pronunciation leaves room
        # for the blank phoneme after it, which naming needs.
        max_letters = self.language.letter_positions
        max_phonemes = self.language.phoneme_positions - 1
        strings = {}
        for onset in onsets:
            for rime in rimes:
                spelling = onset + rime
                if len(spelling) <= max_letters and spelling not in self.language.words:
                    strings[spelling] = (onset, rime)
        readings = velm.rule_readings(sorted(strings))
        return [Nonword(s, strings[s][0], strings[s][1], readings[s].pronunciation,
                        readings[s].body_rule)
                for s in sorted(strings)
                if readings[s].pronunciation and len(readings[s].pronunciation) <= max_phonemes]

    @staticmethod
    def _matched_controls(sounding, plain, count):
        """Pairs (pseudohomophone, control): each control is a nonword that
        sounds like no word, with the same rime and onset length (so the
        same length) as its pseudohomophone, used once; failing that, one of
        the same length and onset. Pseudohomophones without a control are
        left out."""
        by_rime = collections.defaultdict(list)
        by_onset = collections.defaultdict(list)
        parts = {c.spelling: c for c in plain}
        for candidate in digest_order(parts):
            onset, rime = parts[candidate].onset, parts[candidate].rime
            by_rime[(rime, len(onset))].append(candidate)
            by_onset[(onset, len(candidate))].append(candidate)
        used = set()
        pairs = []
        for item in sounding:
            if len(pairs) == count:
                break
            pools = (by_rime[(item.rime, len(item.onset))], by_onset[(item.onset, len(item.spelling))])
            control = next((c for pool in pools for c in pool if c not in used), None)
            if control:
                used.add(control)
                pairs.append((item.spelling, control))
        return sorted(pairs)

    def _prime_triples(self, count):
        """Triples (word, related unit, unrelated unit) for words of the
        sample with one semantic unit. The related unit sends a positive
        lateral link to the word's unit and belongs to a spelling that is not
        the word with an ending (nor the word one of its own); the
        unrelated unit is the related unit of a later triple in digest order,
        chosen so that no link joins it to the word's unit."""
        language = self.language
        related = {}
        for spelling in self.words:
            units = language.words[spelling].units
            if len(units) != 1:
                continue
            sources = [u for u in language.exciting_units(units[0])
                       if not _share_stem(u.split('-')[0], spelling)]
            if sources:
                related[spelling] = (units[0], sources[0])
        order = digest_order(related)
        triples = []
        for index, spelling in enumerate(order):
            if len(triples) == count:
                break
            unit, prime = related[spelling]
            for other in order[index + 1:] + order[:index]:
                candidate = related[other][1]
                if (not _share_stem(candidate.split('-')[0], spelling) and candidate != prime
                        and not language.are_linked(candidate, unit)):
                    triples.append((spelling, prime, candidate))
                    break
        return sorted(triples)


def _share_stem(a, b):
    """True when one spelling begins with the other (ace, aced)."""
    return a.startswith(b) or b.startswith(a)
