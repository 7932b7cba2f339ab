#include "common/data_line.h"

#include <cctype>

namespace velm {

namespace {

bool isSpace(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// Skips white space (line ends included); returns the first other character
// without consuming it, or EOF.
int skipWhiteSpace(std::streambuf& buffer) {
  int c = buffer.sgetc();
  while (c != EOF && isSpace(c)) c = buffer.snextc();
  return c;
}

void skipRestOfLine(std::streambuf& buffer) {
  int c = buffer.sgetc();
  while (c != EOF && !isLineEnd(c)) c = buffer.snextc();
  if (c != EOF) buffer.sbumpc();
}

}  // namespace

bool readDataLine(std::istream& in, std::string& line, std::string_view commentChars) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr || !in.good()) return false;
  for (;;) {
    int c = skipWhiteSpace(*buffer);
    if (c == EOF) {
      in.setstate(std::ios::eofbit);
      return false;
    }
    if (commentChars.find(static_cast<char>(c)) == std::string_view::npos) break;
    skipRestOfLine(*buffer);
  }
  while (line.size() < kMaxDataLineLength) {
    int c = buffer->sbumpc();
    if (c == EOF || isLineEnd(c)) break;
    line.push_back(static_cast<char>(c));
  }
  while (!line.empty() && isSpace(line.back())) line.pop_back();
  return true;
}

}  // namespace velm
