// The Language constructor: properties, letters, phonemes, default.parameters
// and adaptations, their faults and their results.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "common/error.h"
#include "language/language.h"
#include "tests/support/language_copy.h"

namespace velm {
namespace {

using testing::LanguageCopy;

// Returns a fixed text when nothing is thrown, so a fault that goes undetected shows up as a
// mismatch in the caller's comparison. Exceptions of types other than Error pass through to the
// test framework.
std::string constructionError(const LanguageCopy& copy) {
  try {
    Language language(copy.path());
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// string is not expanded again. The searched string must not be empty, or the loop would never
// end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct FileFault {
  // The file of the copied language that is overwritten; the others stay valid, so the expected
  // message can only come from this one.
  const char* file;
  const char* contents;
  const char* message;  // "@" stands for the language directory
};

class LanguageFileFaultTest : public ::testing::TestWithParam<FileFault> {};

TEST_P(LanguageFileFaultTest, RaisesItsMessage) {
  const FileFault& fault = GetParam();
  // Every case gets its own copy, because the directory name is part of some messages and the file
  // is changed in place.
  LanguageCopy copy;
  copy.write(fault.file, fault.contents);
  EXPECT_EQ(constructionError(copy), replaceAll(fault.message, "@", copy.path()));
}

constexpr FileFault kFileFaults[] = {
    {"properties", "name\n", "Malformed line in language properties file: name"},
    {"properties", "a=b=c\n", "Malformed line in language properties file: a=b=c"},
    {"properties", "=value\n", "Malformed line in language properties file: =value"},
    {"letters", "a V L\n", "Missing visual feature data in language letters file line: a V L"},
    {"letters", "a V L 1 0\nb C L 1\n",
     "Incorrect number of fields in language letters file line: b C L 1"},
    {"letters", "a V L 1\nb C L 1 0\n",
     "Incorrect number of fields in language letters file line: b C L 1 0"},
    {"letters", "ab V L 1\n", "Invalid letter in language letters file line: ab V L 1"},
    {"letters", "! V L 1\n", "Don't use '!' as a letter. You'll confuse the batch file parser"},
    {"letters", "* V L 1\n", "Don't use '*' as a letter. It's reserved for future use"},
    {"letters", "+ V L 1\n", "Don't use '+' as a letter. It's the blank indicator"},
    {"letters", "- V L 1\n",
     "Don't use '-' as a letter. It has a special meaning in the semantics file"},
    {"letters", ". V L 1\n",
     "Don't use '.' as a letter. It has a special meaning in the GPC rules file"},
    {"letters", "[ V L 1\n",
     "Don't use '[' as a letter. It has a special meaning in the GPC rules file"},
    {"letters", "\\ V L 1\n",
     "Don't use '\\' as a letter. It has a special meaning in the GPC rules file"},
    {"letters", "] V L 1\n",
     "Don't use ']' as a letter. It has a special meaning in the GPC rules file"},
    {"letters", "~ V L 1\n",
     "Don't use '~' as a letter. It has a special meaning in the GPC rules file"},
    {"letters", "a VC L 1\n",
     "Invalid vowel/consonant flag in language letters file line: a VC L 1"},
    {"letters", "a v L 1\n", "Invalid vowel/consonant flag in language letters file line: a v L 1"},
    {"letters", "a V X 1\n",
     "Invalid letter inclusion flags in language letters file line: a V X 1"},
    {"letters", "# nothing but a comment\n", "Missing data in language letters file '@/letters'"},
    {"letters", "a V L 1\n\n# b next\nb C L 0\na C L 0\n",
     "Duplicate letter 'a' in language letters file '@/letters', line 5 (first given on line 1)"},
    {"phonemes", "a\n", "Incorrect number of fields in language phonemes '@/phonemes': a"},
    {"phonemes", "+ C\nb\n", "Incorrect number of fields in language phonemes '@/phonemes': b"},
    {"phonemes", "a V C\n", "Incorrect number of fields in language phonemes '@/phonemes': a V C"},
    {"phonemes", "", "Error: Missing data in phonemes file"},
    {"phonemes", "p C\nq C\npx V\n",
     "Duplicate phoneme 'p' in language phonemes file '@/phonemes', line 3 (first given on line 1)"},
    {"phonemes", "+ C\n", "Don't use '+' as a phoneme. It's the blank indicator"},
    {"phonemes", "* C\n", "Don't use '*' as a phoneme. It's the 'no phoneme' indicator for GPC rules"},
    {"phonemes", "! C\n", "Don't use '!' as a phoneme. You may confuse the batch file parser"},
    {"phonemes", "- C\n",
     "Don't use '-' as a phoneme. It has a special meaning in the semantics file"},
    {"phonemes", "a V\n[ C\n",
     "Don't use '[' as a phoneme. It has a special meaning in the GPC rules file"},
    {"phonemes", "] C\n",
     "Don't use ']' as a phoneme. It has a special meaning in the GPC rules file"},
    {"phonemes", "~ C\n",
     "Don't use '~' as a phoneme. It has a special meaning in the GPC rules file"},
    {"phonemes", "\\ C\n",
     "Don't use '\\' as a phoneme. It has a special meaning in the GPC rules file"},
    {"phonemes", ".x C\n",
     "Don't use '.' as a phoneme. It has a special meaning in the GPC rules file"},
    {"default.parameters", "ActivationRate=0.2\n",
     "Incorrect number of fields in language default.parameters file at line: ActivationRate=0.2"},
    {"default.parameters", "ActivationRate 0.2 0.3\n",
     "Incorrect number of fields in language default.parameters file at line: "
     "ActivationRate 0.2 0.3"},
    {"default.parameters", "Bogus 0.2x\n",
     "Invalid parameter name in language default.parameters file at line: Bogus 0.2x"},
    {"default.parameters", "ActivationRate 0.45x\n",
     "Error parsing value field in language default.parameters file at line: ActivationRate 0.45x"},
    {"default.parameters", "ActivationRate 0x10\n",
     "Error parsing value field in language default.parameters file at line: ActivationRate 0x10"},
    {"default.parameters", "# rates\nActivationRate -0.2\n",
     "language default.parameters file '@/default.parameters', line 2: the value for "
     "ActivationRate cannot be less than zero"},
    {"default.parameters", "ActivationRate 5\n",
     "language default.parameters file '@/default.parameters', line 1: the value for "
     "ActivationRate cannot exceed 1.0"},
    {"default.parameters", "GPCOnset 2.5\n",
     "language default.parameters file '@/default.parameters', line 1: the value for GPCOnset "
     "must be an integer"},
    {"default.parameters", "ActivationRate 0.2\nactivationrate 0.2\nACTIVATIONRATE 0.3\n",
     "Multiple default values specified for activationrate in language default.parameters file"},
    {"adaptations", "ae\n", "Incorrect number of fields for language adaptation: ae"},
    {"adaptations", "a b c\n", "Incorrect number of fields for language adaptation: a b c"},
};

// Among the default.parameters cases, the name is checked before the value, so "Bogus 0.2x" is
// reported for its name. Values must be plain decimal numbers, which rules out "0x10". Names are
// compared without regard to case, and a repeat is a fault only when the value differs: the second
// 0.2 passes and the 0.3 does not.
INSTANTIATE_TEST_SUITE_P(OneLineFiles, LanguageFileFaultTest, ::testing::ValuesIn(kFileFaults));

struct MissingFile {
  const char* file;
  const char* message;
};

class LanguageMissingFileTest : public ::testing::TestWithParam<MissingFile> {};

TEST_P(LanguageMissingFileTest, NamesThePathAndTheSystemError) {
  LanguageCopy copy;
  // Removes one file from an otherwise complete copy, so the constructor fails when it reaches
  // that file.
  copy.remove(GetParam().file);
  EXPECT_EQ(constructionError(copy), replaceAll(GetParam().message, "@", copy.path()));
}

// The adaptations file is not among these because a language may lack it. The expected messages
// end in the system's own error text, so they depend on its wording.
INSTANTIATE_TEST_SUITE_P(
    RequiredFiles, LanguageMissingFileTest,
    ::testing::Values(
        MissingFile{"properties",
                    "Cannot read language properties file '@/properties': No such file or directory"},
        MissingFile{"default.parameters",
                    "Cannot read language default.parameters file '@/default.parameters': No such "
                    "file or directory"},
        MissingFile{"letters",
                    "Cannot read language letters file '@/letters': No such file or directory"},
        MissingFile{"phonemes", "Cannot open @/phonemes: No such file or directory"}));

TEST(LanguageTest, TinyLanguageAlphabets) {
  Language language(testing::tinyLanguageDirectory());
  EXPECT_EQ(language.letters(), "+abcestx");
  // The blank '+' is counted in both numbers and has index 0. Of the 8 letters, 7 belong to the
  // letter layer; layer letters come first, so the one outside it is the last, 'x'.
  EXPECT_EQ(language.letterCount(), 8);
  EXPECT_EQ(language.layerLetterCount(), 7);
  EXPECT_EQ(language.featureCount(), 4);
  EXPECT_EQ(language.phonemes(), "+aEibkstz");
  // The eight phonemes of the file plus the blank at index 0.
  EXPECT_EQ(language.phonemeCount(), 9);
  // The vowel strings keep the order of the alphabet and leave out the blank.
  EXPECT_EQ(language.vowelLetters(), "ae");
  EXPECT_EQ(language.vowelPhonemes(), "aEi");
  EXPECT_EQ(language.defaultOrthographicAnalysisUnits(), 6);
  EXPECT_EQ(language.defaultPhonemeUnits(), 6);
  EXPECT_FALSE(language.allowDeletingGPCOutputRules());
  EXPECT_EQ(language.property("name"), "Tiny");
  EXPECT_EQ(language.directory(), testing::tinyLanguageDirectory());
  // e is 1 0 1 1; the blank has no features.
  EXPECT_EQ(language.featureValue(language.letterIndex('e'), 0), 1);
  EXPECT_EQ(language.featureValue(language.letterIndex('e'), 1), 0);
  EXPECT_EQ(language.featureValue(language.letterIndex('e'), 3), 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(language.featureValue(0, k), 0);
  EXPECT_FLOAT_EQ(language.defaultParameterValue("ActivationRate"), 0.2f);
  EXPECT_EQ(language.semanticUnitCount(), 0);  // until the lexicons are loaded
}

TEST(LanguageTest, LayerLettersComeFirstThenTheOthersInFileOrder) {
  LanguageCopy copy;
  // The '-' in place of 'L' keeps 'b' out of the layer, so it moves behind 'c' although it comes
  // first in the file.
  copy.write("letters", "a V L 1 0\nb C - 0 1\nc C L 1 1\n");
  Language language(copy.path());
  EXPECT_EQ(language.letters(), "+acb");
  // The blank, 'a' and 'c'; the blank counts as a layer letter.
  EXPECT_EQ(language.layerLetterCount(), 3);
  EXPECT_EQ(language.letterCount(), 4);
  // Features must move with their letter when the order changes: index 2 holds the values of 'c'
  // (1 1) and index 3 those of 'b' (0 1), not the values found in file order.
  EXPECT_EQ(language.featureValue(2, 0), 1);  // c
  EXPECT_EQ(language.featureValue(3, 0), 0);  // b
  EXPECT_EQ(language.featureValue(3, 1), 1);
  EXPECT_TRUE(language.isVowelLetter('a'));
  EXPECT_FALSE(language.isVowelLetter('b'));
  EXPECT_FALSE(language.isVowelLetter('+'));
  EXPECT_EQ(language.letterIndex('b'), 3);
  // An unknown letter gives -1, so callers must test the result before using it as an index.
  EXPECT_EQ(language.letterIndex('z'), -1);
}


TEST(LanguageTest, PhonemeLinesHaveNoCommentsAndUseTheFirstCharacter) {
  LanguageCopy copy;
  // '#' opens a phoneme here, not a comment. "ab" stands for 'a' alone, and the flag 'X' is
  // accepted but does not make 'c' a vowel.
  copy.write("phonemes", "#x C\nab V\nc X\n");
  Language language(copy.path());
  EXPECT_EQ(language.phonemes(), "+#ac");
  EXPECT_EQ(language.vowelPhonemes(), "a");
  EXPECT_FALSE(language.isVowelPhoneme('+'));
}

TEST(LanguageTest, PropertyKeysAndSettings) {
  LanguageCopy copy;
  // Keys are compared without regard to case and the first value given for a key stays, so "Yes"
  // wins over the later "no". Numbers are read as far as their leading digits go.
  copy.write("properties",
             "id=TinyId\nversion = 2\nVersion=3\nversion=4\nAllowDeletingGPCOutputRules=Yes\n"
             "allowdeletinggpcoutputrules=no\nDEFAULTNUMORTHANALYSISUNITS=5x\n"
             "defaultnumphonemeunits=abc\n");
  Language language(copy.path());
  EXPECT_EQ(language.property("name"), "TinyId");  // falls back to id
  EXPECT_EQ(language.property("VERSION"), "3");    // first value of the key "version" stays
  EXPECT_EQ(language.property("version "), " 2");  // blanks belong to the key and value
  EXPECT_EQ(language.property("creator"), "Unknown");
  EXPECT_TRUE(language.allowDeletingGPCOutputRules());
  // "5x" is read as 5.
  EXPECT_EQ(language.defaultOrthographicAnalysisUnits(), 5);
  // "abc" has no leading digits and gives 0, without an error and without falling back to a
  // default.
  EXPECT_EQ(language.defaultPhonemeUnits(), 0);
}

TEST(LanguageTest, NameWithBlanksAroundTheEqualsSignIsNotFound) {
  LanguageCopy copy;
  // The blank belongs to the key, which is therefore "name ". There is no "id" to fall back to
  // either, so the name becomes "Unknown".
  copy.write("properties", "name = Tiny\n");
  Language language(copy.path());
  EXPECT_EQ(language.property("name"), "Unknown");
}

TEST(LanguageTest, DefaultParameterValues) {
  LanguageCopy copy;
  // Repeating a parameter with an equal value is allowed. A '*' directly after a number does not
  // change the value, and a '*' alone gives 0.
  copy.write("default.parameters",
             "ActivationRate 0.2\nactivationrate 0.2\nLetterNoise 0.45*\nOrthlexNoise *\n"
             "ImagScale 0.3\n");
  ::testing::internal::CaptureStderr();
  // The warning is written while the object is being constructed, so this has to stand between
  // starting the capture and fetching the text.
  Language language(copy.path());
  // The parameters it leaves unset are listed, once.
  std::string warning = ::testing::internal::GetCapturedStderr();
  // rfind with position 0 can match only at the very start, which makes this a test of the prefix;
  // the names later in the list are not compared.
  EXPECT_EQ(warning.rfind("velm: warning: the language's default.parameters file '" + copy.path() +
                              "/default.parameters' sets no value for 60 parameters, which start "
                              "at 0: FrequencyScale, ImageabilityScale, MinReadingPhonology, ",
                          0),
            0u)
      << warning;
  // A parameter that the file does set must not be listed.
  EXPECT_EQ(warning.find("ActivationRate"), std::string::npos);
  // One newline means that the whole list is on a single line.
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1);
  EXPECT_FLOAT_EQ(language.defaultParameterValue("ACTIVATIONRATE"), 0.2f);
  EXPECT_FLOAT_EQ(language.defaultParameterValue("LetterNoise"), 0.45f);
  EXPECT_EQ(language.defaultParameterValue("OrthlexNoise"), 0.0f);
  EXPECT_EQ(language.defaultParameterValue("PhonemeNoise"), 0.0f);  // not given
  // Stored under the alias as written, so the table's name does not find it.
  EXPECT_FLOAT_EQ(language.defaultParameterValue("ImagScale"), 0.3f);
  EXPECT_EQ(language.defaultParameterValue("ImageabilityScale"), 0.0f);
  try {
    // An unknown name is an error, unlike a known parameter without a value, which gives 0.
    language.defaultParameterValue("BogusName");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "BogusName: no such parameter");
  }
}

TEST(LanguageTest, ReadersRefuseASecondCall) {
  // The constructor has already read both files, so even a first explicit call counts as the
  // second and is refused, whatever directory it names.
  Language language(testing::tinyLanguageDirectory());
  try {
    language.readLettersFile(testing::tinyLanguageDirectory());
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Language::readLettersFile() called multiple times");
  }
  try {
    language.readDefaultParameterValues(testing::tinyLanguageDirectory());
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Language::readDefaultParameterValues() called multiple times");
  }
}

struct AdaptCase {
  // The complete contents of the adaptations file, one source and target per line.
  const char* adaptations;
  // The raw word, before any change of case.
  const char* input;
  const char* expected;
};

class AdaptTest : public ::testing::TestWithParam<AdaptCase> {};

TEST_P(AdaptTest, RewritesTheInput) {
  LanguageCopy copy;
  copy.write("adaptations", GetParam().adaptations);
  Language language(copy.path());
  EXPECT_EQ(language.adapt(GetParam().input), GetParam().expected);
}

// At each position the adaptations are tried in file order, and the case is changed only where
// none fits. With "ae x" first, "aet" becomes "xt"; with "a b" first, 'a' is replaced at once and
// the 'e' is left over, giving "bet". Near the end of the word a source must still fit: "tab"
// cannot match the final "ta" of "cata". "Back" shows both steps, with 'B' lowered and "ck"
// shortened to 'c'.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptTest,
    ::testing::Values(AdaptCase{"", "CAT", "cat"},         // other case when that is a letter
                      AdaptCase{"", "c4t", "c4t"},         // a digit passes unchanged
                      AdaptCase{"", "cQt", "cQt"},         // no letter in either case
                      AdaptCase{"ae x\na b\n", "aet", "xt"},  // first match in file order wins
                      AdaptCase{"a b\nae x\n", "aet", "bet"},
                      AdaptCase{"tab x\n", "cata", "cata"},  // source longer than the rest
                      AdaptCase{"ck c\n", "Back", "bac"},   // adaptation, then case
                      AdaptCase{"Q ab\n", "Qt", "at"}));    // only the first target character

// This can share the name AdaptTest with the cases above because those are registered under the
// prefix "Cases/".
TEST(AdaptTest, EmptyAndMissingAdaptationsFilesBehaveAlike) {
  LanguageCopy empty;
  empty.write("adaptations", "");
  LanguageCopy missing;
  missing.remove("adaptations");
  Language a(empty.path());
  Language b(missing.path());
  // Without adaptations the "CK" is not joined. 'C' becomes 'c', but 'K' stays as it is because
  // the language has no such letter in either case.
  EXPECT_EQ(a.adapt("BACK"), "bacK");
  EXPECT_EQ(b.adapt("BACK"), "bacK");
}

TEST(AdaptTest, NormaliseLetter) {
  LanguageCopy copy;
  // The alphabet has 'B' in upper case only, so the result shows that the language decides the
  // case: 'b' is raised to 'B' just as 'A' is lowered to 'a'. A character that is no letter in
  // either case, such as 'q' or '3', comes back unchanged.
  copy.write("letters", "a V L 1\nB C L 0\n");
  Language language(copy.path());
  EXPECT_EQ(language.normaliseLetter('a'), 'a');
  EXPECT_EQ(language.normaliseLetter('A'), 'a');
  EXPECT_EQ(language.normaliseLetter('b'), 'B');
  EXPECT_EQ(language.normaliseLetter('q'), 'q');
  EXPECT_EQ(language.normaliseLetter('3'), '3');
}

}  // namespace
}  // namespace velm
