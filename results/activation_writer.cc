/*
 * Turns the state of the network after each cycle into text lines and writes them to the current
 * activation file. A file must first be started, which also writes the header, or resumed, which
 * does not; each cycle then rebuilds one shared buffer from the layers in a fixed order and writes
 * it whole. The cycle's prefix is made once and shared by all its lines. Comments, parameter
 * changes and the multi-run flag gathered beforehand take effect when the next file is started.
 */
#include "results/activation_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "common/format.h"
#include "common/version.h"
#include "language/language.h"
#include "language/language_block.h"
#include "network/model.h"
#include "parameters/parameters.h"
#include "results/number_format.h"
#include "results/reported_units.h"

namespace velm {

ActivationWriter::ActivationWriter(float minimum, RunSeed randomSeed,
                                   ActivationFileCreator creator)
    : minimum_(minimum), randomSeed_(randomSeed), creator_(std::move(creator)) {}

ActivationWriter::ActivationWriter(const ActivationWriter& settings, ActivationFileCreator creator)
    : minimum_(settings.minimum_),
      randomSeed_(settings.randomSeed_),
      pendingComments_(settings.pendingComments_),
      multiRun_(settings.multiRun_),
      parameterChanges_(settings.parameterChanges_),
      creator_(std::move(creator)) {}

void ActivationWriter::startFile(const Model& model, const std::string& stimulus) {
  // The old file is closed before the creator runs, so a failure there is raised before a new file
  // exists.
  file_.close();
  file_ = creator_(stimulus, multiRun_);
  cycle_ = 1;
  file_.write(header(model));
}

// Writes no header, unlike startFile, because the file being continued already has one.
void ActivationWriter::resumeFile(OutputFile file) {
  file_.close();
  file_ = std::move(file);
  cycle_ = 1;
}

void ActivationWriter::writeCycle(const Model& model) {
  // Returning here leaves the cycle count as it is, so cycles run without a file are not numbered.
  if (!file_.isOpen()) return;
  block_.clear();
  // In cycle 12 the prefix becomes "Cycle12 ", with the space that the line builders rely on.
  cyclePrefix_ = "Cycle";
  appendInteger(cyclePrefix_, cycle_);
  cyclePrefix_ += ' ';
  appendFeatureLines(model);
  appendLetterLines(model);
  appendOrthographicLines(model);
  appendSemanticLines(model);
  appendPhonologicalLines(model);
  appendGPCLines(model);
  appendPhonemeLines(model);
  appendTotalLines(model);
  file_.write(block_);
  ++cycle_;
}

void ActivationWriter::addComment(const std::string& text) {
  pendingComments_ += "; " + text + "\n";
}

void ActivationWriter::recordParameterChange(const std::string& name, float value) {
  parameterChanges_[name] = value;
}

std::string ActivationWriter::header(const Model& model) const {
  std::string text = "; " + versionName() + " Activation Levels File\n";
  text += formatMessage("; Random seed: %s\n", randomSeed_.text().c_str());
  text += languageBlock(model, "; ");
  text += formatMessage("; Minimum activation level reported: %g\n", static_cast<double>(minimum_));
  text += formatMessage("; Naming threshold: %g\n",
                        static_cast<double>(model.parameterValue(param::MinReadingPhonology)));
  // The map keeps its keys sorted, so changes are listed by name and not in the order they were
  // made.
  for (const auto& [name, value] : parameterChanges_) {
    text += formatMessage("; Parameter changed: %s set to %g\n", name.c_str(),
                          static_cast<double>(value));
  }
  text += pendingComments_;
  return text;
}

// Every position, whatever the minimum: the features presented there and the
// stimulus character, or the blank beyond the stimulus.
void ActivationWriter::appendFeatureLines(const Model& model) {
  refreshFeatureLines(model);
  size_t start = 0;
  // Each end is an offset into the joined text and also the start of the next line. With three
  // features a line such as "VF0 101 c" takes 10 characters with its newline, so the first two
  // ends are 10 and 20.
  for (size_t end : featureLineEnds_) {
    block_ += cyclePrefix_;
    block_.append(featureLines_, start, end - start);
    start = end;
  }
}

void ActivationWriter::refreshFeatureLines(const Model& model) {
  const FeatureLayer& features = model.featureLayer();
  const std::string& stimulus = model.stimulus();
  const size_t rowLength = static_cast<size_t>(features.features());
  const size_t rowsLength = static_cast<size_t>(features.positions()) * rowLength;
  // The rows lie one after the other.
  const uint8_t* rows = features.positions() > 0 ? features.row(0) : nullptr;
  // The sizes are compared before the bytes, so memcmp never reads past the saved rows. The count
  // of line ends is needed too: without features the row data is empty for any number of
  // positions, and only this count shows that lines are missing.
  if (stimulus == featureStimulus_ && featureRows_.size() == rowsLength &&
      featureLineEnds_.size() == static_cast<size_t>(features.positions()) &&
      (rowsLength == 0 || std::memcmp(rows, featureRows_.data(), rowsLength) == 0))
    return;
  // From here the saved stimulus and rows must be updated together with the text, since the next
  // call trusts them to describe it.
  featureStimulus_ = stimulus;
  featureRows_.resize(rowsLength);
  featureLines_.clear();
  featureLineEnds_.clear();
  for (int p = 0; p < features.positions(); ++p) {
    const uint8_t* row = features.row(p);
    std::copy(row, row + rowLength, featureRows_.begin() + p * rowLength);
    featureLines_ += "VF";
    appendInteger(featureLines_, p);
    featureLines_ += ' ';
    for (size_t f = 0; f < rowLength; ++f) featureLines_ += row[f] ? '1' : '0';
    featureLines_ += ' ';
    featureLines_ += p < static_cast<int>(stimulus.size()) ? stimulus[p] : kBlank;
    featureLines_ += '\n';
    featureLineEnds_.push_back(featureLines_.size());
  }
}

// The line is put together in place and appended whole. An activation
// writeFixed leaves to printf (huge, infinite, NaN) is appended between the
// line's two halves instead.
template <size_t N>
void ActivationWriter::appendIndexedUnit(const char (&kind)[N], int index, float activation,
                                         char c) {
  // "Cycle<C> " with an int C, the kind, an int index, the value, " c\n".
  char line[17 + (N - 1) + 12 + kFixedRoom + 3];
  char* at = std::copy(cyclePrefix_.begin(), cyclePrefix_.end(), line);
  // N counts the terminating zero of the literal, so for "GPCR" N is 5 and four characters are
  // copied.
  at = std::copy(kind, kind + (N - 1), at);
  // Eleven characters hold any 32-bit int, down to -2147483648, so the conversion cannot run out
  // of room.
  at = std::to_chars(at, at + 11, index).ptr;
  *at++ = ' ';
  if (char* end = writeFixed(at, activation)) {
    at = end;
  } else {
    // The first half must reach the block before the number does. The buffer is then reused from
    // its start for the closing characters, so the append at the end adds only those.
    block_.append(line, at);
    appendFixed(block_, activation);
    at = line;
  }
  *at++ = ' ';
  *at++ = c;
  *at++ = '\n';
  block_.append(line, at);
}

void ActivationWriter::appendLetterLines(const Model& model) {
  const Language& language = model.language();
  // The line carries the position as its index and the letter itself at the end, as in "Cycle3 L0
  // 0.512300 c".
  forEachReportedLetter(model, minimum_, [&](int p, int j, float a) {
    appendIndexedUnit("L", p, a, language.letter(j));
  });
}

void ActivationWriter::appendOrthographicLines(const Model& model) {
  const Lexicon& lexicon = model.orthographicLexicon();
  forEachReportedOrthographicEntry(model, minimum_, [&](int i, float a) {
    // Spellings have no fixed length, so these lines are built directly in the block instead of in
    // a fixed buffer.
    appendActivation("Orth", a);
    block_ += ' ';
    block_ += lexicon.spelling(i);
    block_ += '\n';
  });
}

void ActivationWriter::appendSemanticLines(const Model& model) {
  const Language& language = model.language();
  forEachReportedSemanticUnit(model, minimum_, [&](int u, float a) {
    appendActivation("SEM", a);
    block_ += ' ';
    block_ += language.semanticUnitName(u);
    block_ += '\n';
  });
}

// With separate homophones each line also names the spelling the entry
// belongs to: that of its first linked orthographic entry, or nothing for
// a word that entered only the phonological lexicon.
void ActivationWriter::appendPhonologicalLines(const Model& model) {
  const Lexicon& lexicon = model.phonologicalLexicon();
  const Lexicon& orthography = model.orthographicLexicon();
  bool separate = model.separateHomophones();
  forEachReportedPhonologicalEntry(model, minimum_, [&](int i, float a) {
    appendActivation("Phon", a);
    block_ += ' ';
    block_ += lexicon.spelling(i);
    if (separate) {
      block_ += '(';
      auto links = lexicon.links(i);
      // An entry without links still gets its parentheses, which are then empty.
      if (!links.empty()) block_ += orthography.spelling(links.front());
      block_ += ')';
    }
    block_ += '\n';
  });
}

void ActivationWriter::appendGPCLines(const Model& model) {
  const GPCRoute& route = model.gpcRoute();
  // The trace does not depend on the minimum: it is written whenever it has text.
  if (!route.trace().empty()) {
    block_ += cyclePrefix_;
    block_ += "GPCRoute ";
    block_ += route.trace();
    block_ += '\n';
  }
  forEachReportedGPCOutput(model, minimum_, [&](int i, float a) {
    appendIndexedUnit("GPC", i, a, route.outputPhoneme(i));
  });
  forEachReportedGPCBodyOutput(model, minimum_, [&](int i, float a) {
    // Body outputs are numbered on from bodyStart(), while the phoneme is looked up by the plain
    // index. With a body start of 10, output 2 is written as "GPCR12".
    appendIndexedUnit("GPCR", route.bodyStart() + i, a, route.bodyPhoneme(i));
  });
}

void ActivationWriter::appendPhonemeLines(const Model& model) {
  const Language& language = model.language();
  forEachReportedPhoneme(model, minimum_, [&](int p, int j, float a) {
    appendIndexedUnit("P", p, a, language.phoneme(j));
  });
}

// Every total is a layer's sum of all activations, held to the same minimum
// as a single unit.
void ActivationWriter::appendTotalLines(const Model& model) {
  appendTotal("TL", model.letterLayer().totalActivation());
  appendTotal("TO", model.orthographicLexicon().totalActivation());
  // A model may have no semantic layer; the pointer is then null and the line is left out.
  if (const SemanticLayer* semantics = model.semanticLayer()) {
    appendTotal("TSEM", semantics->totalActivation());
  }
  appendTotal("TP", model.phonologicalLexicon().totalActivation());
  appendTotal("TGPC", model.gpcRoute().outputTotal());
  appendTotal("TGPCR", model.gpcRoute().bodyTotal());
  appendTotal("TPh", model.phonemeLayer().totalActivation());
}

// Leaves the line open after the number: the caller adds the name and the newline.
void ActivationWriter::appendActivation(std::string_view kind, float activation) {
  block_ += cyclePrefix_;
  block_ += kind;
  block_ += ' ';
  appendFixed(block_, activation);
}

// "<kind> Cycle<C> " shares "Cycle<C> " with the unit lines.
void ActivationWriter::appendTotal(std::string_view kind, float total) {
  // A total equal to the minimum is written, and NaN fails the comparison and is dropped. A
  // reported line reads like "TL Cycle3 1.250000".
  if (!isReported(total)) return;
  block_ += kind;
  block_ += ' ';
  block_ += cyclePrefix_;
  appendFixed(block_, total);
  block_ += '\n';
}

}  // namespace velm
