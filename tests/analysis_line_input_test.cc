// The line reader and the message excerpts that velmcsv and velmplot share:
// lines come out whole across the reader's internal pieces, up to the limit
// and no further; excerpts keep UTF-8 characters whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/error.h"
#include "analysis/excerpt.h"
#include "analysis/line_input.h"

namespace analysis {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  LineInput input(in, "in");
  std::vector<std::string> lines;
  for (std::string line; input.next(line);) lines.push_back(line);
  return lines;
}

// The message of the Error that reading all of `text` raises.
std::string readingError(const std::string& text) {
  try {
    linesOf(text);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(AnalysisLineInput, LinesComeOutWholeAtEveryLengthUpToTheLimit) {
  const std::string atLimit(kMaxLineLength, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\n\ntwo\n", {"one", "", "two"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"a\rb\r\r\n", {"a\rb\r"}},
      {atLimit + "\n" + atLimit, {atLimit, atLimit}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << c.text.substr(0, 20);
  // Around the sizes of the pieces the reader takes at a time.
  for (size_t length : {65534u, 65535u, 65536u, 65537u, 131070u, 131071u, 131072u}) {
    std::string line(length, 'b');
    EXPECT_EQ(linesOf(line + "\nnext\n"), (std::vector<std::string>{line, "next"})) << length;
    EXPECT_EQ(linesOf(line), std::vector<std::string>{line}) << length;
    EXPECT_EQ(linesOf(line + "\r\n"), std::vector<std::string>{line}) << length;
  }
}

TEST(AnalysisLineInput, ALineBeyondTheLimitIsAnErrorNamingIt) {
  const std::string message = "a line longer than 1048576 bytes, which velm never writes";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {std::string(kMaxLineLength + 1, 'c'), "in:1: " + message},
      {"first\n" + std::string(kMaxLineLength + 1, 'c') + "\n", "in:2: " + message},
      {"first\n\n" + std::string(5 * kMaxLineLength, 'c'), "in:3: " + message},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readingError(c.text), c.error);
  }
}

TEST(AnalysisExcerpt, CutsAtEightyBytesWithoutSplittingACharacter) {
  const std::string e = "\xc3\xa9";       // é, two bytes
  const std::string euro = "\xe2\x82\xac";  // €, three bytes
  struct Case {
    std::string text;
    std::string excerpt;
  } cases[] = {
      {"", ""},
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "..."},
      {std::string(78, 'x') + e, std::string(78, 'x') + e},
      {std::string(79, 'x') + e, std::string(79, 'x') + "..."},
      {std::string(78, 'x') + euro, std::string(78, 'x') + "..."},
      {std::string(77, 'x') + euro + "y", std::string(77, 'x') + euro + "..."},
      // Not UTF-8: a run of continuation bytes is cut at 80.
      {std::string(100, '\x80'), std::string(80, '\x80') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(excerpt(c.text), c.excerpt) << c.text.size();
}

}  // namespace
}  // namespace analysis
