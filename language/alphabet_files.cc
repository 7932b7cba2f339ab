// The letters and phonemes files: the two alphabets of a language and the
// visual features of its letters.
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"

namespace velm {

namespace {

// One checked line of the letters file.
struct LetterLine {
  char letter;
  bool vowel;
  // True for the inclusion flag "L"; picks the pass of readLettersFile that numbers this letter,
  // and so whether it falls below layerLetterCount().
  bool layer;
  // One byte per visual feature, 0 or 1, in column order.
  std::vector<uint8_t> features;
};

// Never returns, so a caller can go on as though its check had passed. `format` needs exactly one
// %s, which receives the whole line; a "%" inside the line itself is then plain text.
[[noreturn]] void letterLineError(const char* format, const std::string& line) {
  throw Error(formatMessage(format, line.c_str()));
}

// Throws for the nine reserved characters and returns for every other one. The test is by exact
// byte, so letters of either case pass and count as different letters.
void checkLetterCharacter(char c) {
  switch (c) {
    case '!':
      throw Error("Don't use '!' as a letter. You'll confuse the batch file parser");
    case '*':
      throw Error("Don't use '*' as a letter. It's reserved for future use");
    // Refusing the blank here keeps it unique: readLettersFile puts "+" at index 0 itself, and a
    // second one would take a layer place that letterIndex could not reach.
    case '+':
      throw Error(formatMessage("Don't use '%c' as a letter. It's the blank indicator", c));
    case '-':
      throw Error("Don't use '-' as a letter. It has a special meaning in the semantics file");
    case '.': case '[': case '\\': case ']': case '~':
      throw Error(formatMessage(
          "Don't use '%c' as a letter. It has a special meaning in the GPC rules file", c));
    default:
      break;
  }
}

// Checks one line; `featureCount` is 0 on the first line, which sets it.
LetterLine readLetterLine(const std::string& line, int& featureCount) {
  // Columns are the letter, "V" or "C", "L" or "-", then one column per feature. A first line "a V
  // L 1 0 1" has 6 fields and sets featureCount to 3, so each later line must have 6 fields too.
  std::vector<std::string> fields = splitFields(line, kFieldSeparators);
  int fieldCount = static_cast<int>(fields.size());
  if (featureCount == 0) {
    // The count was cast to int so that a short line gives a negative number here: one field gives
    // -2, where an unsigned size would wrap to a huge value. Passing means featureCount is at
    // least 1, so 0 keeps its meaning of "not set yet".
    if (fieldCount - 3 < 1)
      letterLineError("Missing visual feature data in language letters file line: %s", line);
    featureCount = fieldCount - 3;
  } else if (fieldCount != featureCount + 3) {
    letterLineError("Incorrect number of fields in language letters file line: %s", line);
  }
  if (fields[0].size() != 1)
    letterLineError("Invalid letter in language letters file line: %s", line);
  checkLetterCharacter(fields[0][0]);
  if (fields[1] != "V" && fields[1] != "C")
    letterLineError("Invalid vowel/consonant flag in language letters file line: %s", line);
  if (fields[2] != "L" && fields[2] != "-")
    letterLineError("Invalid letter inclusion flags in language letters file line: %s", line);

  LetterLine result{fields[0][0], fields[1] == "V", fields[2] == "L", {}};
  // The field count check above keeps 3 + k in range. Only the first character of a column counts:
  // "1" gives 1, another character gives 0.
  for (int k = 0; k < featureCount; ++k) result.features.push_back(fields[3 + k][0] == '1');
  return result;
}

// Refuses the same nine characters as checkLetterCharacter, with messages of its own. "#" is
// allowed, which is why the phonemes file is read without a comment character.
void checkPhonemeCharacter(char c) {
  switch (c) {
    case '+':
      throw Error(formatMessage("Don't use '%c' as a phoneme. It's the blank indicator", c));
    case '*':
      throw Error(formatMessage(
          "Don't use '%c' as a phoneme. It's the 'no phoneme' indicator for GPC rules", c));
    case '!':
      throw Error("Don't use '!' as a phoneme. You may confuse the batch file parser");
    case '-':
      throw Error("Don't use '-' as a phoneme. It has a special meaning in the semantics file");
    case '[': case ']': case '~': case '\\': case '.':
      throw Error(formatMessage(
          "Don't use '%c' as a phoneme. It has a special meaning in the GPC rules file", c));
    default:
      break;
  }
}

}  // namespace

void Language::readLettersFile(const std::string& directory) {
  // Any trace of an earlier load is refused before the file is opened. A successful load leaves at
  // least the blank in letters_, so a second call always stops here.
  if (featureCount_ != 0 || layerLetterCount_ != 0 || !letters_.empty() ||
      !vowelLetters_.empty() || !features_.empty())
    throw Error("Language::readLettersFile() called multiple times");

  std::string path = directory + "/letters";
  // The two vectors run in parallel: lineNumbers[i] is the place of lines[i] in the file, which
  // differs from i once comment lines have been passed over.
  std::vector<std::string> lines;
  std::vector<long> lineNumbers;
  {
    std::ifstream in(path);
    if (!in)
      throw Error(formatMessage("Cannot read language letters file '%s': %s", path.c_str(),
                                std::strerror(errno)));
    std::string line;
    DataLinePosition position;
    while (readDataLine(in, line, "#", &position)) {
      lines.push_back(line);
      lineNumbers.push_back(position.line);
    }
  }

  // Shared by all calls of readLetterLine: the first call sets it, the later ones compare against
  // it.
  int featureCount = 0;
  std::vector<LetterLine> checked;
  std::array<long, 256> firstLine{};
  for (size_t i = 0; i < lines.size(); ++i) {
    checked.push_back(readLetterLine(lines[i], featureCount));
    // A letter given twice would count twice in the layer, and every word
    // would be read with a letter too many.
    long& first = firstLine[static_cast<unsigned char>(checked.back().letter)];
    // 0 stands for a character not seen yet. The index is cast to unsigned char because a plain
    // char may be negative for bytes above 127.
    if (first != 0) {
      throw Error(formatMessage(
          "Duplicate letter '%s' in language letters file '%s', line %ld (first given on line %ld)",
          printableText(std::string(1, checked.back().letter)).c_str(), path.c_str(),
          lineNumbers[i], first));
    }
    first = lineNumbers[i];
  }
  if (checked.empty())
    throw Error(formatMessage("Missing data in language letters file '%s'", path.c_str()));

  // The blank first, with no features; then the layer letters, then the rest.
  std::string letters(1, kBlank);
  std::string vowels;
  // The blank's row of zeros. It must be present even though nothing reads features for it here,
  // since row i of the table belongs to letter i.
  std::vector<uint8_t> features(featureCount, 0);
  // Starts at 1 because the blank is itself a layer letter.
  int layerLetters = 1;
  // Two passes make the layer letters contiguous and keep file order within each group. With a
  // (L), b (-), c (L) in the file, letters becomes "+acb" and layerLetters 3, so b gets index 3,
  // just past the layer.
  for (bool layerPass : {true, false}) {
    for (const LetterLine& entry : checked) {
      if (entry.layer != layerPass) continue;
      letters.push_back(entry.letter);
      if (entry.vowel) vowels.push_back(entry.letter);
      // Appended in step with letters, so that featureVector can find a row by multiplication.
      // With 3 features, letter 2 has bytes 6 to 8.
      features.insert(features.end(), entry.features.begin(), entry.features.end());
      if (entry.layer) ++layerLetters;
    }
  }
  // Members are set only now, after every check, so a faulty file leaves the object as it was.
  // letters_ must be in place before the index loop below, which takes its bounds from
  // letterCount().
  featureCount_ = featureCount;
  layerLetterCount_ = layerLetters;
  letters_ = std::move(letters);
  vowelLetters_ = std::move(vowels);
  features_ = std::move(features);
  // From the last to the first, so that the first index holding a character
  // is the one kept.
  for (int i = letterCount() - 1; i >= 0; --i)
    letterIndexOf_[static_cast<unsigned char>(letters_[i])] = i;
}

// No comment character: a line starting with "#" defines the phoneme "#".
void Language::readPhonemesFile(const std::string& directory) {
  std::string path = directory + "/phonemes";
  std::vector<std::vector<std::string>> lines;
  {
    std::ifstream in(path);
    if (!in)
      throw Error(formatMessage("Cannot open %s: %s", path.c_str(), std::strerror(errno)));
    std::string line;
    DataLinePosition position;
    std::array<long, 256> firstLine{};
    while (readDataLine(in, line, "", &position)) {
      std::vector<std::string> fields = splitFields(line, kFieldSeparators);
      if (fields.size() != 2)
        throw Error(formatMessage("Incorrect number of fields in language phonemes '%s': %s",
                                  path.c_str(), line.c_str()));
      long& first = firstLine[static_cast<unsigned char>(fields[0][0])];
      if (first != 0) {
        throw Error(formatMessage(
            "Duplicate phoneme '%s' in language phonemes file '%s', line %ld (first given on line "
            "%ld)",
            printableText(fields[0].substr(0, 1)).c_str(), path.c_str(), position.line, first));
      }
      first = position.line;
      lines.push_back(std::move(fields));
    }
  }
  if (lines.empty()) throw Error("Error: Missing data in phonemes file");

  // Phonemes are numbered in file order after the blank, with no regrouping as for letters: lines
  // for p, t and a give "+pta", and a gets index 3.
  std::string phonemes(1, kBlank);
  std::string vowels;
  for (const std::vector<std::string>& fields : lines) {
    char phoneme = fields[0][0];
    checkPhonemeCharacter(phoneme);
    phonemes.push_back(phoneme);
    if (fields[1] == "V") vowels.push_back(phoneme);
  }
  // Set before the loop below, because phonemeCount() is the size of phonemes_.
  phonemes_ = std::move(phonemes);
  vowelPhonemes_ = std::move(vowels);
  // From the last to the first, so that the first index holding a character
  // is the one kept.
  for (int i = phonemeCount() - 1; i >= 0; --i)
    phonemeIndexOf_[static_cast<unsigned char>(phonemes_[i])] = i;
}

}  // namespace velm
