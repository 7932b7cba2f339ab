"""The two lesion rows: the words read with LetterOrthlexExcitation halved
(errors on irregular words should be regularisations, falling with
frequency, with regular words read right, as in surface dyslexia), and the
words and nonwords read with GPCPhonemeExcitation at a quarter (nonwords
read as words, with words read right, as in phonological dyslexia)."""

from figures import Row, group, latencies, named_correct

LEXICAL_LESION = ('LetterOrthlexExcitation', 0.5)
RULE_LESION = ('GPCPhonemeExcitation', 0.25)
REGULAR_ACCURACY = 0.98     # words read right under a lesion, as row 1 asks
MIN_ERRORS = 10             # errors on irregular words that make a pattern
LEXICALISED_SHARE = 0.10    # nonwords read as words under the rule lesion


def lesioned(changes, values, lesion):
    """The -P changes with the lesioned parameter at its share of its value
    in force (`values`, velm.Velm.parameter_values)."""
    name, share = lesion
    return [(n, v) for n, v in changes if n.lower() != name.lower()] + [
        (name, '%.9g' % (values[name] * share))]


def lexical_lesion_row(number, stimuli, rule_reading, results):
    """`results` are the words' results under the lexical lesion;
    `rule_reading` maps a word to its rule pronunciation. Holds when more
    than half of at least MIN_ERRORS errors on irregular words are
    regularisations, the least frequent quarter of the irregular words errs
    more often than the most frequent, and regular words are read right."""
    by_word = {r.stimulus: r for r in results}
    words = stimuli.language.words
    irregular = sorted((s for s in stimuli.words if stimuli.is_regular(s) is False),
                       key=lambda s: (words[s].frequency, s))
    regular = [s for s in stimuli.words if stimuli.is_regular(s)]
    errors = [s for s in irregular if not named_correct(by_word[s])]
    regularised = sum(1 for s in errors if by_word[s].named and by_word[s].output == rule_reading[s])
    size = len(irregular) // 4
    quarters = [irregular[i * size:(i + 1) * size] if i < 3 else irregular[3 * size:]
                for i in range(4)]
    rates = [_error_rate(q, by_word) for q in quarters]
    regular_share = 1 - _error_rate(regular, by_word)
    share = regularised / len(errors) if errors else 0.0
    holds = (len(errors) >= MIN_ERRORS and share > 0.5 and rates[0] > rates[3]
             and regular_share >= REGULAR_ACCURACY)
    figure = ('%s x %g: %d of %d errors on irregular words regularisations; irregular errors '
              'by frequency quarter (low to high) %s; regular words %.1f%% right; needs > 50%% '
              'of >= %d errors, lowest quarter > highest, regular >= %.0f%%' % (
                  LEXICAL_LESION[0], LEXICAL_LESION[1], regularised, len(errors),
                  ' / '.join('%.1f%%' % (100 * r) for r in rates), 100 * regular_share,
                  MIN_ERRORS, 100 * REGULAR_ACCURACY))
    groups = [group('irr Q%d' % (i + 1), latencies(by_word[s] for s in q))
              for i, q in enumerate(quarters)]
    groups.append(group('regular', latencies(by_word[s] for s in regular)))
    return Row(number, 'Lesion: lexical (surface)', figure, groups, holds, share)


def rule_lesion_row(number, language, word_results, nonword_results):
    """Results of the words and nonwords under the rule lesion. Holds when
    at least LEXICALISED_SHARE of the nonwords are named with a word's
    pronunciation, those are more than half of the nonword errors, and the
    words are read right."""
    errors = [r for r in nonword_results if not named_correct(r)]
    lexicalised = sum(1 for r in errors if r.named and r.output in language.pronunciations)
    word_share = 1 - _error_rate([r.stimulus for r in word_results],
                                 {r.stimulus: r for r in word_results})
    share = lexicalised / len(nonword_results) if nonword_results else 0.0
    holds = (share >= LEXICALISED_SHARE and lexicalised > len(errors) / 2
             and word_share >= REGULAR_ACCURACY)
    figure = ('%s x %g: %d of %d nonwords read as words (of %d errors); words %.1f%% right; '
              'needs >= %.0f%% read as words, most errors, words >= %.0f%%' % (
                  RULE_LESION[0], RULE_LESION[1], lexicalised, len(nonword_results),
                  len(errors), 100 * word_share, 100 * LEXICALISED_SHARE,
                  100 * REGULAR_ACCURACY))
    groups = [group('words', latencies(word_results)), group('nonwords', latencies(nonword_results))]
    return Row(number, 'Lesion: rule route (phonological)', figure, groups, holds, share)


def _error_rate(spellings, by_word):
    spellings = list(spellings)
    wrong = sum(1 for s in spellings if not named_correct(by_word[s]))
    return wrong / len(spellings) if spellings else 0.0
