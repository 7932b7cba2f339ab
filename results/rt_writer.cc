/*
 * Formats the header, comments and result lines of a reaction-time file and passes each finished
 * piece to the OutputFile in one write. The batch line number and the note are set ahead of a
 * result, and writeResult uses them up, so they must be set again for each result they are to
 * accompany.
 */
#include "results/rt_writer.h"

#include <utility>

#include "common/format.h"
#include "common/version.h"
#include "results/number_format.h"

namespace velm {

namespace {

const char* stimulusClass(const StimulusResult& result) {
  if (!result.isWord) return "NONWORD";
  return result.isHeterophonic ? "HETEROPHONIC" : "WORD";
}

void appendField(std::string& line, const std::string& text) {
  line += ' ';
  line += text;
}

// Takes the int counts as well, which widen to long.
void appendField(std::string& line, long number) {
  line += ' ';
  appendInteger(line, number);
}

}  // namespace

RTWriter::RTWriter(OutputFile file, RunSeed randomSeed, const std::string& languageBlock,
                   bool batch, const std::string& label, const std::string& parametersFile)
    : file_(std::move(file)) {
  std::string header = "; " + versionName() + " Reaction Times File\n";
  header += formatMessage("; Random seed: %s\n", randomSeed.text().c_str());
  if (!parametersFile.empty()) header += "; Parameters file: " + parametersFile + "\n";
  header += languageBlock;
  if (batch) header += formatMessage("; Results for batch \"%s\"\n", label.c_str());
  write(header);
}

// Writes no header, so the output can be appended behind a header that is already there.
RTWriter::RTWriter(OutputFile file, const std::string& steppingHeader)
    : file_(std::move(file)), steppingHeader_(steppingHeader) {}

void RTWriter::writeResult(const StimulusResult& result, bool extended) {
  std::string line;
  if (batchLine_ != 0) {
    line = formatMessage("; Batch line %ld\n", batchLine_);
    // Reset so that a further result of the same batch line does not repeat the comment.
    batchLine_ = 0;
  }
  // Without `extended`, a line reads like "stim pron 75 NAMED CORRECT (~12ms) note": fields are
  // parted by single spaces, and the duration and the note appear only when present.
  line += result.stimulus;
  if (extended) appendField(line, stimulusClass(result));
  appendField(line, result.pronunciation);
  if (extended) appendField(line, result.outputIsWord ? "PWORD" : "PNONWORD");
  appendField(line, result.cycles);
  appendField(line, result.named ? "NAMED" : "LOWAC");
  appendField(line, result.correct ? "CORRECT" : "WRONG");
  if (extended) {
    appendField(line, result.target);
    appendField(line, result.matching);
    appendField(line, result.targetLength);
    appendField(line, result.mismatching);
  }
  if (result.milliseconds != 0) line += formatMessage(" (~%ldms)", result.milliseconds);
  if (!note_.empty()) {
    appendField(line, note_);
    note_.clear();
  }
  line += '\n';
  write(line);
}

void RTWriter::writeComment(const std::string& text) { write("; " + text + "\n"); }

void RTWriter::writeSteppingLabel(const std::string& values) {
  write("; " + steppingHeader_ + "\n; " + values + "\n");
}

void RTWriter::write(std::string_view text) {
  // With no open file the text is dropped, so callers need not check first.
  if (file_.isOpen()) file_.write(text);
}

}  // namespace velm
