"""The parameters the search moves, and their starting values from a
language's default.parameters file."""

import os

from points_log import Point
from search import Dimension

# name, range, step (standard deviation), grid decimals. The steps are
# about a fifth of each default, so that a step of one parameter seldom
# loses more than a row; parameters at 0 by default get steps of the size
# of their neighbours' values. The semantic parameters are left out: the
# priming row holds at their defaults and they touch nothing else.
SPACE = [
    Dimension('FrequencyScale', 0.0, 0.2, 0.015, 4),
    Dimension('MinReadingPhonology', 0.2, 0.8, 0.04, 3),
    Dimension('LetterOrthlexExcitation', 0.0, 0.3, 0.012, 4),
    Dimension('LetterOrthlexInhibition', 0.0, 1.0, 0.08, 3),
    Dimension('OrthlexPhonlexExcitation', 0.0, 0.5, 0.03, 3),
    Dimension('OrthlexLetterExcitation', 0.0, 0.6, 0.05, 3),
    Dimension('OrthlexLetterInhibition', 0.0, 0.5, 0.05, 3),
    Dimension('OrthlexLateralInhibition', 0.0, 0.3, 0.012, 4),
    Dimension('PhonlexPhonemeExcitation', 0.0, 0.4, 0.02, 3),
    Dimension('PhonlexOrthlexExcitation', 0.0, 0.5, 0.03, 3),
    Dimension('PhonlexLateralInhibition', 0.0, 0.3, 0.012, 4),
    Dimension('PhonemePhonlexExcitation', 0.0, 0.2, 0.008, 4),
    Dimension('PhonemePhonlexInhibition', 0.0, 0.6, 0.03, 3),
    Dimension('PhonemeLateralInhibition', 0.0, 0.6, 0.03, 3),
    Dimension('GPCPhonemeExcitation', 0.0, 0.2, 0.008, 4),
    Dimension('GPCRimePhonemeExcitation', 0.0, 0.2, 0.008, 4),
    Dimension('GPCCriticalPhonology', 0.0, 0.3, 0.01, 3),
    Dimension('GPCOnset', 0.0, 60.0, 3.0, 0),
]


class DefaultsError(Exception):
    """A default.parameters file that lacks a searched parameter."""


def language_defaults(language_directory, space=SPACE):
    """The point of the language's default values of the parameters of
    `space`, in its order."""
    path = os.path.join(language_directory, 'default.parameters')
    values = {}
    with open(path, encoding='ascii') as stream:
        for line in stream:
            fields = line.split()
            if len(fields) == 2 and not fields[0].startswith('#'):
                values[fields[0].lower()] = float(fields[1].rstrip('*'))
    missing = [d.name for d in space if d.name.lower() not in values]
    if missing:
        raise DefaultsError('%s gives no value for %s' % (path, ', '.join(missing)))
    return Point((d.name, values[d.name.lower()]) for d in space)
