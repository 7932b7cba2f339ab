#include "lexdecision/line_patterns.h"

#include <cstring>

namespace velmld {

namespace {

// Character classes as function objects, so that the scanner's loops inline them.
struct Digit {
  bool operator()(char c) const { return c >= '0' && c <= '9'; }
};
struct Space {
  bool operator()(char c) const { return c == ' ' || (c >= '\t' && c <= '\r'); }
};
struct NotSpace {
  bool operator()(char c) const { return !Space()(c); }
};
struct Bit {
  bool operator()(char c) const { return c == '0' || c == '1'; }
};
struct Blank {
  bool operator()(char c) const { return c == ' '; }
};

// A cursor over one line. Every step either advances past what it accepts
// and returns true, or returns false; a false step ends the match.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : at_(line.data()), end_(line.data() + line.size()) {}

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
    while (at_ < end_ && accept(*at_)) ++at_;
    group = std::string_view(start, at_ - start);
    return at_ > start;
  }

  // [-+]?\d*\.?\d+ followed by a character of the class stops or by the end
  // of the line. The number is read as far as it goes: a shorter one would be
  // followed by a digit or a point, which stops never contains.
  template <typename Class>
  bool number(Class stops, std::string_view& group) {
    const char* start = at_;
    if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    const char* digits = at_;
    while (at_ < end_ && Digit()(*at_)) ++at_;
    if (at_ < end_ && *at_ == '.') {
      digits = ++at_;
      while (at_ < end_ && Digit()(*at_)) ++at_;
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
  const char* at_;
  const char* end_;
};

// After "Cycle(\d+) ": VF\d+ [01]+ (\S)\s*
bool matchFeatureRest(Scanner& scan, LineMatch& match) {
  std::string_view ignored;
  std::string_view letter;
  if (!(scan.literal("VF") && scan.run(Digit(), ignored) && scan.literal(" ") &&
        scan.run(Bit(), ignored) && scan.literal(" ") && scan.run(NotSpace(), letter) &&
        letter.size() == 1 && scan.onlySpaceToEnd())) {
    return false;  // (\S) is one character: a second one would have to be \s
  }
  match.kind = LineKind::Feature;
  match.text = letter;
  return true;
}

// After "Cycle(\d+) ": Orth ([-+]?\d*\.?\d+) (\S+)\s*
bool matchEntryRest(Scanner& scan, LineMatch& match) {
  if (!(scan.literal("Orth ") && scan.number(Blank(), match.value) && scan.literal(" ") &&
        scan.run(NotSpace(), match.text) && scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Entry;
  return true;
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
    matched = scan.literal("Cycle") && scan.run(Digit(), match.cycle) && scan.literal(" ") &&
              (scan.peek() == 'V' ? matchFeatureRest(scan, match) : matchEntryRest(scan, match));
  }
  return matched ? match : LineMatch{};
}

}  // namespace velmld
