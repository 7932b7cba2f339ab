// The progress line: its text, and that it goes to standard error only.
#include "driver/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/work_area.h"

namespace velm {
namespace {

TEST(Progress, TextGivesLinesRateAndTimeLeft) {
  struct Case {
    long done, total;
    double seconds;
    const char* text;
  };
  // In the third case 25 lines in 0.5 s give 50 lines/s, and the 75 left need 1.5 s, shown as 2.
  // With nothing done there is no rate to divide by, and with everything done no time left is
  // shown.
  const Case cases[] = {
      {0, 100, 0.0, "velm: 0 of 100 lines"},
      {0, 100, 2.0, "velm: 0 of 100 lines"},
      {25, 100, 0.5, "velm: 25 of 100 lines, 50 lines/s, 2 s left"},
      {100, 100, 4.0, "velm: 100 of 100 lines, 25 lines/s"},
  };
  for (const Case& c : cases) EXPECT_EQ(Progress::text(c.done, c.total, c.seconds), c.text);
}

TEST(Progress, ALogGetsWholeLinesAndTheLastOne) {
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  {
    Progress progress(3, false, log);
    progress.add(1);
    progress.add(2);
    progress.finish();
  }
  std::rewind(log);
  char buffer[256] = {};
  size_t size = std::fread(buffer, 1, sizeof(buffer) - 1, log);
  std::fclose(log);
  std::string text(buffer, size);
  EXPECT_EQ(text.rfind("velm: 3 of 3 lines", 0), 0u) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(Progress, GoesToStandardErrorAloneWhenAskedFor) {
  testing::WorkArea cwd;
  // The file has four lines but the total is 3: the comment is left out and the command counts
  // like a stimulus.
  cwd.write("words.txt", "# the lines\ncat\n!LetterNoise 0\nbat\n");
  // The empty string stands for a serial run, for which -j is not passed.
  for (const char* jobs : {"", "2"}) {
    std::vector<std::string> arguments = {"-q", "--nofiles", "-b", "words.txt"};
    if (*jobs) arguments.insert(arguments.end(), {"-j", jobs});
    testing::ProgramOutcome plain = cwd.velm(arguments);
    arguments.push_back("--progress");
    testing::ProgramOutcome shown = cwd.velm(arguments);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, plain.out);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(shown.err.rfind("velm: 3 of 3 lines", 0), 0u) << shown.err;
  }
}

}  // namespace
}  // namespace velm
