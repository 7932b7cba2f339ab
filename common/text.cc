/*
 * Compares, converts and tests short texts byte by byte. The number tests walk an index through
 * the text with shared helpers that skip a sign or a run of digits, and accept only when the index
 * reaches the end, so blanks and trailing characters are refused. None of them converts the text
 * to a number.
 */
#include "common/text.h"

#include <cctype>

namespace velm {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances `i` over digits; returns how many there were.
size_t skipDigits(std::string_view text, size_t& i) {
  size_t start = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i - start;
}

void skipSign(std::string_view text, size_t& i) {
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
}

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is defined only for unsigned char values and EOF, so a char that may be negative is
    // cast first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string toLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool isInteger(std::string_view text) {
  size_t i = 0;
  skipSign(text, i);
  return skipDigits(text, i) > 0 && i == text.size();
}

std::string printableText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      // The high half of the byte gives the first digit and the low half the second: a newline,
      // 0x0a, becomes \x0a. A backslash in the text is itself printable and stays as it is.
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

bool isInt32(std::string_view text) {
  if (!isInteger(text)) return false;
  size_t i = 0;
  // isInteger has ensured at least one digit, so text[0] exists.
  bool negative = text[0] == '-';
  skipSign(text, i);
  while (i + 1 < text.size() && text[i] == '0') ++i;  // leading zeros
  std::string_view digits = text.substr(i);
  std::string_view limit = negative ? "2147483648" : "2147483647";
  // Without leading zeros a shorter number is smaller, and texts of equal length compare in
  // numeric order. So 2147483648 is refused, while -2147483648 equals its limit and passes.
  return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

bool isReal(std::string_view text) {
  size_t i = 0;
  skipSign(text, i);
  size_t digits = skipDigits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    // Digits on both sides of the point are counted together, so that a lone "." fails.
    digits += skipDigits(text, i);
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    skipSign(text, i);
    if (skipDigits(text, i) == 0) return false;
  }
  return i == text.size();
}

}  // namespace velm
