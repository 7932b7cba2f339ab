#include "lexdecision/line_patterns.h"

#include <cstdint>
#include <cstring>

#include "lexdecision/byte_words.h"

namespace velmld {

namespace {

// Character classes as function objects, so that the scanner's loops inline
// them. A class whose runs are long (the bits of a feature, a spelling) also
// marks, eight bytes at once, the bytes that may end a run of it: every byte
// outside the class (and perhaps a few inside it), zero among them. Runs of
// the others are short, and read a byte at a time.
struct Digit {
  bool operator()(char c) const { return c >= '0' && c <= '9'; }
};
struct Space {
  bool operator()(char c) const { return c == ' ' || (c >= '\t' && c <= '\r'); }
};
struct NotSpace {
  bool operator()(char c) const { return !Space()(c); }
  static uint64_t markEnds(uint64_t word) { return markBelowExclamation(word); }
};
struct Bit {
  bool operator()(char c) const { return c == '0' || c == '1'; }
  static uint64_t markEnds(uint64_t word) { return markNonBits(word); }
};
struct Blank {
  bool operator()(char c) const { return c == ' '; }
};

// Whether the sixteen bytes from `at` start with "Orth d.dddddd ".
bool isQuickEntryHead(const char* at) {
  return (loadWord(at) & kFirstBytes<5>) == wordOf("Orth ") &&
         isDigitPointSixDigits(loadWord(at + 5)) && at[13] == ' ';
}

// A cursor over one line. Every step either advances past what it accepts
// and returns true, or returns false; a false step ends the match.
class Scanner {
 public:
  explicit Scanner(std::string_view line)
      : begin_(line.data()), at_(line.data()), end_(line.data() + line.size()) {}

  // "Cycle(\d+) " with the digits to group; on a line of kQuickLineLength
  // bytes or more with a cycle of at most seven digits, as velm writes them,
  // through quickCycleDigits.
  bool cyclePrefix(std::string_view& group) {
    if (static_cast<std::size_t>(end_ - at_) >= kQuickLineLength) {
      int digits = quickCycleDigits(at_);
      if (digits < 0) return false;
      if (digits < 8) {
        group = std::string_view(at_ + 5, digits);
        at_ += 5 + digits;
        return digits > 0 && literal(" ");
      }
    }
    return literal("Cycle") && run(Digit(), group) && literal(" ");
  }

  // The next character, or '\0' at the end of the line.
  char peek() const { return at_ < end_ ? *at_ : '\0'; }

  template <std::size_t N>
  bool literal(const char (&text)[N]) {
    constexpr std::size_t size = N - 1;  // without the terminating null
    if (static_cast<std::size_t>(end_ - at_) < size || std::memcmp(at_, text, size) != 0) {
      return false;
    }
    at_ += size;
    return true;
  }

  // One or more characters of the class; the run goes to group.
  template <typename Class>
  bool run(Class accept, std::string_view& group) {
    const char* start = at_;
    skip(accept);
    group = std::string_view(start, at_ - start);
    return at_ > start;
  }

  // "Orth ([-+]?\d*\.?\d+) " as velm writes it where sixteen bytes are left,
  // with an activation below 10 ("%f": a digit, the point and six digits):
  // read in two words. Returns false and stays where it is otherwise.
  bool quickEntryHead(std::string_view& value) {
    if (end_ - at_ < 16 || !isQuickEntryHead(at_)) return false;
    value = std::string_view(at_ + 5, 8);
    at_ += 14;
    return true;
  }

  // One character of the class, to group.
  template <typename Class>
  bool one(Class accept, std::string_view& group) {
    if (at_ == end_ || !accept(*at_)) return false;
    group = std::string_view(at_++, 1);
    return true;
  }

  // [-+]?\d*\.?\d+ followed by a character of the class stops or by the end
  // of the line. The number is read as far as it goes: a shorter one would be
  // followed by a digit or a point, which stops never contains.
  template <typename Class>
  bool number(Class stops, std::string_view& group) {
    const char* start = at_;
    if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    const char* digits = at_;
    skip(Digit());
    if (at_ < end_ && *at_ == '.') {
      digits = ++at_;
      skip(Digit());
    }
    group = std::string_view(start, at_ - start);
    return at_ > digits && (at_ == end_ || stops(*at_));
  }

  // \s*$
  bool onlySpaceToEnd() {
    for (; at_ < end_; ++at_) {
      if (!Space()(*at_)) return false;
    }
    return true;
  }

 private:
  // Advances past the characters of the class (none, or the rest of the line).
  template <typename Class>
  void skip(Class accept) {
    if constexpr (requires { Class::markEnds(uint64_t{0}); }) skipWords<Class>();
    while (at_ < end_ && accept(*at_)) ++at_;
  }

  // Advances eight bytes at a time while none of them may end a run of the
  // class, then to the first that may, for the byte loop to look at. The
  // last bytes of a line of eight or more are read as its last word, shifted
  // so that the bytes before at_ drop out and zeros, which end every run,
  // come in after the end.
  template <typename Class>
  void skipWords() {
    while (end_ - at_ >= 8) {
      uint64_t ends = Class::markEnds(loadWord(at_));
      if (ends != 0) {
        at_ += firstMarked(ends);
        return;
      }
      at_ += 8;
    }
    std::size_t left = static_cast<std::size_t>(end_ - at_);
    if (left > 0 && end_ - begin_ >= 8) {
      at_ += firstMarked(Class::markEnds(loadWord(end_ - 8) >> (8 * (8 - left))));
    }
  }

  const char* begin_;
  const char* at_;
  const char* end_;
};

// After "Cycle(\d+) ": VF\d+ [01]+ (\S)\s*
bool matchFeatureRest(Scanner& scan, LineMatch& match) {
  std::string_view ignored;
  std::string_view letter;
  if (!(scan.literal("VF") && scan.run(Digit(), ignored) && scan.literal(" ") &&
        scan.run(Bit(), ignored) && scan.literal(" ") && scan.one(NotSpace(), letter) &&
        scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Feature;
  match.text = letter;
  return true;
}

// After "Cycle(\d+) ": Orth ([-+]?\d*\.?\d+) (\S+)\s*
bool matchEntryRest(Scanner& scan, LineMatch& match) {
  if (!((scan.quickEntryHead(match.value) ||
         (scan.literal("Orth ") && scan.number(Blank(), match.value) && scan.literal(" "))) &&
        scan.run(NotSpace(), match.text) && scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Entry;
  return true;
}

// After "Cycle(\d+) ": the rest of a feature or an entry line, told apart by
// their first character.
bool matchCycleRest(Scanner& scan, LineMatch& match) {
  switch (scan.peek()) {
    case 'V': return matchFeatureRest(scan, match);
    case 'O': return matchEntryRest(scan, match);
    default: return false;
  }
}

// TO Cycle(\d+) ([-+]?\d*\.?\d+)\s*
bool matchTotalLine(std::string_view line, LineMatch& match) {
  Scanner scan(line);
  if (!(scan.literal("TO Cycle") && scan.run(Digit(), match.cycle) && scan.literal(" ") &&
        scan.number(Space(), match.value) && scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Total;
  return true;
}

}  // namespace

// The feature and entry patterns share the prefix "Cycle(\d+) " and differ
// in the next character, so the prefix is read once; they and the total
// pattern exclude one another, so the order of the tries does not matter.
LineMatch matchLine(std::string_view line) {
  LineMatch match;
  bool matched = false;
  if (!line.empty() && line[0] == 'T') {
    matched = matchTotalLine(line, match);
  } else {
    Scanner scan(line);
    matched = scan.cyclePrefix(match.cycle) && matchCycleRest(scan, match);
  }
  if (!matched) match = LineMatch{};
  return match;
}

}  // namespace velmld
