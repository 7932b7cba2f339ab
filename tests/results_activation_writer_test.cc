/*
 * Checks the activation files that ActivationWriter produces while a model runs. The central check
 * compares each cycle's block with expectedBlock, which rebuilds the same lines from the model's
 * state using plain printf formats. A writer is given a minimum activation, a seed and a file
 * creator; startFile then opens a file and writes its header, writeCycle adds one block from the
 * model as it stands, and close must come before the file is read. Other tests pin fixed texts,
 * file names, cycle numbering and the error for a file that cannot be created.
 */
#include "results/activation_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "language/language.h"
#include "language/language_block.h"
#include "network/model.h"
#include "tests/support/language_copy.h"
#include "tests/support/temp_directory.h"
#include "driver/output_files.h"

namespace velm {
namespace {

using testing::LanguageCopy;
using testing::TempDirectory;

// A file that cannot be opened gives an empty list and no error, so callers that index the result
// check its size first.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> headerOf(const std::vector<std::string>& lines) {
  std::vector<std::string> header;
  for (const std::string& line : lines) {
    if (line.rfind("; ", 0) == 0) header.push_back(line);
  }
  return header;
}

// The lines of cycle `cycle`: those that name it, in file order.
std::vector<std::string> blockOf(const std::vector<std::string>& lines, int cycle) {
  // The blank after the number keeps cycle 1 from also taking the lines of cycle 10.
  std::string prefix = "Cycle" + std::to_string(cycle) + " ";
  // Lines of totals start with their kind, as in "TL Cycle5 ", so the cycle is found after a blank
  // and not at the start.
  std::string totalMark = " Cycle" + std::to_string(cycle) + " ";
  std::vector<std::string> block;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0 || line.find(totalMark) != std::string::npos) {
      block.push_back(line);
    }
  }
  return block;
}

// The attribute lets the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it in this place on a definition.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The block of the format table, written line by line with printf and its
// formats as they stand, from the state of `model`.
std::vector<std::string> expectedBlock(const Model& m, int c, float minimum) {
  std::vector<std::string> lines;
  // The bound is inclusive, so an activation equal to the minimum is listed.
  auto reported = [minimum](float a) { return a >= minimum; };
  const Language& language = m.language();
  const FeatureLayer& features = m.featureLayer();
  for (int p = 0; p < features.positions(); ++p) {
    std::string bits;
    for (int f = 0; f < features.features(); ++f) bits += features.value(p, f) ? '1' : '0';
    // Positions beyond the end of the stimulus show a plus sign: for "cat", positions 0 to 2 show
    // the letters and position 3 onwards shows '+'. Feature lines are not subject to the minimum.
    char shown = p < static_cast<int>(m.stimulus().size()) ? m.stimulus()[p] : '+';
    lines.push_back(printed("Cycle%d VF%d ", c, p) + bits + printed(" %c", shown));
  }
  const PositionalLayer& letters = m.letterLayer();
  for (int p = 0; p < letters.positions(); ++p)
    for (int j = 0; j < letters.units(); ++j)
      if (reported(letters.activation(p, j)))
        lines.push_back(printed("Cycle%d L%d %f %c", c, p, letters.activation(p, j),
                                language.letter(j)));
  const Lexicon& orth = m.orthographicLexicon();
  for (int i = 0; i < orth.count(); ++i)
    if (reported(orth.activation(i)))
      lines.push_back(printed("Cycle%d Orth %f %s", c, orth.activation(i), orth.spelling(i).c_str()));
  // The layer is null for a language without semantic units, and then the block has no SEM lines
  // at all.
  if (const SemanticLayer* sem = m.semanticLayer())
    for (int u = 0; u < sem->units(); ++u)
      if (reported(sem->activation(u)))
        lines.push_back(printed("Cycle%d SEM %f %s", c, sem->activation(u),
                                language.semanticUnitName(u).c_str()));
  const Lexicon& phon = m.phonologicalLexicon();
  for (int i = 0; i < phon.count(); ++i) {
    if (!reported(phon.activation(i))) continue;
    std::string line = printed("Cycle%d Phon %f %s", c, phon.activation(i), phon.spelling(i).c_str());
    // With separate homophones the spelling of the first linked word follows the pronunciation, as
    // in "si(sea)". An entry without links gets an empty pair of brackets.
    if (m.separateHomophones()) {
      auto links = phon.links(i);
      line += printed("(%s)", links.empty() ? "" : orth.spelling(links[0]).c_str());
    }
    lines.push_back(line);
  }
  const GPCRoute& route = m.gpcRoute();
  // The trace line depends on the trace having text, not on the minimum.
  if (!route.trace().empty()) lines.push_back(printed("Cycle%d GPCRoute %s", c, route.trace().c_str()));
  for (int i = 0; i < route.outputLength(); ++i)
    if (reported(route.outputActivation(i)))
      lines.push_back(printed("Cycle%d GPC%d %f %c", c, i, route.outputActivation(i),
                              route.outputPhoneme(i)));
  // Body output is stored from index 0 but numbered by its place in the pronunciation: with a
  // bodyStart of 1, the first entry is written as GPCR1.
  for (int i = 0; i < route.bodyOutputLength(); ++i)
    if (reported(route.bodyActivation(i)))
      lines.push_back(printed("Cycle%d GPCR%d %f %c", c, route.bodyStart() + i,
                              route.bodyActivation(i), route.bodyPhoneme(i)));
  const PositionalLayer& phonemes = m.phonemeLayer();
  for (int p = 0; p < phonemes.positions(); ++p)
    for (int j = 0; j < phonemes.units(); ++j)
      if (reported(phonemes.activation(p, j)))
        lines.push_back(printed("Cycle%d P%d %f %c", c, p, phonemes.activation(p, j),
                                language.phoneme(j)));
  // Totals obey the same minimum as single units, so a quiet layer has no total line.
  auto total = [&](const char* kind, float t) {
    if (reported(t)) lines.push_back(printed("%s Cycle%d %f", kind, c, t));
  };
  total("TL", letters.totalActivation());
  total("TO", orth.totalActivation());
  if (m.semanticLayer() != nullptr) total("TSEM", m.semanticLayer()->totalActivation());
  total("TP", phon.totalActivation());
  total("TGPC", route.outputTotal());
  total("TGPCR", route.bodyTotal());
  total("TPh", phonemes.totalActivation());
  return lines;
}

class ActivationWriterTest : public ::testing::Test {
 protected:
  // The creator puts this text directly in front of the file name, so the closing slash is needed.
  std::string directory() const { return dir_.path() + "/"; }

  // Runs `cycles` cycles of `stimulus` on `model`, writing each one, and
  // checks every block against the printf transcription of the format.
  std::vector<std::string> runAndCheck(Model& model, ActivationWriter& writer,
                                       const std::string& stimulus, int cycles, float minimum) {
    model.setStimulus(stimulus);
    writer.startFile(model, stimulus);
    std::vector<std::vector<std::string>> expected;
    for (int c = 1; c <= cycles; ++c) {
      model.runCycle();
      writer.writeCycle(model);
      // The expected block is taken at once, because the next runCycle changes the state it is
      // built from. The minimum passed in must be the one the writer was constructed with, or the
      // two would list different units.
      expected.push_back(expectedBlock(model, c, minimum));
    }
    // Closing first ensures that buffered output has reached the file before it is read back.
    writer.close();
    std::vector<std::string> lines = readLines(writer.path());
    for (int c = 1; c <= cycles; ++c) EXPECT_EQ(blockOf(lines, c), expected[c - 1]) << "cycle " << c;
    return lines;
  }

  TempDirectory dir_;
};

TEST_F(ActivationWriterTest, HeaderListsBlockMinimumThresholdChangesAndComments) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  // The seed is above 2147483647, the largest signed 32-bit value, so printing it as a signed
  // number would show up in the header.
  ActivationWriter writer(0.02f, 3000000000u, activationFileCreator(directory(), ".acts"));
  writer.recordParameterChange("LetterNoise", 0.1f);
  writer.recordParameterChange("ActivationRate", 0.3f);
  writer.recordParameterChange("LetterNoise", 0.05f);    // replaces the first
  writer.recordParameterChange("letternoise", 0.01f);    // another spelling: its own entry
  writer.addComment("LetterNoise ");
  writer.addComment("0.05");
  model.setStimulus("cat");
  writer.startFile(model, "cat");
  writer.close();

  // No cycle is written, so the header is the whole file. The changes come out sorted by name, not
  // in the order recorded: ActivationRate was recorded second but leads, and capitals sort before
  // small letters. Comments keep their order and their trailing blank.
  std::string expected = "; VELM-SEM 1.2.1.3 Activation Levels File\n"
                         "; Random seed: 3000000000\n" +
                         languageBlock(model, "; ") +
                         "; Minimum activation level reported: 0.02\n"
                         "; Naming threshold: 0.4\n"
                         "; Parameter changed: ActivationRate set to 0.3\n"
                         "; Parameter changed: LetterNoise set to 0.05\n"
                         "; Parameter changed: letternoise set to 0.01\n"
                         "; LetterNoise \n"
                         "; 0.05\n";
  std::ifstream in(dir_.file("cat.acts"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), expected);
  // The expected text uses languageBlock itself, so its beginning is checked separately against a
  // fixed string.
  EXPECT_EQ(languageBlock(model, "; ").rfind("; Language: Tiny\n", 0), 0u);

  // Cleared comments stay out of later files; the changes stay in.
  writer.clearComments();
  writer.startFile(model, "cat");
  writer.close();
  std::vector<std::string> second = readLines(dir_.file("cat-1.acts"));
  // The second file for the same stimulus gets "-1" in its name. It is shorter by exactly the two
  // comments cleared above.
  EXPECT_EQ(second.size(), headerOf(readLines(dir_.file("cat.acts"))).size() - 2);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), "; Parameter changed: letternoise set to 0.01");
}

TEST_F(ActivationWriterTest, BlocksOfASmallStimulusLineByLine) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  ActivationWriter writer(0.02f, 7, activationFileCreator(directory(), ".acts"));
  std::vector<std::string> lines = runAndCheck(model, writer, "cat", 60, 0.02f);

  std::vector<std::string> first = blockOf(lines, 1);
  // The size is asserted because entries up to index 5 are read below.
  ASSERT_GE(first.size(), 6u);
  // Six positions of features, the last three beyond "cat".
  EXPECT_EQ(first[0], "Cycle1 VF0 0100 c");
  EXPECT_EQ(first[1], "Cycle1 VF1 1001 a");
  EXPECT_TRUE(first[5].ends_with(" +")) << first[5];
  std::vector<std::string> last = blockOf(lines, 60);
  auto has = [&](const std::string& start) {
    for (const std::string& line : last) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  };
  // By cycle 60 every kind of line of a word with semantics has shown up.
  for (const char* start : {"Cycle60 L0 ", "Cycle60 Orth ", "Cycle60 SEM ", "Cycle60 Phon ",
                            "Cycle60 GPCRoute ", "Cycle60 GPC0 ", "Cycle60 P0 ", "TL Cycle60 ",
                            "TO Cycle60 ", "TSEM Cycle60 ", "TP Cycle60 ", "TGPC Cycle60 ",
                            "TPh Cycle60 "}) {
    EXPECT_TRUE(has(start)) << "no line starting " << start;
  }
  // expectedBlock reads the same model as the writer and would follow a change in the model's
  // arithmetic. This fixed number would not, so it catches such a change.
  EXPECT_TRUE(has("Cycle60 Phon 0.235143 kat")) << "without -s the pronunciation ends the line";
}

TEST_F(ActivationWriterTest, GPCLinesOnceTheRouteHasStarted) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  // An onset of 1 lets the route begin early enough to produce output within the 15 cycles run
  // here, and the low minimum keeps small activations in the file.
  model.setParameter("GPCOnset", 1);
  ActivationWriter writer(0.0001f, 7, activationFileCreator(directory(), ".acts"));
  std::vector<std::string> lines = runAndCheck(model, writer, "cat", 15, 0.0001f);
  bool route = false, output = false;
  for (const std::string& line : lines) {
    route = route || line.find(" GPCRoute ") != std::string::npos;
    output = output || line.find(" GPC0 ") != std::string::npos;
  }
  EXPECT_TRUE(route);
  EXPECT_TRUE(output);
}

TEST_F(ActivationWriterTest, SeparateHomophonesNameTheSpellingAfterThePronunciation) {
  Language language(testing::tinyLanguageDirectory());
  // The second argument turns on separate homophones, which adds the bracketed spelling to Phon
  // lines.
  Model model(language, true, 0, 0);
  ActivationWriter writer(0.0001f, 7, activationFileCreator(directory(), ".acts"));
  std::vector<std::string> lines = runAndCheck(model, writer, "sea", 60, 0.0001f);
  bool sea = false;
  for (const std::string& line : lines) {
    if (line.find(" Phon ") == std::string::npos) continue;
    // Every Phon line must end with a bracket, while at least one of them must belong to the
    // stimulus itself.
    EXPECT_EQ(line.back(), ')') << line;
    sea = sea || line.ends_with(" si(sea)");
  }
  EXPECT_TRUE(sea);
}

TEST_F(ActivationWriterTest, LanguageWithoutSemanticUnitsWritesNoSemanticLines) {
  LanguageCopy copy;
  // Both files are replaced before the language is loaded. With the semantics file empty, the
  // model has no semantic layer, which the assertion below confirms before anything is run.
  copy.write("vocabulary", "cat kat OP 10 8\nbat bat OP 5 4\nsea si OP 20 15\n");
  copy.write("semantics", "");
  Language language(copy.path());
  Model model(language, false, 0, 0);
  ASSERT_EQ(model.semanticLayer(), nullptr);
  ActivationWriter writer(0.0001f, 7, activationFileCreator(directory(), ".acts"));
  std::vector<std::string> lines = runAndCheck(model, writer, "cat", 60, 0.0001f);
  for (const std::string& line : lines) {
    if (line.rfind("; ", 0) == 0) continue;  // the header names VELM-SEM
    EXPECT_EQ(line.find("SEM"), std::string::npos) << line;
  }
}

TEST_F(ActivationWriterTest, ActivationEqualToTheMinimumIsReported) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  model.setStimulus("cat");
  for (int c = 0; c < 5; ++c) model.runCycle();
  // The minimum is the exact float held by the model, so this unit sits precisely on the bound; a
  // strict comparison in the writer would drop its line.
  float minimum = model.letterLayer().activation(0, language.letterIndex('c'));
  ASSERT_GT(minimum, 0.0f);
  ActivationWriter writer(minimum, 7, activationFileCreator(directory(), ".acts"));
  writer.startFile(model, "cat");
  writer.writeCycle(model);
  writer.close();
  // The model has run five cycles, but the block is Cycle1: the writer counts the cycles written
  // to its file, not those the model has run.
  std::vector<std::string> block = blockOf(readLines(writer.path()), 1);
  EXPECT_EQ(block, expectedBlock(model, 1, minimum));
  EXPECT_EQ(std::count(block.begin(), block.end(), "Cycle1 L0 0.019841 c"), 1);
}

TEST_F(ActivationWriterTest, FileNamesFollowStimulusAndRunKind) {
  LanguageCopy copy;
  std::ifstream in(copy.path() + "/letters");
  std::stringstream letters;
  letters << in.rdbuf();
  // The apostrophe is added to the alphabet so that "ca't" can be presented as a stimulus.
  copy.write("letters", letters.str() + "' C L 0 1 1 1\n");
  Language language(copy.path());
  Model model(language, false, 0, 0);

  ActivationWriter single(0.02f, 7, activationFileCreator(directory(), ".acts"));
  model.setStimulus("ca't");
  single.startFile(model, "ca't");
  single.writeCycle(model);  // a block before any cycle shows the features
  // The apostrophe becomes an underscore in the file name, while the feature lines checked below
  // still show the real character.
  EXPECT_EQ(single.path(), dir_.file("ca_t.acts"));
  // A new file may be started while the last one is still open; the path then names the new file,
  // numbered because the plain name is taken.
  single.startFile(model, "ca't");
  EXPECT_EQ(single.path(), dir_.file("ca_t-1.acts"));
  single.close();
  std::vector<std::string> first = blockOf(readLines(dir_.file("ca_t.acts")), 1);
  ASSERT_GE(first.size(), 3u);
  EXPECT_TRUE(first[2].ends_with(" '")) << first[2];

  ActivationWriter stepping(0.02f, 7, activationFileCreator(directory(), ".txt"));
  // After this call numbering starts with the first file, so it is cat-1.txt even though no
  // cat.txt exists.
  stepping.setMultiRun();
  stepping.startFile(model, "cat");
  EXPECT_EQ(stepping.path(), dir_.file("cat-1.txt"));
  stepping.startFile(model, "cat");
  EXPECT_EQ(stepping.path(), dir_.file("cat-2.txt"));
}

TEST_F(ActivationWriterTest, CycleNumbersRunOnUntilTheNextFile) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  ActivationWriter writer(0.02f, 7, activationFileCreator(directory(), ".acts"));
  writer.writeCycle(model);  // no file: nothing, and no cycle counted
  EXPECT_FALSE(writer.isOpen());
  model.setStimulus("cat");
  writer.startFile(model, "cat");
  for (int c = 0; c < 3; ++c) writer.writeCycle(model);
  // Only the name passed here changes; the model still has "cat" as its stimulus. That is why the
  // first line of bat.acts shows the letter c: the name comes from the argument and the content
  // from the model.
  writer.startFile(model, "bat");
  writer.writeCycle(model);
  writer.close();
  // Before any cycle has run only the six feature lines are reported.
  EXPECT_EQ(blockOf(readLines(dir_.file("cat.acts")), 3).size(), 6u);
  // Three blocks were written to cat.acts, so there is no cycle 4; the next block opened bat.acts
  // as cycle 1.
  EXPECT_TRUE(blockOf(readLines(dir_.file("cat.acts")), 4).empty());
  std::vector<std::string> bat = blockOf(readLines(dir_.file("bat.acts")), 1);
  ASSERT_FALSE(bat.empty());
  EXPECT_EQ(bat.front(), "Cycle1 VF0 0100 c");
}

// A prime, or a stimulus set between cycles, changes the features presented
// within one file: every block shows the features of its own cycle.
TEST_F(ActivationWriterTest, FeatureLinesFollowTheStimulusWithinAFile) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  ActivationWriter writer(0.02f, 7, activationFileCreator(directory(), ".acts"));
  model.setStimulus("cat");
  writer.startFile(model, "cat");
  std::vector<std::vector<std::string>> expected;
  // The list covers a repeated stimulus, a longer one and a return to the first. Position 3
  // changes from '+' to 's' with "sees" and back to '+' with "bat", so feature text kept from an
  // earlier cycle would be noticed.
  for (const char* stimulus : {"cat", "sees", "sees", "bat", "cat"}) {
    model.setStimulus(stimulus);
    model.runCycle();
    writer.writeCycle(model);
    // The size is read before the new block is added, so the first block gets number 1.
    expected.push_back(expectedBlock(model, static_cast<int>(expected.size()) + 1, 0.02f));
  }
  writer.close();
  const std::vector<std::string> lines = readLines(dir_.file("cat.acts"));
  for (size_t c = 0; c < expected.size(); ++c)
    EXPECT_EQ(blockOf(lines, static_cast<int>(c) + 1), expected[c]) << "cycle " << c + 1;
}

TEST_F(ActivationWriterTest, UncreatableFileIsReported) {
  Language language(testing::tinyLanguageDirectory());
  Model model(language, false, 0, 0);
  ActivationWriter writer(0.02f, 7, activationFileCreator(dir_.file("missing/"), ".acts"));
  try {
    // The writer is constructed without error for a missing directory; the failure appears only
    // when a file is started.
    writer.startFile(model, "cat");
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), ("Cannot create ACTS file " + dir_.file("missing/cat.acts") +
                                ": No such file or directory").c_str());
  }
  // After the failure the writer counts as closed, the state in which writeCycle writes nothing.
  EXPECT_FALSE(writer.isOpen());
}

}  // namespace
}  // namespace velm
