/*
 * Checks the helpers that read lines and files, split fields, match bytes, format messages and
 * judge number syntax, on chosen texts and on random ones. Fixed cases pin down readDataLine,
 * which then serves as the reference for DataLines, the reader of texts in memory; splitFields
 * does the same for splitFieldsInto. A changed rule therefore has to go into both functions of a
 * pair and into the fixed cases, because the comparison alone cannot tell which side is right. The
 * random texts come from std::mt19937 with constant seeds, so a failing text comes up again on the
 * next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/byte_mask.h"
#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/files.h"
#include "common/format.h"
#include "common/text.h"

namespace velm {
namespace {

// Each character of `comments` starts a comment by itself, so "#;" means either of the two. No
// position is passed, which matters for overlong lines: here they are split.
std::vector<std::string> readAllLines(const std::string& text, std::string_view comments = "#") {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string line;
  while (readDataLine(in, line, comments)) lines.push_back(line);
  return lines;
}

// Leading blanks go too, and a '#' behind blanks still counts as being at the line's start.
TEST(ReadDataLine, SkipsBlankAndCommentLinesAndTrimsTrailingSpace) {
  EXPECT_EQ(readAllLines("\n\n  # comment\n  first line  \t\n#x\n\tsecond\n"),
            (std::vector<std::string>{"first line", "second"}));
}

TEST(ReadDataLine, CarriageReturnsEndLines) {
  EXPECT_EQ(readAllLines("a b\r\nc\rd"), (std::vector<std::string>{"a b", "c", "d"}));
}

TEST(ReadDataLine, CommentCharacterOnlyCountsAtLineStart) {
  EXPECT_EQ(readAllLines("a # b\n;c\n", "#;"), (std::vector<std::string>{"a # b"}));
}

// The rest of an overlong line comes back as a line of its own and is not lost.
TEST(ReadDataLine, LongLineIsSplitAfterTheLimit) {
  std::string longLine(kMaxDataLineLength, 'x');
  std::vector<std::string> lines = readAllLines(longLine + "tail\nnext\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], "tail");
  EXPECT_EQ(lines[2], "next");
}

TEST(ReadDataLine, PositionCountsEveryLineOfTheFileAndTellsOverlongOnes) {
  std::string longLine(kMaxDataLineLength, 'x');
  std::istringstream in("\n# comment\r\nfirst\r\n\r\n  second\r\r" + longLine + "  \n" +
                        longLine + "tail\nlast");
  struct Expected {
    std::string line;
    long number;
    bool overlong;
  };
  const std::vector<Expected> expected = {
      {"first", 3, false}, {"second", 5, false}, {longLine, 7, false},
      {longLine, 8, true}, {"last", 9, false},
  };
  DataLinePosition position;
  std::string line;
  for (const Expected& e : expected) {
    ASSERT_TRUE(readDataLine(in, line, "#", &position)) << e.number;
    EXPECT_EQ(line, e.line) << e.number;
    EXPECT_EQ(position.line, e.number) << e.line.substr(0, 10);
    EXPECT_EQ(position.overlong, e.overlong) << e.number;
  }
  EXPECT_FALSE(readDataLine(in, line, "#", &position));
}

TEST(ReadDataLine, ByteOrderMarkIsSkippedOnlyAtTheStart) {
  // The literals are broken after \xbf because a hex escape takes in all the hex digits that
  // follow, and the 'c' of "cat" and the 'd' of "dog" are such digits.
  EXPECT_EQ(readAllLines("\xef\xbb\xbf" "cat\n\xef\xbb\xbf" "dog\n"),
            (std::vector<std::string>{"cat", "\xef\xbb\xbf" "dog"}));
  EXPECT_EQ(readAllLines("\xef\xbb\xbf# comment\nx\n"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(readAllLines("\xef\xbbx\n"), (std::vector<std::string>{"\xef\xbbx"}));
}

TEST(ReadDataLine, EmptyAndCommentOnlyInputGiveNoLine) {
  EXPECT_TRUE(readAllLines("").empty());
  EXPECT_TRUE(readAllLines("  \n# only\n\n").empty());
}

// The reader of texts in memory gives the stream reader's lines, on every
// text the tests above use and on every mix of the characters its rules
// look at.
TEST(DataLines, GiveTheLinesOfReadDataLine) {
  std::string longLine(kMaxDataLineLength, 'x');
  std::vector<std::string> texts = {
      "", "\n", "  \n# only\n\n", "\n\n  # comment\n  first line  \t\n#x\n\tsecond\n",
      "a b\r\nc\rd", "a # b\n;c\n", longLine + "tail\nnext\n", longLine + "\nnext",
      longLine + "   \t\nnext", longLine.substr(1) + "y \n", longLine + longLine + "z",
      "\xef\xbb\xbf" "cat\n\xef\xbb\xbf" "dog\n", "\xef\xbb\xbf# comment\nx\n", "\xef\xbbx\n",
      "\xef\xbb", std::string("nul\0in\n\0", 8), "\v\fa\v\fb\f\v\n", "last without end  "};
  // The texts above include one built with an explicit length of 8, since a constructor from a
  // plain literal would stop at its first NUL.
  std::mt19937 random(5);
  const char kAlphabet[] = {'a', ' ', '\t', '\n', '\r', '#', ';', '\v', '\xff', '\0'};
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    for (int i = static_cast<int>(random() % 40); i > 0; --i) text.push_back(kAlphabet[random() % 10]);
    texts.push_back(text);
  }
  // Long lines, cut at the longest length at every kind of character.
  for (int n = 0; n < 40; ++n) {
    std::string text;
    // About 15 of the 3000 characters are drawn from the alphabet, and about three of those end a
    // line, so the lines stay long.
    for (int i = 0; i < 3000; ++i) text.push_back(random() % 200 == 0 ? kAlphabet[random() % 10] : 'a');
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::vector<std::string> lines;
    DataLines reader(text, "#;");
    // The views are copied into strings, so the comparison does not depend on how long a view
    // stays valid.
    for (std::string_view line; reader.next(line);) lines.emplace_back(line);
    EXPECT_EQ(lines, readAllLines(text, "#;")) << printableText(text);
  }
}

TEST(ByteMask, MarksTheBytesOfTheValuesAmongTheFirstLength) {
  std::mt19937 random(3);
  const char kAlphabet[] = {'\n', '\r', 'a', '\0', '\xff', ' '};
  for (int n = 0; n < 5000; ++n) {
    char bytes[16];
    for (char& c : bytes) c = kAlphabet[random() % 6];
    // From 0 to 16. All 16 bytes are filled whatever the length, so a line end beyond it must
    // leave no bit: "\na\r" gives 1 for length 2 and 5 for length 3.
    const size_t length = random() % 17;
    uint32_t expected = 0;
    for (size_t i = 0; i < length; ++i) expected |= uint32_t{bytes[i] == '\n' || bytes[i] == '\r'} << i;
    // The extra parentheses keep the macro from taking the comma between the template arguments as
    // its own.
    EXPECT_EQ((byteMask<'\n', '\r'>(bytes, length)), expected) << length;
  }
}

TEST(ReadWholeFile, ReadsEveryByteOrTellsWhyNot) {
  std::string path = testing::TempDir() + "/velm-whole-file";
  std::string written(100000, '\0');
  // Runs through the values 0 to 250, so NULs, line ends and bytes above 127 all have to come back
  // unchanged.
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>(i * 7 % 251);
  std::ofstream(path, std::ios::binary) << written;
  std::string text = "old";
  ASSERT_TRUE(readWholeFile(path, text));
  EXPECT_EQ(text, written);
  // Empties the file; the read must then clear `text`, not leave the earlier contents in it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  ASSERT_TRUE(readWholeFile(path, text));
  EXPECT_EQ(text, "");
  std::remove(path.c_str());
  // Reset so that the value checked below can only come from this call.
  errno = 0;
  EXPECT_FALSE(readWholeFile(path, text));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(readWholeFile(testing::TempDir(), text));  // opens, but cannot be read
  EXPECT_EQ(errno, EISDIR);
}

// Separators at either end give no empty field. A separator list passed in replaces the default
// one, so with "-" the blank in "y z" is kept.
TEST(SplitFields, RunsOfSeparatorsCountAsOne) {
  EXPECT_EQ(splitFields("  a, b::c\t\td ,"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(splitFields(" ,:\t").empty());
  EXPECT_EQ(splitFields("x-y z", "-"), (std::vector<std::string>{"x", "y z"}));
  // Bytes above 127 (UTF-8) are field text, also beside a separator.
  EXPECT_EQ(splitFields("caf\xc3\xa9 \xff:x"), (std::vector<std::string>{"caf\xc3\xa9", "\xff", "x"}));
}

TEST(SplitFields, IntoAnArrayAsSplitFieldsSplits) {
  std::mt19937 random(9);
  const char kAlphabet[] = {'a', 'b', ' ', ':', ',', '\t', '-', '\xff', '\n'};
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (int i = static_cast<int>(random() % 30); i > 0; --i) text.push_back(kAlphabet[random() % 9]);
    std::vector<std::string> expected = splitFields(text);
    std::string_view fields[3];
    // The result counts all the fields of the text, also those beyond the three that the array can
    // take.
    ASSERT_EQ(splitFieldsInto(text, fields, 3), expected.size()) << text;
    for (size_t i = 0; i < std::min<size_t>(3, expected.size()); ++i)
      EXPECT_EQ(fields[i], expected[i]) << text;
  }
}

TEST(FormatMessage, FormatsAndTruncates) {
  EXPECT_EQ(formatMessage("%s: %d", "n", 5), "n: 5");
  std::string longText(5000, 'a');
  EXPECT_EQ(formatMessage("%s", longText.c_str()).size(), static_cast<size_t>(kMaxMessageLength));
}

TEST(EqualsIgnoreCase, ComparesLengthAndLetters) {
  EXPECT_TRUE(equalsIgnoreCase("ActivationRate", "ACTIVATIONrate"));
  EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
  EXPECT_FALSE(equalsIgnoreCase("abc", "abd"));
}

// The whole text must match: a sign may lead, at least one digit is needed, and an 'e' needs
// digits after it. Hex, "inf" and "nan" are refused although strtod would take them.
TEST(NumberSyntax, TableOfTexts) {
  struct Case {
    const char* text;
    bool integer;
    bool real;
  };
  const Case cases[] = {
      {"0", true, true},      {"-12", true, true},     {"+7", true, true},
      {"", false, false},     {"-", false, false},     {"1.5", false, true},
      {".5", false, true},    {"5.", false, true},     {"1e3", false, true},
      {"-2.5E-02", false, true}, {"1e", false, false}, {".", false, false},
      {"0x10", false, false}, {"inf", false, false},   {"nan", false, false},
      {"NAN", false, false},  {"1 ", false, false},    {" 1", false, false},
      {"1.2.3", false, false}, {"e5", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isInteger(c.text), c.integer) << c.text;
    EXPECT_EQ(isReal(c.text), c.real) << c.text;
  }
}

// The value decides, not the number of digits: "0002147483647" fits.
TEST(NumberSyntax, Int32IsAnIntegerThatFitsIn32Bits) {
  const std::pair<const char*, bool> cases[] = {
      {"2147483647", true},   {"2147483648", false},  {"-2147483648", true},
      {"-2147483649", false}, {"+2147483647", true},  {"0002147483647", true},
      {"99999999999", false}, {"0", true},            {"-0", true},
      {"1.0", false},         {"", false},
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(isInt32(text), fits) << text;
}

TEST(FileExists, ExistingMissingAndBrokenPaths) {
  EXPECT_TRUE(fileExists(TEST_DATA_DIR));
  EXPECT_FALSE(fileExists(std::string(TEST_DATA_DIR) + "/no-such-file"));
  // A path through a regular file is neither present nor absent.
  EXPECT_THROW(fileExists(std::string(SOURCE_DIR) + "/CMakeLists.txt/x"), Error);
}

}  // namespace
}  // namespace velm
