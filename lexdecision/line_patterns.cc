#include "lexdecision/line_patterns.h"

namespace velmld {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A cursor over one line. Every step either advances past what it accepts
// and returns true, or returns false; a false step ends the match.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line) {}

  bool literal(std::string_view text) {
    if (line_.substr(at_, text.size()) != text) return false;
    at_ += text.size();
    return true;
  }

  // One or more characters for which accept holds; the run goes to group.
  template <typename Predicate>
  bool run(Predicate accept, std::string_view& group) {
    std::size_t start = at_;
    while (at_ < line_.size() && accept(line_[at_])) ++at_;
    group = line_.substr(start, at_ - start);
    return at_ > start;
  }

  bool digits(std::string_view& group) { return run(isDigit, group); }

  // [-+]?\d*\.?\d+ followed by what stops(c) accepts or by the end of the
  // line. No character of the number is accepted by stops, so the number is
  // exactly the text before the first such character.
  template <typename Predicate>
  bool number(Predicate stops, std::string_view& group) {
    std::size_t start = at_;
    while (at_ < line_.size() && !stops(line_[at_])) ++at_;
    group = line_.substr(start, at_ - start);
    return isNumber(group);
  }

  // \s*$
  bool onlySpaceToEnd() {
    for (; at_ < line_.size(); ++at_) {
      if (!isSpace(line_[at_])) return false;
    }
    return true;
  }

 private:
  // The whole text is [-+]?\d*\.?\d+: optional sign, then digits with at least
  // one digit after an optional point.
  static bool isNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digitsBefore = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digitsBefore;
    if (i == text.size()) return digitsBefore > 0;
    if (text[i] != '.') return false;
    ++i;
    std::size_t digitsAfter = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digitsAfter;
    return i == text.size() && digitsAfter > 0;
  }

  std::string_view line_;
  std::size_t at_ = 0;
};

bool isBit(char c) { return c == '0' || c == '1'; }
bool isNotSpace(char c) { return !isSpace(c); }
bool isBlank(char c) { return c == ' '; }

// Each returns true and fills match (kind included) when the line is of its
// kind; otherwise returns false and leaves match unspecified.
bool matchFeatureLine(std::string_view line, LineMatch& match) {
  Scanner scan(line);
  std::string_view ignored;
  if (!(scan.literal("Cycle") && scan.digits(match.cycle) && scan.literal(" VF") &&
        scan.digits(ignored) && scan.literal(" ") && scan.run(isBit, ignored) &&
        scan.literal(" "))) {
    return false;
  }
  // (\S) is exactly one character: a second one is not \s.
  std::string_view letter;
  if (!scan.run(isNotSpace, letter) || letter.size() != 1) return false;
  if (!scan.onlySpaceToEnd()) return false;
  match.kind = LineKind::Feature;
  match.text = letter;
  match.value = {};
  return true;
}

bool matchEntryLine(std::string_view line, LineMatch& match) {
  Scanner scan(line);
  if (!(scan.literal("Cycle") && scan.digits(match.cycle) && scan.literal(" Orth ") &&
        scan.number(isBlank, match.value) && scan.literal(" ") &&
        scan.run(isNotSpace, match.text) && scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Entry;
  return true;
}

bool matchTotalLine(std::string_view line, LineMatch& match) {
  Scanner scan(line);
  if (!(scan.literal("TO Cycle") && scan.digits(match.cycle) && scan.literal(" ") &&
        scan.number(isSpace, match.value) && scan.onlySpaceToEnd())) {
    return false;
  }
  match.kind = LineKind::Total;
  match.text = {};
  return true;
}

}  // namespace

LineMatch matchLine(std::string_view line) {
  LineMatch match;
  // The first byte rules out all but one family, which keeps skipped lines cheap.
  if (!line.empty() && line[0] == 'C') {
    if (matchFeatureLine(line, match) || matchEntryLine(line, match)) return match;
  } else if (!line.empty() && line[0] == 'T') {
    if (matchTotalLine(line, match)) return match;
  }
  return LineMatch{};
}

}  // namespace velmld
