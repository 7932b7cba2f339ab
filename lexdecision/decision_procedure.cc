#include "lexdecision/decision_procedure.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "lexdecision/byte_words.h"

namespace velmld {

namespace {

// readCycle for cycles of ten digits or more, kept out of line.
[[gnu::noinline]] bool readLongCycle(std::string_view digits, int32_t& cycle) {
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cycle);
  return error == std::errc() && end == digits.data() + digits.size();
}

// The cycle digits as a 32-bit integer. A cycle too large for it cannot come
// from velm; such a line is treated as one that does not match. Nine digits
// or fewer always fit, and are added up directly.
inline bool readCycle(std::string_view digits, int32_t& cycle) {
  if (digits.empty() || digits.size() > 9) return readLongCycle(digits, cycle);
  cycle = 0;
  for (char digit : digits) cycle = cycle * 10 + (digit - '0');
  return true;
}

// Powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// An activation as velm writes it, "%f" of a number below 10: a digit, the
// point and six decimals. The digits are read as one integer, eight bytes at
// once with a '0' in front of the first digit and that digit in the point's
// place, and divided by 10^6 as readShortDecimal would.
bool readVelmActivation(std::string_view number, double& value) {
  // A number the pattern took, of eight characters with the point second and
  // a digit first, has digits in the six others.
  if (number.size() != 8 || number[1] != '.' || number[0] < '0' || number[0] > '9') return false;
  uint64_t word = loadWord(number.data());
  word = (word & ~uint64_t{0xFFFF}) | ((word & 0xFF) << 8) | '0';
  value = static_cast<double>(eightDigitsValue(word)) / kPowersOfTen[6];
  return true;
}

// The quick path for the numbers velm writes ("%f", six decimals): a number
// of at most 15 digits, read as an integer and divided by a power of ten.
// Both operands are exact doubles, so the quotient is the correctly rounded
// value, the one from_chars gives. The text is a number the line pattern
// has accepted. Returns false for longer numbers.
bool readShortDecimal(std::string_view number, double& value) {
  const char* at = number.data();
  const char* end = at + number.size();
  bool negative = *at == '-';
  if (negative || *at == '+') ++at;
  const char* point = std::find(at, end, '.');
  int fractionDigits = point == end ? 0 : static_cast<int>(end - point - 1);
  if (end - at - (point != end) > 15) return false;
  uint64_t mantissa = 0;
  for (; at < point; ++at) mantissa = mantissa * 10 + static_cast<uint64_t>(*at - '0');
  for (at = point + (point != end); at < end; ++at) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(*at - '0');
  }
  value = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  if (negative) value = -value;
  return true;
}

// readValue for a number not in velm's own form, kept out of line so that
// the quick path inlines.
[[gnu::noinline]] bool readOtherValue(std::string_view number, double& value) {
  if (readShortDecimal(number, value)) return true;
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);  // from_chars takes no plus
  const char* last = number.data() + number.size();
  auto [end, error] = std::from_chars(number.data(), last, value);
  if (error == std::errc()) return end == last;
  if (error != std::errc::result_out_of_range) return false;
  std::string_view digits = number.substr(!number.empty() && number[0] == '-');
  std::string_view whole = digits.substr(0, digits.find('.'));
  if (whole.find_first_not_of('0') != std::string_view::npos) return false;
  value = 0.0;
  return true;
}

// A number of the form [-+]?\d*\.?\d+ as a double. A value too large for a
// double cannot come from velm; such a line is treated as one that does not
// match. A value too small for one (only zeros before the point, hundreds
// after it) reads as 0.
inline bool readValue(std::string_view number, double& value) {
  return readVelmActivation(number, value) || readOtherValue(number, value);
}

}  // namespace

DecisionProcedure::DecisionProcedure(const DecisionOptions& options)
    : options_(options), fastGuessCriterion_(options.fastGuess), deadline_(options.deadline) {}

// Most lines match no pattern; accept() passes only the others on, inline.
// Each kind has a function of its own, kept out of line so that each pays
// only for the registers it uses: the frequent lines take a short path.
bool DecisionProcedure::acceptActivationLine(const LineMatch& match) {
  decision_.activationLinesFound = true;
  switch (match.kind) {
    case LineKind::Feature:
      return featureLine(match);
    case LineKind::Entry:
      return entryLine(match);
    case LineKind::Total:
      return totalLine(match);
    case LineKind::None:
      break;
  }
  return false;
}

Decision DecisionProcedure::result() const {
  Decision decision = decision_;
  decision.orthography = orthographyWithoutBlanks();
  return decision;
}

// A feature line of a cycle beyond the deadline means the deadline has passed
// without a total line deciding it (velm omits totals below its minimum).
[[gnu::noinline]] bool DecisionProcedure::featureLine(const LineMatch& match) {
  int32_t cycle = 0;
  if (!readCycle(match.cycle, cycle)) return false;
  if (cycle > deadline_) return decide(Verdict::No, DecisionReason::DeadlineReached, deadline_);
  if (cycle == options_.orthographyCycle) addToOrthography(match.text[0]);
  return false;
}

// Out of line: only the feature lines of one cycle come here.
[[gnu::noinline]] void DecisionProcedure::addToOrthography(char letter) { orthography_ += letter; }

// Most entry lines are below the criterion, so the cycle is read only for
// one that decides.
[[gnu::noinline]] bool DecisionProcedure::entryLine(const LineMatch& match) {
  double activation = 0.0;
  if (!readValue(match.value, activation) || !(activation >= options_.entryCriterion)) {
    return false;
  }
  return entryCriterionMet(match);
}

[[gnu::noinline]] bool DecisionProcedure::entryCriterionMet(const LineMatch& match) {
  if (options_.pedantic && match.text != orthographyWithoutBlanks()) return false;
  int32_t cycle = 0;
  return readCycle(match.cycle, cycle) &&
         decide(Verdict::Yes, DecisionReason::EntryCriterion, cycle);
}

[[gnu::noinline]] bool DecisionProcedure::totalLine(const LineMatch& match) {
  int32_t cycle = 0;
  double total = 0.0;
  if (!readCycle(match.cycle, cycle) || !readValue(match.value, total)) return false;
  if (cycle == options_.updateCycle) {
    if (total >= options_.updateFastGuessCriterion) {
      fastGuessCriterion_ = options_.reducedFastGuess;
      decision_.fastGuessUpdated = true;
    }
    if (total >= options_.updateDeadlineCriterion) {
      deadline_ = options_.lengthenedDeadline;
      decision_.deadlineUpdated = true;
    }
  }
  if (total >= fastGuessCriterion_) return decide(Verdict::Yes, DecisionReason::FastGuess, cycle);
  if (cycle == deadline_) return decide(Verdict::No, DecisionReason::DeadlineReached, cycle);
  return false;
}

bool DecisionProcedure::decide(Verdict verdict, DecisionReason reason, int32_t cycle) {
  decision_.verdict = verdict;
  decision_.reason = reason;
  decision_.cycle = cycle;
  return true;
}

std::string_view DecisionProcedure::orthographyWithoutBlanks() const {
  std::string_view letters = orthography_;
  std::size_t last = letters.find_last_not_of('+');
  return letters.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace velmld
