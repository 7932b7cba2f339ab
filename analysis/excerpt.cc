#include "analysis/excerpt.h"

namespace analysis {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string excerpt(std::string_view text) {
  if (text.size() <= kExcerptLength) return std::string(text);
  // A UTF-8 character has at most three continuation bytes.
  std::size_t cut = kExcerptLength;
  for (int back = 0; back < 3 && isContinuationByte(text[cut]); ++back) --cut;
  if (isContinuationByte(text[cut])) cut = kExcerptLength;  // not UTF-8: cut anywhere
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace analysis
