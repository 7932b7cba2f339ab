/*
 * Checks what createResultFiles leaves on disk and returns for a run: the result directory, its
 * parameters, RT, statistics and activation files, and their opening lines. The fixture makes a
 * temporary directory the working directory, so relative names in the expectations, such as
 * cat.velm/cat.acts, resolve inside it. A test fills in Options, passes them with the fixture's
 * model and a statistics collector, then inspects the returned struct, the files or the error.
 * Calling the function twice in one place is how the tests reach names that are already taken.
 */
#include "driver/result_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "driver/options.h"
#include "language/language.h"
#include "network/model.h"
#include "results/statistics_collector.h"
#include "tests/support/file_text.h"
#include "tests/support/language_copy.h"
#include "tests/support/temp_directory.h"

namespace velm {
namespace {

using velm::testing::readFile;

namespace fs = std::filesystem;

// Runs each test inside its own empty working directory, as velm runs.
class ResultFilesTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so previous_ has recorded the old working
  // directory before the body changes it.
  ResultFilesTest()
      : language_(testing::tinyLanguageDirectory()),
        model_(language_, false, 0, 0),
        previous_(fs::current_path()) {
    fs::current_path(dir_.path());
  }
  // Leaves the temporary directory before the members are destroyed, so dir_ is no longer the
  // working directory when its own destructor runs.
  ~ResultFilesTest() override { fs::current_path(previous_); }

  testing::TempDirectory dir_;
  Language language_;
  Model model_;
  std::ostringstream console_;
  // Must stay below console_, which its initialiser uses.
  StatisticsCollector statistics_{console_};
  fs::path previous_;
};

TEST_F(ResultFilesTest, NoFilesCreatesNothing) {
  Options options;
  options.input = "cat";
  options.noFiles = true;
  // Set as well, to show that noFiles wins over a request for activations.
  options.saveActivations = true;
  ResultFiles files = createResultFiles(options, "cat", model_, 99, statistics_);
  EXPECT_TRUE(files.directory.empty());
  EXPECT_EQ(files.rtWriter, nullptr);
  EXPECT_EQ(files.activationWriter, nullptr);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(ResultFilesTest, SingleRunsGetNumberedDirectoriesWithParametersAndRTFile) {
  Options options;
  options.input = "cat";
  options.saveActivations = true;
  ResultFiles first = createResultFiles(options, "cat", model_, 99, statistics_);
  // The same options again: cat.velm is taken by now, so the number goes before the extension,
  // giving cat-1.velm. The files inside need no number, as that directory is new.
  ResultFiles second = createResultFiles(options, "cat", model_, 99, statistics_);
  EXPECT_EQ(first.directory, "cat.velm");
  EXPECT_EQ(second.directory, "cat-1.velm");
  for (const char* directory : {"cat.velm", "cat-1.velm"}) {
    EXPECT_TRUE(fs::exists(fs::path(directory) / "parameters")) << directory;
    EXPECT_TRUE(fs::exists(fs::path(directory) / "cat.RT")) << directory;
    // A single run gets no statistics file, unlike the batch runs below.
    EXPECT_FALSE(fs::exists(fs::path(directory) / "cat.stats")) << directory;
  }
  // An assertion rather than an expectation, because the pointer is dereferenced next.
  ASSERT_NE(first.activationWriter, nullptr);
  model_.setStimulus("cat");
  // The activation file takes its name from the stimulus given here, within the run's directory.
  first.activationWriter->startFile(model_, "cat");
  EXPECT_EQ(first.activationWriter->path(), "cat.velm/cat.acts");
  first.close();
  // Every file records the seed right after its first line.
  EXPECT_TRUE(readFile("cat.velm/cat.RT")
                  .starts_with("; VELM-SEM 1.2.1.3 Reaction Times File\n"
                               "; Random seed: 99\n; Language: Tiny\n"));
  EXPECT_TRUE(readFile("cat.velm/cat.acts")
                  .starts_with("; VELM-SEM 1.2.1.3 Activation Levels File\n"
                               "; Random seed: 99\n; Language: Tiny\n"));
  EXPECT_TRUE(readFile("cat.velm/parameters")
                  .starts_with("# VELM Parameters File\n# Random seed: 99\n\n# General"));
}

TEST_F(ResultFilesTest, ResultDirectoryIsSharedByBatchRuns) {
  Options options;
  options.runMode = RunMode::Batch;
  // With this input the batch is called "stdin" in the RT header, while the files take their base
  // name from the "results" argument.
  options.input = "--";
  options.resultDirectory = "out";
  options.rtExtension = ".txt";
  ResultFiles first = createResultFiles(options, "results", model_, 99, statistics_);
  // Changed between the two runs so that their parameter values differ, which is what leads to
  // parameters-1.
  model_.setParameter("LetterNoise", 0.01f);
  StatisticsCollector secondStatistics(console_);
  ::testing::internal::CaptureStdout();
  // The notice goes to the process's standard output and not to console_, hence the capture around
  // this call.
  ResultFiles second = createResultFiles(options, "results", model_, 100, secondStatistics);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Output directory: out\nout already holds a parameters file with other values: this "
            "run's are in out/parameters-1\n");
  EXPECT_EQ(second.directory, "out");
  EXPECT_EQ(first.rtWriter->path(), "out/results.txt");
  // The number is found per file name: results.txt exists, so this run gets results-1.txt in the
  // shared directory.
  EXPECT_EQ(second.rtWriter->path(), "out/results-1.txt");
  EXPECT_TRUE(fs::exists("out/results.stats"));
  EXPECT_TRUE(fs::exists("out/results-1.stats"));
  EXPECT_EQ(first.activationWriter, nullptr);
  std::string rt = readFile("out/results.txt");
  EXPECT_NE(rt.find("\n; Results for batch \"stdin\"\n"), std::string::npos);
  EXPECT_TRUE(readFile("out/results-1.stats")
                  .starts_with("; VELM-SEM 1.2.1.3 Result Statistics File\n"
                               "; Random seed: 100\n; Language: Tiny\n"));
  // The second run, with other values, kept the first one's parameters file
  // and wrote its own beside it, which its RT file names.
  EXPECT_EQ(readFile("out/parameters").find("\nLetterNoise 0.01*\n"), std::string::npos);
  EXPECT_NE(readFile("out/parameters").find("\n# Random seed: 99\n"), std::string::npos);
  EXPECT_NE(readFile("out/parameters-1").find("\nLetterNoise 0.01*\n"), std::string::npos);
  EXPECT_TRUE(readFile("out/results-1.txt")
                  .starts_with("; VELM-SEM 1.2.1.3 Reaction Times File\n; Random seed: 100\n"
                               "; Parameters file: parameters-1\n; Language: Tiny\n"));
  // The first run's parameters file has its usual name, so its RT file has no line pointing to it.
  EXPECT_EQ(rt.find("; Parameters file:"), std::string::npos);
}

// The braces end each run's ResultFiles before the next step. The seeds differ, 1 and then 2, but
// the model's values do not, and a new seed alone does not call for a second parameters file.
TEST_F(ResultFilesTest, ReusedResultDirectoryReplacesAParametersFileOfTheSameValues) {
  Options options;
  options.input = "cat";
  options.resultDirectory = "out";
  { ResultFiles first = createResultFiles(options, "cat", model_, 1, statistics_); }
  { ResultFiles again = createResultFiles(options, "cat", model_, 2, statistics_); }
  // Seed 2 shows that the file was written anew and not merely kept.
  EXPECT_NE(readFile("out/parameters").find("\n# Random seed: 2\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("out/parameters-1"));
  // The RT file is still numbered, since cat.RT remains from the first run.
  EXPECT_EQ(readFile("out/cat-1.RT").find("; Parameters file:"), std::string::npos);
}

TEST_F(ResultFilesTest, ResultDirectoryThatIsAFileIsReportedUnderTheParametersFileName) {
  // The temporary stream closes at the end of this statement, so out exists as a regular file
  // before the call.
  std::ofstream("out") << "x";
  Options options;
  options.input = "cat";
  options.resultDirectory = "out";
  try {
    createResultFiles(options, "cat", model_, 1, statistics_);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Cannot write parameters file out/parameters: Not a directory");
  }
}

}  // namespace
}  // namespace velm
