// The language information block, line by line.
#include <gtest/gtest.h>

#include <string>

#include "language/language_block.h"
#include "tests/support/language_copy.h"
#include "tests/support/tiny_network.h"

namespace velm {
namespace {

using testing::LanguageCopy;
using testing::TinyNetwork;

// The tiny language: 6 layer letters, 4 features, 8 phonemes, 12 spellings
// (assesses skipped at 6 positions), 12 pronunciations in COMBINED mode
// (sea and see share si), 10 semantic units, 7 links, and its rule file.
const char* const kTinyBlock =
    "Language: Tiny\n"
    "- Version: 0.1\n"
    "- Date: 2024-01-01\n"
    "- Created by: velm tests\n"
    "- Letters: 7 Visual Features: 4 Phonemes: 9\n"
    "- Orthographic Lexicon entries: 12 (skipped 1 that were too large)\n"
    "- Phonological Lexicon entries: 12 (using COMBINED entries for homophones)\n"
    "- Semantics Layer entries: 10 (7 lateral links)\n"
    "- Multi-Letter rules: 2 Context-Sensitive rules: 1 Two-Letter rules: 1\n"
    "- One-To-Multi rules: 1 Single-Letter rules: 7 Output rules: 1\n"
    "- Body rules: 1\n"
    "Settings:\n"
    "- Visual Feature and Letter Layer units: 6 Phoneme Layer: 6\n";

TEST(LanguageBlockTest, DescribesTheTinyLanguageAndItsNetwork) {
  TinyNetwork network;
  // Exact equality fixes order, spacing and the final newline. The expected 9 phonemes are the
  // tiny language's 8 plus the blank.
  EXPECT_EQ(languageBlock(network.model, ""), kTinyBlock);
}

TEST(LanguageBlockTest, PrefixStartsEveryLine) {
  TinyNetwork network;
  std::string block = languageBlock(network.model, "; ");
  size_t lines = 0;
  // Each step lands just past a newline, so the last line must end in one too: npos + 1 would wrap
  // to 0 and restart the scan.
  for (size_t at = 0; at < block.size(); at = block.find('\n', at) + 1, ++lines)
    EXPECT_EQ(block.compare(at, 2, "; "), 0) << block.substr(at);
  // The count also rejects an empty block, for which the loop would check nothing.
  EXPECT_EQ(lines, 13u);
}

TEST(LanguageBlockTest, SeparateHomophonesAndNoSkippedEntries) {
  // At eight positions the eight-letter "assesses" fits, giving 13 spellings instead of 12; with
  // separate homophones sea and see no longer share si.
  TinyNetwork network(testing::tinyLanguageDirectory(), true, 8, 8);
  std::string block = languageBlock(network.model, "");
  // The newline directly after 13 shows that the "(skipped ...)" note is gone when nothing was
  // skipped.
  EXPECT_NE(block.find("- Orthographic Lexicon entries: 13\n"
                       "- Phonological Lexicon entries: 14 (using SEPARATE entries for "
                       "homophones)\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("Layer units: 8 Phoneme Layer: 8\n"), std::string::npos);
}

TEST(LanguageBlockTest, UnknownPropertiesShowOrDisappear) {
  LanguageCopy copy;
  copy.write("properties", "name=Bare\nurl=Unknown\n");
  TinyNetwork bare(copy.path());
  std::string block = languageBlock(bare.model, "");
  // rfind from position 0 can match only at the start of the block. Ending the expected text at "-
  // Letters: " proves that neither a url of Unknown nor an absent status gets a line.
  EXPECT_EQ(block.rfind("Language: Bare\n- Version: Unknown\n- Date: Unknown\n"
                        "- Created by: Unknown\n- Letters: ",
                        0),
            0u)
      << block;

  // With no name given, the id supplies the language's name.
  copy.write("properties", "id=Other\nurl=http://example.org\nstatus=beta\n");
  TinyNetwork full(copy.path());
  block = languageBlock(full.model, "");
  EXPECT_NE(block.find("Language: Other\n"), std::string::npos);
  EXPECT_NE(block.find("- Created by: Unknown\n- URL: http://example.org\n- Status: beta\n"
                       "- Letters: "),
            std::string::npos)
      << block;
}

}  // namespace
}  // namespace velm
