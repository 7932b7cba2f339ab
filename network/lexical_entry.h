// LexicalEntry: one word form (spelling, codes, frequency, links) built on
// its own and then added to a LexiconEntries, which copies it into its flat
// arrays, so an entry is a short-lived value. The vocabulary reader adds its
// entries by parts instead; EntryKind names the alphabet of the codes for
// both.
#ifndef VELM_NETWORK_LEXICAL_ENTRY_H_
#define VELM_NETWORK_LEXICAL_ENTRY_H_

#include <string>
#include <vector>

namespace velm {

class Language;

enum class EntryKind { Orthographic, Phonological };

class LexicalEntry {
 public:
  // Codes are the letter (Orthographic) or phoneme (Phonological) indices of
  // the characters of `spelling` in `language`, -1 for a character that is
  // not a unit, followed by 0 for the blank. Frequency 0, no links.
  LexicalEntry(std::string spelling, EntryKind kind, const Language& language);

  const std::string& spelling() const { return spelling_; }
  // Number of characters plus 1, the blank.
  int length() const { return static_cast<int>(codes_.size()); }
  const std::vector<int>& codes() const { return codes_; }
  // The code at `position`, or 0 (the blank) at or beyond length().
  int codeAt(int position) const;

  float frequency() const { return frequency_; }
  void setFrequency(float frequency) { frequency_ = frequency; }
  void addFrequency(float frequency) { frequency_ += frequency; }

  // Links are indices of entries in the lexicon of the other kind, in the
  // order linked; link() appends `other` unless it is already there.
  const std::vector<int>& links() const { return links_; }
  void link(int other);

 private:
  std::string spelling_;
  std::vector<int> codes_;
  float frequency_ = 0.0f;
  std::vector<int> links_;
};

}  // namespace velm

#endif  // VELM_NETWORK_LEXICAL_ENTRY_H_
