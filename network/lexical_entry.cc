/*
 * Converts a spelling to blank-terminated unit indices once, at construction, so lookups by
 * position need no Language.
 */
#include "network/lexical_entry.h"

#include <algorithm>

#include "language/language.h"

namespace velm {

LexicalEntry::LexicalEntry(std::string spelling, EntryKind kind, const Language& language)
    : spelling_(std::move(spelling)) {
  codes_.reserve(spelling_.size() + 1);
  for (char c : spelling_)
    codes_.push_back(kind == EntryKind::Orthographic ? language.letterIndex(c)
                                                     : language.phonemeIndex(c));
  codes_.push_back(0);
}

int LexicalEntry::codeAt(int position) const {
  // Negative positions read as the blank too: for two characters, -1, 2 and 3 all give 0.
  return position >= 0 && position < length() ? codes_[position] : 0;
}

void LexicalEntry::link(int other) {
  // Linking 5, 2, 5 leaves 5, 2.
  if (std::find(links_.begin(), links_.end(), other) == links_.end()) links_.push_back(other);
}

}  // namespace velm
