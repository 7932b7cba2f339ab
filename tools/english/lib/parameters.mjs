// The default parameter values, in the order of the parameter table. The
// lexical and rule-route values follow published settings of dual-route
// interactive-activation models, with FrequencyScale raised from 0.05 to
// 0.07 so that the most frequent quarter of the words is named at least 10%
// faster than the least frequent quarter. The semantic values let the
// meanings of a word become active while it is read and let an external
// semantic target speed the naming of related words, without costing
// naming accuracy. The 18 parameters of the rule route, the lexicons and
// their links (FrequencyScale to GPCOnset, those tools/fit/space.py names)
// then took the values of the parameter search's best point (point 109 of
// tools/fit/runs/english-2026-12-20.log), which holds 12 of the 17 rows of
// the reading benchmark against 10. `make behaviour` prints the table these
// values give.
export const DEFAULT_PARAMETERS = [
  ['ActivationRate', '0.2'],
  ['FrequencyScale', '0.0842'],
  ['ImageabilityScale', '0.0'],
  ['MinReadingPhonology', '0.384'],
  ['FeatureLetterExcitation', '0.005'],
  ['FeatureLetterInhibition', '0.15'],
  ['LetterOrthlexExcitation', '0.0717'],
  ['LetterOrthlexInhibition', '0.422'],
  ['LetterLateralInhibition', '0.0'],
  ['LetterNoise', '0.0'],
  ['LetterDecayTrigger', '0.0'],
  ['LetterDecay', '0.0'],
  ['LetterThreshold', '0.0'],
  ['OrthlexPhonlexExcitation', '0.221'],
  ['OrthlexPhonlexInhibition', '0.0'],
  ['OrthlexLetterExcitation', '0.276'],
  ['OrthlexLetterInhibition', '0.053'],
  ['OrthlexSemanticsExcitation', '0.05'],
  ['OrthlexSemanticsInhibition', '0.0'],
  ['OrthlexLateralInhibition', '0.0937'],
  ['OrthlexNoise', '0.0'],
  ['OrthlexDecayTrigger', '0.0'],
  ['OrthlexDecay', '0.0'],
  ['OrthlexThreshold', '0.0'],
  ['PhonlexPhonemeExcitation', '0.197'],
  ['PhonlexPhonemeInhibition', '0.0'],
  ['PhonlexOrthlexExcitation', '0.285'],
  ['PhonlexOrthlexInhibition', '0.0'],
  ['PhonlexSemanticsExcitation', '0.05'],
  ['PhonlexSemanticsInhibition', '0.0'],
  ['PhonlexLateralInhibition', '0.09'],
  ['PhonlexNoise', '0.0'],
  ['PhonlexDecayTrigger', '0.0'],
  ['PhonlexDecay', '0.0'],
  ['PhonlexThreshold', '0.0'],
  ['PhonemePhonlexExcitation', '0.0394'],
  ['PhonemePhonlexInhibition', '0.166'],
  ['PhonemeLateralInhibition', '0.148'],
  ['PhonemeNoise', '0.0'],
  ['PhonemeDecayTrigger', '0.0'],
  ['PhonemeDecay', '0.0'],
  ['PhonemeThreshold', '0.0'],
  ['GPCPhonemeExcitation', '0.0519'],
  ['GPCRimePhonemeExcitation', '0.0541'],
  ['GPCInputThreshold', '0.0'],
  ['GPCOutputThreshold', '0.0'],
  ['GPCCriticalPhonology', '0.057'],
  ['GPCOnset', '27'],
  ['GPCOnsetThreshold', '0.0'],
  ['GPCNoise', '0.0'],
  ['GPCEarlyOnsetProbability', '0.0'],
  ['GPCEarlyLetterProbability', '0.0'],
  ['SemanticsOrthlexExcitation', '0.05'],
  ['SemanticsOrthlexInhibition', '0.0'],
  ['SemanticsPhonlexExcitation', '0.05'],
  ['SemanticsPhonlexInhibition', '0.0'],
  ['SemanticsLateralInhibition', '0.05'],
  ['SemanticsExternalOnset', '0'],
  ['SemanticsExternalExcitation', '0.1'],
  ['SemanticsNoise', '0.0'],
  ['SemanticsDecayTrigger', '0.0'],
  ['SemanticsDecay', '0.0'],
  ['SemanticsThreshold', '0.0'],
];
