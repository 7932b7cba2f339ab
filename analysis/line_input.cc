#include "analysis/line_input.h"

#include <utility>

#include "analysis/error.h"

namespace analysis {
namespace {

// The line is read in pieces of this size, so that it is checked against the
// limit before it grows far beyond it.
constexpr std::streamsize kPieceSize = 64 * 1024;

}  // namespace

LineInput::LineInput(std::istream& input, std::string name)
    : input_(input), name_(std::move(name)) {}

bool LineInput::next(std::string& line) {
  line.clear();
  char piece[kPieceSize];
  bool readSome = false;
  for (;;) {
    input_.getline(piece, kPieceSize);
    if (input_.bad()) throw Error(name_ + ": read error");
    std::streamsize got = input_.gcount();
    bool pieceFull = input_.fail() && !input_.eof();  // no line feed within the piece
    bool lineEnded = !input_.fail() && !input_.eof();  // the line feed was read (and counted)
    line.append(piece, static_cast<std::size_t>(got - (lineEnded ? 1 : 0)));
    readSome = readSome || got > 0;
    if (line.size() > kMaxLineLength) {
      failAt(lineNumber_ + 1, "a line longer than " + std::to_string(kMaxLineLength) +
                                  " bytes, which velm never writes");
    }
    if (!pieceFull) break;
    input_.clear();
  }
  if (!readSome) return false;
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool LineInput::nextData(std::string& line) {
  while (next(line)) {
    if (!isComment(line) && line.find_first_not_of(" \t") != std::string::npos) return true;
  }
  return false;
}

void LineInput::failAt(int line, const std::string& message) const {
  throw Error(name_ + ":" + std::to_string(line) + ": " + message);
}

}  // namespace analysis
