/*
 * Checks how a model's parameter values become text, are written to disk and are read back. The
 * fixture gives each test a fresh model of the tiny language and a temporary directory. Tests
 * change values with setParameter or by reading a file, then compare the text produced or the
 * values the model now holds. Faults are expected as Error exceptions, and where a message is
 * compared it is compared in full, so a change of wording fails the test.
 */
#include "driver/parameters_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "language/language.h"
#include "network/model.h"
#include "tests/support/file_text.h"
#include "tests/support/language_copy.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using velm::testing::readFile;
using testing::TempDirectory;

constexpr uint32_t kSeed = 20240613;

class ParametersFileTest : public ::testing::Test {
 protected:
  ParametersFileTest() : language_(testing::tinyLanguageDirectory()), model_(language_, false, 0, 0) {}

  // The error readParametersFile raises for a file holding `text`.
  std::string readError(const std::string& text) {
    // The name has to stay "params", because ReadingReportsEachFaultyLine puts this same path into
    // the messages it expects.
    std::string path = dir_.write("params", text);
    try {
      readParametersFile(model_, path);
    } catch (const Error& error) {
      return error.what();
    }
    // Stands for a read that raised nothing; tests compare against this exact text.
    return "no error";
  }

  TempDirectory dir_;
  // Members are built in the order of their declaration, so the language must stay above the model
  // that is constructed from it.
  Language language_;
  Model model_;
};

TEST_F(ParametersFileTest, WrittenFileWithDefaultsHasSectionsAndLeavesOutZeroLines) {
  std::string path = dir_.file("parameters");
  // This seed is the largest 32-bit unsigned value, 2^32 - 1, so the comparison also covers the
  // top of the seed range.
  writeParametersFile(model_, 4294967295u, path);
  EXPECT_EQ(readFile(path), readFile(TEST_DATA_DIR "/results/tiny-defaults.parameters"));
}

TEST_F(ParametersFileTest, ChangedValuesAreMarkedAndZeroLinesReturnWhenNotZero) {
  model_.setParameter("LetterNoise", 0.01f);
  model_.setParameter("ActivationRate", 0.25f);
  model_.setParameter("SemanticsNoise", 0.0f);  // unchanged: no mark
  std::string text = parametersFileText(model_, kSeed);
  EXPECT_NE(text.find("\nActivationRate 0.25*\n"), std::string::npos);
  // The neighbouring lines are part of the search, which shows that LetterNoise returns at its own
  // place in the order and not at the end of the file.
  EXPECT_NE(text.find("\nLetterLateralInhibition 0\nLetterNoise 0.01*\nLetterDecayTrigger 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nSemanticsNoise 0\n"), std::string::npos);
  // The space after the name matters: without it the search would also hit LetterDecayTrigger,
  // which is written.
  EXPECT_EQ(text.find("LetterDecay 0"), std::string::npos);
}

TEST_F(ParametersFileTest, ValueBackAtZeroAgainstNonZeroDefaultIsWrittenAndMarked) {
  // FrequencyScale is not one of the lines left out at zero; OrthlexNoise
  // is, but only while its default is 0 too.
  testing::LanguageCopy copy;
  std::string defaults = readFile(copy.path() + "/default.parameters");
  // The newline is part of the search so that only a default of exactly 0 matches. The text is 15
  // characters long with it, which is the count replaced below.
  size_t at = defaults.find("OrthlexNoise 0\n");
  ASSERT_NE(at, std::string::npos);
  defaults.replace(at, 15, "OrthlexNoise 0.02\n");
  copy.write("default.parameters", defaults);
  // The language and model are built only after the new default is on disk. OrthlexNoise then
  // starts at 0.02, so setting it to 0 is a change and its line must appear with a mark.
  Language language(copy.path());
  Model model(language, false, 0, 0);
  model.setParameter("OrthlexNoise", 0.0f);
  model.setParameter("FrequencyScale", 0.0f);
  std::string text = parametersFileText(model, kSeed);
  EXPECT_NE(text.find("\nOrthlexNoise 0*\n"), std::string::npos);
  EXPECT_NE(text.find("\nFrequencyScale 0*\n"), std::string::npos);
}

TEST_F(ParametersFileTest, WritingReplacesAnEarlierFileAndLeavesNothingBeside) {
  // The old content is long filler, so any of it that survived the write would break the
  // comparison of the whole file.
  std::string path = dir_.write("parameters", std::string(10000, 'x'));
  writeParametersFile(model_, kSeed, path);
  EXPECT_EQ(readFile(path), parametersFileText(model_, kSeed));
  std::string partPath = path + ".part";
  struct stat status;
  // A result other than 0 means stat found no such file, so no ".part" file stays behind after a
  // successful write.
  EXPECT_NE(stat(partPath.c_str(), &status), 0);
}

TEST_F(ParametersFileTest, WritingIntoAMissingDirectoryIsReported) {
  std::string path = dir_.file("missing/parameters");
  try {
    writeParametersFile(model_, kSeed, path);
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 ("Cannot write parameters file " + path + ": No such file or directory").c_str());
  }
}

TEST_F(ParametersFileTest, ReadingAppliesLinesInOrderWithAnySeparators) {
  // The lines vary the case of the name, the separators, leading blanks and a carriage return
  // before the newline. ActivationRate comes twice, first as 0.3 and then as 0.35, and the later
  // line wins.
  std::string path = dir_.write("params",
                                "# a comment\n"
                                "\n"
                                "letternoise 0.01\n"
                                "ActivationRate:0.3\n"
                                "ImagScale, 0.5\n"  // an alias
                                "GPCOnset\t 12\r\n"
                                "  ActivationRate ,:\t0.35\n");
  readParametersFile(model_, path);
  EXPECT_FLOAT_EQ(model_.parameterValue(param::LetterNoise), 0.01f);
  EXPECT_FLOAT_EQ(model_.parameterValue(param::ActivationRate), 0.35f);
  EXPECT_FLOAT_EQ(model_.parameterValue(param::ImageabilityScale), 0.5f);
  EXPECT_FLOAT_EQ(model_.parameterValue(param::GPCOnset), 12.0f);
}

TEST_F(ParametersFileTest, ReadingReportsEachFaultyLine) {
  std::string p = dir_.file("params");
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"LetterNoise 0.01 0.02\n", "malformed line in parameters file " + p + ": LetterNoise 0.01 0.02"},
      {"LetterNoise\n", "malformed line in parameters file " + p + ": LetterNoise"},
      {"LetterNois 0.01\n",
       "error reading parameters file " + p + ": 'LetterNois' is not a valid parameter name"},
      {"LetterNoise 0.01**\n",
       "invalid parameter value in parameters file " + p + ": LetterNoise 0.01**"},
      {"LetterNoise 1e\n", "invalid parameter value in parameters file " + p + ": LetterNoise 1e"},
      {"GPCOnset 2.5\n",
       "error reading parameters files " + p + ": the value for GPCOnset must be an integer"},
      {"letterNoise -0.1\n",
       "error reading parameters file " + p + ": the value for letterNoise cannot be less than zero"},
      {"LetterNoise 1.5\n",
       "error reading parameters file " + p + ": the value for LetterNoise cannot exceed 1.0"},
  };
  // The text decides which message comes: a second value or none at all is a malformed line, while
  // "1e" and "0.01**" have one value that is not a number with at most one mark. Names are
  // repeated as the file spells them, as in letterNoise.
  for (const Case& c : cases) EXPECT_EQ(readError(c.text), c.message) << c.text;
}

TEST_F(ParametersFileTest, LinesBeforeAFaultStayApplied) {
  // Reading has no rollback. The first line sets 0.3, the second raises the error, and the third
  // is not reached, so LetterNoise keeps its default of 0.
  EXPECT_NE(readError("ActivationRate 0.3\nbogus 1\nLetterNoise 0.2\n"), "no error");
  EXPECT_FLOAT_EQ(model_.parameterValue(param::ActivationRate), 0.3f);
  EXPECT_FLOAT_EQ(model_.parameterValue(param::LetterNoise), 0.0f);
}

TEST_F(ParametersFileTest, WrittenFileWithMarksReadsBackToItsValues) {
  model_.setParameter("LetterNoise", 0.01f);
  model_.setParameter("ActivationRate", 0.3f);
  std::string path = dir_.file("parameters");
  writeParametersFile(model_, kSeed, path);
  std::string written = readFile(path);
  ASSERT_NE(written.find("\nLetterNoise 0.01*\n"), std::string::npos);
  // Going back to the defaults first makes the checks below depend on the file; otherwise the
  // model would still hold the values set above.
  model_.loadDefaultParameters();
  readParametersFile(model_, path);
  // The comparison is exact, not approximate, so the decimal text must lead back to the very same
  // float.
  EXPECT_EQ(model_.parameterValue("LetterNoise"), 0.01f);
  EXPECT_EQ(model_.parameterValue("ActivationRate"), 0.3f);
  EXPECT_EQ(parametersFileText(model_, kSeed), written);
  // A mark alone is still no value.
  EXPECT_THROW(readParametersFile(model_, dir_.write("bad", "LetterNoise *\n")), Error);
}

TEST_F(ParametersFileTest, ReadingAFileThatCannotBeReadIsReported) {
  std::string missing = dir_.file("none");
  EXPECT_EQ(readError(""), "no error");
  try {
    readParametersFile(model_, missing);
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 ("error reading parameters from file " + missing + ": No such file or directory").c_str());
  }
  // Some platforms let a directory be opened for reading and fail only at the first read, so a
  // check at opening alone would not be enough here.
  try {
    readParametersFile(model_, dir_.path());
    FAIL() << "a directory read as an empty parameters file";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 ("error reading parameters from file " + dir_.path() + ": Is a directory").c_str());
  }
}

}  // namespace
}  // namespace velm
