"""The parts of a language directory that the benchmark's stimulus lists
are built from: the vocabulary (spellings, pronunciations, frequencies,
semantic units) and the lateral links of the semantics file."""

import collections
import os


Word = collections.namedtuple('Word', 'spelling pronunciations frequency units')
# spelling: the orthographic entry; pronunciations: the distinct
# pronunciations of its "O" lines, in file order; frequency: the summed
# written frequency of those lines; units: the semantic unit names
# (spelling-pronunciation) of its "S" lines.


class Language:
    """One language directory, read once."""

    def __init__(self, directory):
        self.directory = directory
        self.words = {}                 # spelling -> Word, for "O" lines
        self.pronunciations = set()     # every pronunciation of a "P" line
        self.units = set()              # every semantic unit name
        self.links = collections.defaultdict(dict)     # from unit -> {to unit: strength}
        self.incoming = collections.defaultdict(dict)  # to unit -> {from unit: strength}
        properties = self._read_properties(os.path.join(directory, 'properties'))
        self.letter_positions = int(properties['defaultnumorthanalysisunits'])
        self.phoneme_positions = int(properties['defaultnumphonemeunits'])
        self._read_vocabulary(os.path.join(directory, 'vocabulary'))
        self._read_semantics(os.path.join(directory, 'semantics'))

    def spellings(self):
        """The distinct spellings of the orthographic lexicon, sorted."""
        return sorted(self.words)

    def exciting_units(self, unit):
        """The units that send a positive lateral link to `unit`, sorted."""
        return sorted(f for f, w in self.incoming.get(unit, {}).items() if w > 0)

    def are_linked(self, a, b):
        """True when a lateral link joins the two units in either direction."""
        return b in self.links.get(a, {}) or a in self.links.get(b, {})

    @staticmethod
    def _read_properties(path):
        properties = {}
        with open(path, encoding='ascii') as stream:
            for line in stream:
                key, equals, value = line.strip().partition('=')
                if equals and not key.startswith('#'):
                    properties[key.strip().lower()] = value.strip()
        return properties

    def _read_vocabulary(self, path):
        pronunciations = collections.defaultdict(list)
        frequency = collections.defaultdict(float)
        units = collections.defaultdict(list)
        for fields in _data_lines(path):
            spelling, pronunciation, flags, written = fields[0], fields[1], fields[2], fields[3]
            if 'O' in flags:
                frequency[spelling] += float(written)
                if pronunciation not in pronunciations[spelling]:
                    pronunciations[spelling].append(pronunciation)
            if 'P' in flags:
                self.pronunciations.add(pronunciation)
            if 'S' in flags:
                name = spelling + '-' + pronunciation
                units[spelling].append(name)
                self.units.add(name)
        for spelling in pronunciations:
            self.words[spelling] = Word(spelling, tuple(pronunciations[spelling]),
                                        frequency[spelling], tuple(units[spelling]))

    def _read_semantics(self, path):
        for fields in _data_lines(path):
            source, target, strength = fields[0], fields[1], float(fields[2])
            source, target = self._unit_name(source), self._unit_name(target)
            self.links[source][target] = strength
            self.incoming[target][source] = strength

    def _unit_name(self, name):
        """The full unit name for a name of the semantics file, which may
        give a unit by its spelling alone when the spelling has one unit."""
        if name in self.units:
            return name
        matches = self.words[name].units if name in self.words else ()
        if len(matches) != 1:
            raise ValueError('%s: semantic unit %s is not in the vocabulary'
                             % (self.directory, name))
        return matches[0]


def _data_lines(path):
    """The fields of every line that is neither blank nor a "#" comment."""
    with open(path, encoding='ascii') as stream:
        for line in stream:
            fields = line.replace(':', ' ').replace(',', ' ').split()
            if fields and not fields[0].startswith('#'):
                yield fields
