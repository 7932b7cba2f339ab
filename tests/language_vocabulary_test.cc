// Language::loadLexicons and the semantics file: what the tiny language's
// vocabulary puts into both lexicons and the semantic units, and every fault.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/error.h"
#include "language/language.h"
#include "network/lexicon_entries.h"
#include "tests/support/language_copy.h"

namespace velm {
namespace {

using testing::LanguageCopy;

// Loads a whole language directory, either the shared tiny one or a LanguageCopy whose files a
// test rewrites, and checks the lexicons, semantic units and links that come out, or the message
// of the error raised. load() constructs the Language and then calls loadLexicons, keeping the
// results together here; loadError() takes the same path but keeps only the message. spellings()
// and linkedSpellings() flatten entries into one string, so a single comparison covers content,
// count and order. The semantic units refer to lexicon entries by index, which is why the tests
// look up both sides in one loaded result.
struct Loaded {
  std::unique_ptr<Language> language;
  std::unique_ptr<LexiconEntries> orthographic;
  std::unique_ptr<LexiconEntries> phonological;
  unsigned skipped = 0;
};

// `letters` and `phonemes` are the numbers of positions in the two layers, which decide what words
// are too long. With the default six, a word of eight letters is skipped and counted in `skipped`.
Loaded load(const std::string& directory, bool separate = false, int letters = 6,
            int phonemes = 6) {
  Loaded result;
  result.language = std::make_unique<Language>(directory);
  result.skipped = result.language->loadLexicons(result.orthographic, result.phonological,
                                                 separate, letters, phonemes);
  return result;
}

// A load that succeeds gives "(no error)", which equals none of the expected messages, so a
// missing error shows up as a failed comparison. The load always combines homophones.
std::string loadError(const LanguageCopy& copy, int letters = 6, int phonemes = 6) {
  try {
    load(copy.path(), false, letters, phonemes);
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// Goes by entry index, so the result shows the order of the lexicon as well as its content.
std::string spellings(const LexiconEntries& lexicon) {
  std::string all;
  for (int i = 0; i < lexicon.count(); ++i) all += (i ? " " : "") + lexicon.spelling(i);
  return all;
}

// The spellings of the entries linked to entry `i`.
std::string linkedSpellings(const LexiconEntries& lexicon, int i, const LexiconEntries& other) {
  std::string all;
  for (int j : lexicon.links(i)) all += (all.empty() ? "" : " ") + other.spelling(j);
  return all;
}

// The expected log scale: the maximum gives 0, a frequency of 0 gives -1, and the rest lie
// between. For example, 8 against 40 is log10(9) / log10(41) - 1, about -0.41. The maximum must be
// above 0, or the divisor log10(1) is 0.
float scaled(double f, double maximum) {
  return static_cast<float>(std::log10(f + 1.0) / std::log10(maximum + 1.0) - 1.0);
}

TEST(VocabularyTest, OrthographicLexiconInByteOrderOfSpellings) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  EXPECT_EQ(spellings(*tiny.orthographic),
            "abs bass bat beast cab cat east eat sea see tab tax");
  // These follow the layer sizes, not the words kept, the longest of which has five letters. Six
  // letters and a closing blank make 7, while the phonological 6 already includes the blank.
  EXPECT_EQ(tiny.orthographic->maxLength(), 7);
  EXPECT_EQ(tiny.phonological->maxLength(), 6);
  EXPECT_EQ(tiny.skipped, 1u);  // assesses: eight letters on six positions
}

TEST(VocabularyTest, CombinedHomophonesShareOnePhonologicalEntry) {
  Loaded tiny = load(testing::tinyLanguageDirectory(), false);
  const LexiconEntries& orth = *tiny.orthographic;
  const LexiconEntries& phon = *tiny.phonological;
  // Byte order puts capitals before small letters, so bEs precedes bas.
  EXPECT_EQ(spellings(phon), "abz bEs bas bat bist ist it kat si tab taks ti");
  int si = phon.find("si");
  EXPECT_EQ(linkedSpellings(phon, si, orth), "sea see");
  EXPECT_EQ(linkedSpellings(orth, orth.find("sea"), phon), "si");
  // Links are not sorted by entry index: bas comes first here although bEs has the lower index.
  EXPECT_EQ(linkedSpellings(orth, orth.find("bass"), phon), "bas bEs");
  EXPECT_EQ(linkedSpellings(orth, orth.find("cab"), phon), "");  // flag O only
  EXPECT_EQ(linkedSpellings(phon, phon.find("ti"), orth), "");   // flag P only
  // si sums 15 + 25 and is the most frequent spoken form.
  EXPECT_EQ(phon.frequency(si), 0.0f);
  // Measured against the 40 that si reaches by summing, not against the largest single line.
  EXPECT_FLOAT_EQ(phon.frequency(phon.find("kat")), scaled(8, 40));
}

TEST(VocabularyTest, SeparateHomophonesGetOneEntryPerWord) {
  Loaded tiny = load(testing::tinyLanguageDirectory(), true);
  const LexiconEntries& orth = *tiny.orthographic;
  // The key decides the order but is not what spelling() returns: kat stands before ist because
  // "catkat" sorts before "eastist".
  const LexiconEntries& phon = *tiny.phonological;
  // Ordered by spelling + pronunciation, holding the pronunciation.
  EXPECT_EQ(spellings(phon), "abz bEs bas bat bist kat ist it si si tab taks ti");
  // Addressed by index, since find("si") can give only one of the two equal pronunciations.
  EXPECT_EQ(linkedSpellings(phon, 8, orth), "sea");
  EXPECT_EQ(linkedSpellings(phon, 9, orth), "see");
  EXPECT_EQ(linkedSpellings(orth, orth.find("see"), phon), "si");
  EXPECT_EQ(orth.links(orth.find("see"))[0], 9);
  EXPECT_EQ(phon.find("si"), 8);  // the first of the two
  EXPECT_EQ(phon.frequency(9), 0.0f);  // see-si, 25, is now the most frequent
  // Without summing, the maximum falls from 40 to 25, so sea's 15 scales to log10(16) / log10(26)
  // - 1, about -0.15.
  EXPECT_FLOAT_EQ(phon.frequency(8), scaled(15, 25));
}

TEST(VocabularyTest, WrittenFrequenciesAreSummedAndScaled) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  const LexiconEntries& orth = *tiny.orthographic;
  EXPECT_EQ(orth.frequency(orth.find("see")), 0.0f);  // 30, the most frequent
  // The written frequencies 4 and 6 of bass's two pronunciations add up in its one orthographic
  // entry. The total of 10 equals cat's, so both scale to about -0.30.
  EXPECT_FLOAT_EQ(orth.frequency(orth.find("bass")), scaled(4 + 6, 30));
  EXPECT_FLOAT_EQ(orth.frequency(orth.find("cat")), scaled(10, 30));
  EXPECT_FLOAT_EQ(orth.frequency(orth.find("tax")), scaled(1, 30));
}

TEST(VocabularyTest, ZeroFrequencyScalesToMinusOne) {
  LanguageCopy copy;
  copy.write("vocabulary", "cat kat OP 9 4\nbat bat OP 0 0\n");
  // Emptied because the tiny language's links name words that this vocabulary lacks, and a link
  // without a matching unit ends the load with an error.
  copy.write("semantics", "");
  Loaded loaded = load(copy.path());
  // log10(0 + 1) is exactly 0, so the result is exactly -1 and can be compared without tolerance.
  // The maximum comes from cat: 9 written, 4 spoken.
  EXPECT_EQ(loaded.orthographic->frequency(loaded.orthographic->find("bat")), -1.0f);
  EXPECT_EQ(loaded.phonological->frequency(loaded.phonological->find("bat")), -1.0f);
  EXPECT_EQ(loaded.orthographic->frequency(loaded.orthographic->find("cat")), 0.0f);
}

TEST(VocabularyTest, CodesAreUnitIndicesEndingInTheBlank) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  const LexiconEntries& orth = *tiny.orthographic;
  const Language& language = *tiny.language;
  int tax = orth.find("tax");
  // find() gives -1 for an unknown spelling, which must not be used as an index below.
  ASSERT_GE(tax, 0);
  // The length counts the closing blank: three letters and one blank make 4.
  EXPECT_EQ(orth.length(tax), 4);
  EXPECT_EQ(orth.codeAt(tax, 0), language.letterIndex('t'));
  EXPECT_EQ(orth.codeAt(tax, 2), 7);  // x, beyond the layer letters
  EXPECT_EQ(orth.codeAt(tax, 3), 0);
  EXPECT_EQ(orth.codeAt(tax, 6), 0);
  // Reading far past the end of the row still gives the blank, so a caller need not check the
  // position against the length.
  EXPECT_EQ(orth.codeAt(tax, 40), 0);
  const LexiconEntries& phon = *tiny.phonological;
  int bEs = phon.find("bEs");
  EXPECT_EQ(phon.codeAt(bEs, 1), language.phonemeIndex('E'));
  // The row read directly: b, E and s fill places 0 to 2, and the blank follows.
  EXPECT_EQ(phon.codeRow(bEs)[3], 0);
}

TEST(VocabularyTest, SemanticUnitsInVocabularyOrder) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  const Language& language = *tiny.language;
  // Units are numbered as their lines come, not in the byte order of the lexicons, and named
  // spelling-pronunciation. One spelling with two pronunciations gives two units. A word can be in
  // the lexicon without a unit, as abs, cab, eat and tax are.
  const char* names[] = {"cat-kat", "bat-bat",  "tab-tab",  "sea-si",     "see-si",
                         "bass-bas", "bass-bEs", "east-ist", "beast-bist", "assesses-asEsEz"};
  ASSERT_EQ(language.semanticUnitCount(), 10);
  for (int unit = 0; unit < 10; ++unit) EXPECT_EQ(language.semanticUnitName(unit), names[unit]);

  const LexiconEntries& orth = *tiny.orthographic;
  const LexiconEntries& phon = *tiny.phonological;
  EXPECT_EQ(language.semanticOrthographicEntry(0), orth.find("cat"));
  EXPECT_EQ(language.semanticPhonologicalEntry(0), phon.find("kat"));
  EXPECT_EQ(language.semanticPhonologicalEntry(3), phon.find("si"));
  // sea and see are separate units that point to the same phonological entry, because homophones
  // are combined here. The units bass-bas and bass-bEs share an orthographic entry in the same
  // way.
  EXPECT_EQ(language.semanticPhonologicalEntry(4), phon.find("si"));
  EXPECT_EQ(language.semanticOrthographicEntry(6), orth.find("bass"));
  EXPECT_EQ(language.semanticPhonologicalEntry(6), phon.find("bEs"));
  // assesses was too long: its unit stays, with no entries.
  EXPECT_EQ(language.semanticOrthographicEntry(9), -1);
  EXPECT_EQ(language.semanticPhonologicalEntry(9), -1);
}

TEST(VocabularyTest, ImageabilityScaledAgainstTheLargestRating) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  const Language& language = *tiny.language;
  // Unlike the frequencies, ratings are scaled without adding 1: 500 against 600 gives about
  // -0.03, and 100 gives about -0.28.
  auto expected = [](double v) {
    return static_cast<float>(std::log10(v) / std::log10(600.0) - 1.0);
  };
  EXPECT_FLOAT_EQ(language.imageability(0), expected(500));
  EXPECT_EQ(language.imageability(4), 0.0f);  // see, 600
  // A scaled rating is never above 0, so 1 can mark a unit without a rating. A missing field and a
  // rating of 0 are treated alike.
  EXPECT_EQ(language.imageability(2), 1.0f);  // tab: no rating field
  EXPECT_EQ(language.imageability(7), 1.0f);  // east: rating 0
  EXPECT_FLOAT_EQ(language.imageability(9), expected(100));
}

TEST(VocabularyTest, LengthLimitsAreInclusive) {
  LanguageCopy copy;
  // At a size of 8 for both layers, eight letters fit and nine do not, but only seven phonemes
  // fit, as the closing blank needs a place. The second and fourth lines are therefore skipped.
  // The fourth is left out of both lexicons though its spelling is short, and keeps its semantic
  // unit.
  copy.write("vocabulary",
             "aaaaaaaa a OP 1\naaaaaaaaa a OP 1\nb aaaaaaa OP 1\nc aaaaaaaa OSP 2\n");
  copy.write("semantics", "");
  Loaded loaded = load(copy.path(), false, 8, 8);
  EXPECT_EQ(loaded.skipped, 2u);
  EXPECT_EQ(spellings(*loaded.orthographic), "aaaaaaaa b");
  EXPECT_EQ(spellings(*loaded.phonological), "a aaaaaaa");
  EXPECT_EQ(loaded.language->semanticUnitName(0), "c-aaaaaaaa");
}

TEST(VocabularyTest, SpellingsAreAdaptedAndAddedInByteOrder) {
  LanguageCopy copy;
  // Spellings are put into lower case before they are sorted. "O-" counts as O alone, so ab has no
  // phonological entry, and the line flagged "-" adds neither a word nor the pronunciation k.
  copy.write("vocabulary", "b b OP 1\nA a OP 1\naB ab O- 1\nb k - 1\n");
  copy.write("semantics", "");
  Loaded loaded = load(copy.path());
  EXPECT_EQ(spellings(*loaded.orthographic), "a ab b");
  EXPECT_EQ(spellings(*loaded.phonological), "a b");
}

// Keys that share their first eight bytes, or are prefixes of each other,
// in both lexicons and in SEPARATE mode, come out in byte order.
TEST(VocabularyTest, LongKeysSharingAPrefixAreOrdered) {
  LanguageCopy copy;
  copy.write("vocabulary",
             "aaaaaaaab sssssssst OP 1\naaaaaaaa sssssssss OP 1\naaaaaaaaa ssssssss OP 1\n"
             "aaaaaaaabb sssssssstt OP 1\naaaaaaab sssssssb OP 1\nb ss OP 1\n");
  copy.write("semantics", "");
  Loaded loaded = load(copy.path(), false, 12, 12);
  // aaaaaaab comes after the longer keys because its eighth byte, b, is above their a. Where one
  // key is a prefix of another, the shorter comes first.
  EXPECT_EQ(spellings(*loaded.orthographic),
            "aaaaaaaa aaaaaaaaa aaaaaaaab aaaaaaaabb aaaaaaab b");
  EXPECT_EQ(spellings(*loaded.phonological),
            "ss sssssssb ssssssss sssssssss sssssssst sssssssstt");
  Loaded separate = load(copy.path(), true, 12, 12);
  // By spelling + pronunciation: aaaaaaaaa+s.. < aaaaaaaabb+s.. < aaaaaaaab+s..
  // < aaaaaaaa+s.. < aaaaaaab+s.. < b+ss.
  EXPECT_EQ(spellings(*separate.phonological),
            "ssssssss sssssssstt sssssssst sssssssss sssssssb ss");
  // The key has no separator, so a pronunciation's first byte is compared where a spelling ends.
  // At the tenth byte, aaaaaaaabb has b and aaaaaaaab already has the s of its pronunciation,
  // which puts the longer spelling first, the reverse of the orthographic lexicon.
  EXPECT_EQ(linkedSpellings(*separate.phonological, 1, *separate.orthographic), "aaaaaaaabb");
}

TEST(VocabularyTest, DotIsALetterOnlyForEnglishOne) {
  LanguageCopy copy;
  copy.write("vocabulary", "c.t kat OP 1\n");
  copy.write("semantics", "");
  EXPECT_EQ(loadError(copy), "Invalid word in vocabulary file: c.t");
  // Only the id changes; the same vocabulary line that was just refused is now accepted.
  copy.write("properties", "id=English1.0\n");
  Loaded loaded = load(copy.path());
  // The dot gets -1, which is no unit index and differs from the blank's 0. Code that uses letter
  // codes as indices must allow for it.
  EXPECT_EQ(loaded.orthographic->codeAt(0, 1), -1);
}

// One bad vocabulary line and the exact message it must raise. The line is placed second in the
// file, after a valid one.
struct VocabularyFault {
  const char* line;
  const char* message;  // "@" stands for the language directory
};

class VocabularyFaultTest : public ::testing::TestWithParam<VocabularyFault> {};

TEST_P(VocabularyFaultTest, RaisesItsMessage) {
  LanguageCopy copy;
  // The valid first line gives both lexicons a word with a frequency above 0 and a usable rating,
  // so the line under test is the only reason to fail. It also supplies the cat-kat unit that the
  // duplicate case collides with.
  copy.write("vocabulary", std::string("cat kat OSP 10 8 500\n") + GetParam().line + "\n");
  copy.write("semantics", "");
  std::string message = GetParam().message;
  if (size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, copy.path());
  EXPECT_EQ(loadError(copy), message);
}

// An entry has four to six fields, so the first two cases lie just outside on either side.
// Frequencies may be fractions but not negative, while imageability must be a whole number of at
// least 0. A bad word is reported in lower case, B4t as b4t, because it is adapted before it is
// checked; a pronunciation and the flags are quoted as written.
INSTANTIATE_TEST_SUITE_P(
    OneLine, VocabularyFaultTest,
    ::testing::Values(
        VocabularyFault{"bat bat OSP", "Incorrect number of fields for vocabulary file entry: bat bat OSP"},
        VocabularyFault{"bat bat OSP 1 1 1 1",
                        "Incorrect number of fields for vocabulary file entry: bat bat OSP 1 1 1 1"},
        VocabularyFault{"bat bat O x",
                        "Error parsing the written frequency field in vocabulary entry: bat bat O x"},
        VocabularyFault{"bat bat O 1 2y",
                        "Error parsing the spoken frequency field in vocabulary entry: bat bat O 1 2y"},
        VocabularyFault{"bat bat O -0.5",
                        "A frequency cannot be below 0 in vocabulary entry: bat bat O -0.5"},
        VocabularyFault{"bat bat O 1 -2",
                        "A frequency cannot be below 0 in vocabulary entry: bat bat O 1 -2"},
        VocabularyFault{"bat bat O 1 1 -3",
                        "Error parsing the imageability field in vocabulary entry: bat bat O 1 1 -3"},
        VocabularyFault{"bat bat O 1 1 4.5",
                        "Error parsing the imageability field in vocabulary entry: bat bat O 1 1 4.5"},
        VocabularyFault{"B4t bat O 1", "Invalid word in vocabulary file: b4t"},
        VocabularyFault{"bat bQt O 1", "Invalid pronunciation in vocabulary file: bQt"},
        VocabularyFault{"bat bat OSPP 1", "Invalid lexical inclusion flags in vocabulary file: OSPP"},
        VocabularyFault{"bat bat X 1", "Invalid lexical inclusion flags in vocabulary file: X"},
        VocabularyFault{"cat kat S 1",
                        "there cannot be more than one 'cat-kat' in the Semantics layer."},
        // A line flagged "-" creates nothing but is still checked.
        VocabularyFault{"cat kat - 1 1 -1",
                        "Error parsing the imageability field in vocabulary entry: cat kat - 1 1 -1"}));

TEST(VocabularyTest, FieldsAreCheckedInOrder) {
  LanguageCopy copy;
  // The frequency is parsed before the word, the pronunciation and the flags are looked at, so its
  // message wins. Changing the order of the checks would change which error a user sees.
  copy.write("vocabulary", "b4t bQt X y\n");  // every field bad: the frequency is reported
  EXPECT_EQ(loadError(copy),
            "Error parsing the written frequency field in vocabulary entry: b4t bQt X y");
}

// A vocabulary whose lines are each valid but which as a whole gives an empty lexicon or a maximum
// that cannot serve as a divisor.
struct UnscalableVocabulary {
  const char* vocabulary;
  const char* message;
};

class UnscalableVocabularyTest : public ::testing::TestWithParam<UnscalableVocabulary> {};

TEST_P(UnscalableVocabularyTest, IsRefusedNamingFileAndReason) {
  LanguageCopy copy;
  copy.write("vocabulary", GetParam().vocabulary);
  copy.write("semantics", "");
  std::string message = GetParam().message;
  // Every message in this table must hold an "@": the position is used unchecked, and replace()
  // throws std::out_of_range when find() gives npos.
  message.replace(message.find('@'), 1, copy.path());
  EXPECT_EQ(loadError(copy), message);
}

// The cases with frequency 0 would divide by log10(0 + 1), and a largest imageability of 1 by
// log10(1), both 0. In the second case, assesses is skipped for its eight letters although it is
// flagged only for the phonological lexicon, whose pronunciation "as" would fit.
INSTANTIATE_TEST_SUITE_P(
    Mends, UnscalableVocabularyTest,
    ::testing::Values(
        UnscalableVocabulary{"cat kat P 1\n",
                             "Lexical data file '@/vocabulary' gives no word for the orthographic "
                             "lexicon (no entry flagged 'O')"},
        UnscalableVocabulary{"cat kat OS 1\nassesses as P 1\n",  // the only P word is too long
                             "Lexical data file '@/vocabulary' gives no word for the phonological "
                             "lexicon (no entry flagged 'P')"},
        UnscalableVocabulary{"cat kat OP 0 1\nbat bat OP 0 1\n",
                             "Lexical data file '@/vocabulary': the most frequent word of the "
                             "orthographic lexicon has frequency 0; frequencies cannot be scaled "
                             "unless it is above 0"},
        UnscalableVocabulary{"cat kat OP 1 0\n",
                             "Lexical data file '@/vocabulary': the most frequent word of the "
                             "phonological lexicon has frequency 0; frequencies cannot be scaled "
                             "unless it is above 0"},
        UnscalableVocabulary{"cat kat OSP 1 1 1\nbat bat OSP 1 1 0\n",
                             "Lexical data file '@/vocabulary': the largest imageability is 1, so "
                             "imageability cannot be scaled"}));

TEST(VocabularyTest, MissingFilesAndBadSizes) {
  LanguageCopy copy;
  // All the files are still in place here, so the layer size alone causes the error; each of the
  // two sizes is tried at 0 with the other valid.
  EXPECT_EQ(loadError(copy, 0, 6),
            "the number of units in the orthographic analysis and phoneme layers must be at "
            "least 1");
  EXPECT_EQ(loadError(copy, 6, 0),
            "the number of units in the orthographic analysis and phoneme layers must be at "
            "least 1");
  // With only semantics gone, the vocabulary still loads and the second file is reported. Once
  // both are gone, the message names the vocabulary, since that file is needed first.
  copy.remove("semantics");
  EXPECT_EQ(loadError(copy), "Cannot read lexical data file '" + copy.path() +
                                 "/semantics': No such file or directory");
  copy.remove("vocabulary");
  EXPECT_EQ(loadError(copy), "Cannot read lexical data file '" + copy.path() +
                                 "/vocabulary': No such file or directory");
}

// A directory in a file's place opens but cannot be read.
TEST(VocabularyTest, DirectoriesInPlaceOfTheFilesAreRefused) {
  for (const char* name : {"vocabulary", "semantics"}) {
    // A new copy each time round, so that only one of the two files is replaced. The file has to
    // be removed first, because mkdir fails on a name that exists.
    LanguageCopy copy;
    copy.remove(name);
    ASSERT_EQ(mkdir((copy.path() + "/" + name).c_str(), 0755), 0) << name;
    EXPECT_EQ(loadError(copy), "Cannot read lexical data file '" + copy.path() + "/" + name +
                                   "': Is a directory");
  }
}

TEST(VocabularyTest, FailedLoadLeavesNothingBehind) {
  LanguageCopy copy;
  // The vocabulary is good and the fault is in the semantics file, so the failure comes after the
  // words have been read, when there is something to leave behind.
  copy.write("semantics", "cat dog 0.5\n");
  // Built here instead of through load(), whose Language is lost when it throws; the object must
  // outlive the error to be examined.
  Language language(copy.path());
  std::unique_ptr<LexiconEntries> orth, phon;
  EXPECT_THROW(language.loadLexicons(orth, phon, false, 6, 6), Error);
  EXPECT_EQ(orth, nullptr);
  EXPECT_EQ(phon, nullptr);
  // The units read from the vocabulary are gone again, not just the links.
  EXPECT_EQ(language.semanticUnitCount(), 0);
  EXPECT_EQ(language.semanticLinkCount(), 0u);
}

// --- Semantics file ---

TEST(SemanticsTest, TinyLinksResolveHomographsByTheScan) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  const Language& language = *tiny.language;
  // A word without a pronunciation may match several units. The units are scanned in order, and a
  // later match replaces an earlier one until both ends are known. For "bass sea", sea (3) is
  // known when bass-bas (5) is met, so the scan stops there. For "bass beast", bass-bEs (6)
  // replaces 5 before beast (8) ends the scan. A full name such as bass-bEs picks its unit
  // directly.
  struct Expected {
    int from, to;
    float strength;
  } expected[] = {{0, 1, 0.5f},   // cat bat
                  {0, 3, -0.3f},  // CAT sea: the word part compares in lower case
                  {5, 3, 0.2f},   // bass sea: sea is met first, then bass-bas
                  {6, 0, 0.4f},   // bass-bEs cat
                  {4, 3, 0.6f},   // see sea
                  {9, 0, 0.1f},   // assesses cat: a unit without entries
                  {6, 8, 0.3f}};  // bass beast: bass-bEs overwrites bass-bas before beast
  // Asserted first because the loop asks for links 0 to 6, and a number out of range throws.
  ASSERT_EQ(language.semanticLinkCount(), 7u);
  for (int i = 0; i < 7; ++i) {
    SemanticLink link = language.semanticLink(i);
    EXPECT_EQ(link.from, expected[i].from) << i;
    EXPECT_EQ(link.to, expected[i].to) << i;
    EXPECT_EQ(link.strength, expected[i].strength) << i;
  }
}

TEST(SemanticsTest, LinkNumbersOutOfRangeAreRefusedAlike) {
  Loaded tiny = load(testing::tinyLanguageDirectory());
  // Seven links have the numbers 0 to 6, so 7 is the first beyond the end. Negative numbers must
  // give the same error instead of being taken as indices.
  for (int number : {7, 8, -1, -100}) {
    try {
      tiny.language->semanticLink(number);
      ADD_FAILURE() << number;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "link number out-of-bounds for Semantics lateral link");
    }
  }
}

TEST(SemanticsTest, AcceptedLines) {
  LanguageCopy copy;
  // The comment line makes no link. Both limits of the strength, 1 and -1, are allowed, and a
  // strength of 0 still makes a link. The two directions between cat and bat count as different
  // links, and bass-bas names unit 5 in full.
  copy.write("semantics", "# links\ncat bat 1\nbat cat -1\nbass-bas bat 0\n");
  Loaded loaded = load(copy.path());
  ASSERT_EQ(loaded.language->semanticLinkCount(), 3u);
  EXPECT_EQ(loaded.language->semanticLink(1).strength, -1.0f);
  EXPECT_EQ(loaded.language->semanticLink(2).from, 5);
}

// A unit's links may come on lines apart; the same to unit may be linked
// from many units.
TEST(SemanticsTest, LinksOfAUnitOnLinesApart) {
  LanguageCopy copy;
  copy.write("semantics", "cat bat 1\nsea bat 1\ncat sea 1\nbat cat 1\nsea cat 1\nbat sea 1\n");
  Loaded loaded = load(copy.path());
  const Language& language = *loaded.language;
  ASSERT_EQ(language.semanticLinkCount(), 6u);
  // Links keep the order of their lines and are not grouped by unit: cat's second link is number
  // 2, after sea's first.
  const std::pair<int, int> expected[] = {{0, 1}, {3, 1}, {0, 3}, {1, 0}, {3, 0}, {1, 3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(language.semanticLink(i).from, expected[i].first) << i;
    EXPECT_EQ(language.semanticLink(i).to, expected[i].second) << i;
  }
}

TEST(SemanticsTest, EmptyFileGivesNoLinks) {
  LanguageCopy copy;
  copy.write("semantics", "# nothing\n");
  // A file without entries is valid and differs from a missing one, which is refused.
  EXPECT_EQ(load(copy.path()).language->semanticLinkCount(), 0u);
}

struct SemanticsFault {
  const char* lines;
  const char* message;
};

class SemanticsFaultTest : public ::testing::TestWithParam<SemanticsFault> {};

// Only the semantics file is replaced, so the words in these lines are matched against the tiny
// language's ten units.
TEST_P(SemanticsFaultTest, RaisesItsMessage) {
  LanguageCopy copy;
  copy.write("semantics", GetParam().lines);
  EXPECT_EQ(loadError(copy), GetParam().message);
}

// Strengths just outside -1 to 1 are refused. When neither word is known, as in "dog emu", the
// 'from' field is reported. Words are compared in lower case before the checks for self links and
// repeats, so "Cat cat" is a self link and "CAT bat" repeats "cat bat". A repeat is found even
// when links of other units lie between the two lines.
INSTANTIATE_TEST_SUITE_P(
    Lines, SemanticsFaultTest,
    ::testing::Values(
        SemanticsFault{"cat bat\n", "Incorrect number of fields for semantics file entry: cat bat"},
        SemanticsFault{"cat bat 0.1 2\n",
                       "Incorrect number of fields for semantics file entry: cat bat 0.1 2"},
        SemanticsFault{"cat bat x\n",
                       "Error parsing the strength field in semantics file entry: cat bat x"},
        SemanticsFault{"cat bat 1.5\n",
                       "illegal semantics lateral excitation strength in entry: cat bat 1.5"},
        SemanticsFault{"cat bat -1.01\n",
                       "illegal semantics lateral excitation strength in entry: cat bat -1.01"},
        SemanticsFault{"dog cat 0.1\n",
                       "No match for the 'from' field in semantics file entry: dog cat 0.1"},
        SemanticsFault{"dog emu 0.1\n",
                       "No match for the 'from' field in semantics file entry: dog emu 0.1"},
        SemanticsFault{"cat dog 0.1\n",
                       "No match for the 'to' field in semantics file entry: cat dog 0.1"},
        SemanticsFault{"cat bat-bEs 0.1\n",  // a pronunciation keeps its case
                       "No match for the 'to' field in semantics file entry: cat bat-bEs 0.1"},
        SemanticsFault{"Cat cat 0.2\n",
                       "cat cannot have a lateral link to itself in the Semantics layer"},
        SemanticsFault{"cat bat 0.3\nCAT bat 0.1\n",
                       "cannot have more than one semantics lateral link between cat and bat"},
        // The same pair again after other units' links, and within a run
        // after that.
        SemanticsFault{"cat bat 0.3\nsea bat 0.1\ncat tab 0.1\ncat bat 0.2\n",
                       "cannot have more than one semantics lateral link between cat and bat"},
        SemanticsFault{"cat bat 0.3\nsea bat 0.1\ncat tab 0.1\nsea see 0.1\nsea bat 0.2\n",
                       "cannot have more than one semantics lateral link between sea and bat"}));

}  // namespace
}  // namespace velm
