#include "gpc/rule_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"

namespace velm {

namespace {

// The file is read in pieces that fit a line buffer of this size, the
// terminating zero included.
constexpr size_t kLineBufferSize = 512;

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The six fields of one rule line.
struct RuleLine {
  char usage = '\0';
  std::string type;
  std::string specification;
  std::string output;
  char protection = '\0';
  float strength = 0.0f;
};

// Reads the next piece of at most kLineBufferSize - 1 characters, up to and
// including a line feed. False at end of input.
bool readRulePiece(std::istream& in, std::string& piece) {
  piece.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return false;
  while (piece.size() < kLineBufferSize - 1) {
    int c = buffer->sbumpc();
    if (c == EOF) break;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}

bool isBlankOrComment(const std::string& piece) {
  for (char c : piece) {
    if (!isSpace(c)) return c == '#';
  }
  return true;
}

// Reads the fields of a rule line the way "%c %s %s %s %c %f " scans it: the
// usage is the very first character, blanks match any amount of white space,
// and the protection is the first non-blank character after the output.
class RuleLineScanner {
 public:
  explicit RuleLineScanner(const std::string& line) : line_(line) {}

  bool scan(RuleLine& rule) {
    if (line_.empty()) return false;
    rule.usage = line_[0];
    position_ = 1;
    return word(rule.type) && word(rule.specification) && word(rule.output) &&
           character(rule.protection) && real(rule.strength);
  }

 private:
  void skipSpace() {
    while (position_ < line_.size() && isSpace(line_[position_])) ++position_;
  }

  bool word(std::string& text) {
    skipSpace();
    size_t start = position_;
    while (position_ < line_.size() && !isSpace(line_[position_])) ++position_;
    text.assign(line_, start, position_ - start);
    return position_ > start;
  }

  bool character(char& c) {
    skipSpace();
    if (position_ >= line_.size()) return false;
    c = line_[position_++];
    return true;
  }

  bool real(float& value) {
    const char* start = line_.c_str() + position_;
    char* end = nullptr;
    value = std::strtof(start, &end);
    return end != start;
  }

  const std::string& line_;
  size_t position_ = 0;
};

void checkFieldLengths(const RuleLine& rule, int lineNumber) {
  if (rule.type.size() > kMaxRuleTypeLength) {
    throw Error(formatMessage(
        "Type on line %d of GPC rules file is longer than %zu characters", lineNumber,
        kMaxRuleTypeLength));
  }
  if (rule.specification.size() > kMaxRuleFieldLength) {
    throw Error(formatMessage(
        "Grapheme specification on line %d of GPC rules file is longer than %zu characters",
        lineNumber, kMaxRuleFieldLength));
  }
  if (rule.output.size() > kMaxRuleFieldLength) {
    throw Error(formatMessage("Output on line %d of GPC rules file is longer than %zu characters",
                              lineNumber, kMaxRuleFieldLength));
  }
}

// Checks every character of the specification: the context syntax passes;
// for an output rule the rest must be phonemes; for the other rules each is
// replaced by its normalised letter, which must be a letter.
void checkSpecification(std::string& specification, bool isOutputRule,
                        const Language& language, int lineNumber) {
  for (size_t i = 0; i < specification.size(); ++i) {
    char& c = specification[i];
    if (c == '.' || c == '[' || c == ']' || c == '~') continue;
    if (c == '\\') {
      if (i + 1 < specification.size() &&
          (specification[i + 1] == 'V' || specification[i + 1] == 'C'))
        ++i;
      continue;
    }
    bool valid;
    if (isOutputRule) {
      valid = language.phonemeIndex(c) >= 0;
    } else {
      c = language.normaliseLetter(c);
      valid = language.letterIndex(c) >= 0;
    }
    if (!valid) {
      throw Error(formatMessage(
          "Invalid character/phoneme encountered parsing line %d of GPC rules file.", lineNumber));
    }
  }
}

// Every output character is "*" or a phoneme, and "*" stands alone.
void checkOutput(const std::string& output, const Language& language, int lineNumber) {
  for (char c : output) {
    if (c != kNoPhoneme && language.phonemeIndex(c) < 0) {
      throw Error(formatMessage(
          "Invalid phoneme encountered parsing line %d of GPC rules file", lineNumber));
    }
  }
  if (output.size() > 1 && output.find(kNoPhoneme) != std::string::npos) {
    throw Error(formatMessage(
        "Output on line %d of GPC rules file mixes '*' with phonemes; '*' must stand alone",
        lineNumber));
  }
}

// The list of a GPC rule type, from its second letter; -1 for none.
int gpcRuleList(const std::string& type) {
  switch (type.size() > 1 ? type[1] : '\0') {
    case 'u': return kMultiLetter;
    case 's': return kContextSensitive;
    case 'w': return kTwoLetter;
    case 'p': return kOneToMulti;
    case 'i': return kSingleLetter;
    default: return -1;
  }
}

void addRule(const RuleLine& rule, bool isProtected, const Language& language, int lineNumber,
             GPCRuleLists& lists) {
  switch (rule.type[0]) {
    case 'b':
      if (rule.usage != 'e') {
        throw Error(formatMessage(
            "Error for GPC rule on line %d: Body rules must always have usage 'e'", lineNumber));
      }
      lists.bodyRules.push_back(std::make_unique<BodyRule>(
          language, rule.specification, rule.output, rule.strength, rule.usage, isProtected));
      return;
    case 'o':
      lists.outputRules.push_back(std::make_unique<OutputRule>(
          language, rule.specification, rule.output, rule.usage, isProtected));
      return;
    default: {
      auto built = std::make_unique<GPCRule>(language, rule.specification, rule.output,
                                             rule.strength, rule.usage, isProtected);
      int list = gpcRuleList(rule.type);
      if (list < 0) throw Error(formatMessage("Invalid type for GPC Rule %s", rule.type.c_str()));
      lists.gpcRules[list].push_back(std::move(built));
    }
  }
}

void readRuleLine(const std::string& line, int lineNumber, const Language& language,
                  GPCRuleLists& lists) {
  RuleLine rule;
  if (!RuleLineScanner(line).scan(rule)) {
    throw Error(formatMessage(
        "Line %d of GPC rules file does not contain the right number of fields", lineNumber));
  }
  checkFieldLengths(rule, lineNumber);
  bool isProtected = rule.protection == 'p';
  rule.type = toLower(rule.type);
  bool isOutputRule = rule.type[0] == 'o';
  if (isOutputRule && rule.output[0] == kNoPhoneme && !language.allowDeletingGPCOutputRules())
    throw Error("Deleting output rules are not supported");
  checkSpecification(rule.specification, isOutputRule, language, lineNumber);
  checkOutput(rule.output, language, lineNumber);
  if (!(rule.strength >= 0.0f && rule.strength <= 1.0f)) {
    throw Error(formatMessage(
        "Invalid rule strength on gpcrules file line %d (strength must be between 0.0 and 1.0)",
        lineNumber));
  }
  addRule(rule, isProtected, language, lineNumber, lists);
}

}  // namespace

GPCRuleLists readGPCRuleFile(const std::string& directory, const Language& language) {
  std::string path = directory + "/gpcrules";
  errno = 0;
  std::ifstream in(path);
  if (!in) {
    throw Error(formatMessage("Cannot read GPC rule file %s: %s", path.c_str(),
                              std::strerror(errno != 0 ? errno : ENOENT)));
  }
  return readGPCRules(in, language);
}

GPCRuleLists readGPCRules(std::istream& in, const Language& language) {
  GPCRuleLists lists;
  skipByteOrderMark(in);
  std::string piece;
  for (int lineNumber = 1; readRulePiece(in, piece); ++lineNumber) {
    if (isBlankOrComment(piece)) continue;
    readRuleLine(piece, lineNumber, language, lists);
  }
  return lists;
}

}  // namespace velm
