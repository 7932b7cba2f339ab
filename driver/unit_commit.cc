#include "driver/unit_commit.h"

#include <string_view>

#include "common/error.h"
#include "common/screen.h"
#include "driver/output_files.h"
#include "driver/stop_signals.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/number_format.h"
#include "results/result_counter.h"
#include "results/rt_writer.h"

namespace velm {

UnitCommitter::UnitCommitter(Screen& screen, RTWriter* rtWriter, ResultCounter& statistics,
                             CommitSettings settings)
    : screen_(screen), rtWriter_(rtWriter), statistics_(statistics), settings_(settings) {}

UnitEnding UnitCommitter::commit(const UnitOutput& output) {
  output_ = &output;
  written_ = UnitCheckpoint();
  created_.clear();
  int limit = settings_.incorrectLimit;
  for (size_t k = 0; k < output.checkpoints.size(); ++k) {
    const UnitCheckpoint& point = output.checkpoints[k];
    writeTo(point);
    incorrect_ += point.wrong;
    bool limitReached = limit > 0 && incorrect_ >= limit;
    if (limitReached || (settings_.checksStopFile && stopRequested())) {
      failedCommands_ += point.failedCommands;
      return {limitReached ? UnitEnding::Limit : UnitEnding::StopFile, k};
    }
  }
  writeAll();
  failedCommands_ += output.failedCommands;
  incorrect_ += output.trailingWrong;
  switch (output.end) {
    case UnitOutput::Finished:
      return {};
    case UnitOutput::Quit:
      return {UnitEnding::Quit, 0};
    case UnitOutput::Stopped:
      return {UnitEnding::StopFile, 0};
    case UnitOutput::Failed:
      throw Error(output.message);
    case UnitOutput::Unrated:
      throw UnratedStimulus(output.message);
  }
  return {};
}

void UnitCommitter::writeTo(const UnitCheckpoint& point) {
  const UnitOutput& out = *output_;
  std::string_view screen(out.screen);
  if (point.warnings > written_.warnings) {
    Screen::standardError().print(
        std::string_view(out.warnings).substr(written_.warnings, point.warnings - written_.warnings));
  }
  if (point.screen > written_.screen) {
    screen_.print(screen.substr(written_.screen, point.screen - written_.screen));
  }
  if (rtWriter_ != nullptr && point.rt > written_.rt) {
    rtWriter_->append(std::string_view(out.rt).substr(written_.rt, point.rt - written_.rt));
  }
  writeFiles(point.files, point.lastFileSize);
  out.results.replay(statistics_, written_.results, point.results);
  written_.screen = point.screen;
  written_.warnings = point.warnings;
  written_.rt = point.rt;
  written_.results = point.results;
}

void UnitCommitter::writeAll() {
  const UnitOutput& out = *output_;
  UnitCheckpoint end;
  end.screen = out.screen.size();
  end.warnings = out.warnings.size();
  end.rt = out.rt.size();
  end.files = out.files.size();
  end.lastFileSize = out.files.empty() ? 0 : out.files.back().text.size();
  end.results = out.results.size();
  writeTo(end);
}

// Files [0, files) of the unit, the last of them as far as `lastFileSize`.
void UnitCommitter::writeFiles(size_t files, size_t lastFileSize) {
  const UnitOutput& out = *output_;
  for (size_t i = written_.files == 0 ? 0 : written_.files - 1; i < files; ++i) {
    const CapturedFile& captured = out.files[i];
    if (i + 1 > written_.files) {
      if (captured.continuesOpenFile) {
        created_.emplace_back();
      } else {
        file_.close();
        file_ = createResultFile("ACTS", captured.base, captured.extension, captured.numbered);
        created_.push_back(file_.path());
        lastCycle_ = 0;
      }
      written_.files = i + 1;
      written_.lastFileSize = 0;
    }
    size_t end = i + 1 == files ? lastFileSize : captured.text.size();
    if (end > written_.lastFileSize) {
      writeToFile(captured, std::string_view(captured.text)
                                .substr(written_.lastFileSize, end - written_.lastFileSize));
    }
    written_.lastFileSize = end;
  }
}

namespace {

// Where the cycle number of a line of a cycle block lies: after the first
// "Cycle", at the start of the line ("Cycle12 L0 ...") or after the kind of
// a total ("TL Cycle12 ..."). Count 0 when the line has none.
struct CycleNumber {
  size_t start = 0;
  size_t count = 0;
  long value = 0;
};

CycleNumber findCycleNumber(std::string_view line) {
  CycleNumber number;
  size_t word = line.find("Cycle");
  if (word == std::string_view::npos) return number;
  number.start = word + 5;
  size_t i = number.start;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    number.value = number.value * 10 + (line[i++] - '0');
  }
  number.count = i - number.start;
  return number;
}

}  // namespace

// Whole lines of cycle blocks (after the header of a new file). A
// continuation is renumbered after the cycles the open file has; without an
// open file the serial run wrote its cycles nowhere.
void UnitCommitter::writeToFile(const CapturedFile& captured, std::string_view text) {
  if (!captured.continuesOpenFile) {
    file_.write(text);
    noteLastCycle(text);
    return;
  }
  if (!file_.isOpen() || !settings_.appendsContinuations) return;
  std::string renumbered;
  renumbered.reserve(text.size() + text.size() / 8);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    CycleNumber number = findCycleNumber(line);
    renumbered += line.substr(0, number.start);
    if (number.count > 0) appendInteger(renumbered, number.value + lastCycle_);
    renumbered += line.substr(number.start + number.count);
  }
  file_.write(renumbered);
  noteLastCycle(renumbered);
}

// The cycle of the last line of `text` (which ends with a line feed), when
// that is a line of a cycle block.
void UnitCommitter::noteLastCycle(std::string_view text) {
  if (text.size() < 2) return;
  size_t start = text.rfind('\n', text.size() - 2);
  CycleNumber number =
      findCycleNumber(text.substr(start == std::string_view::npos ? 0 : start + 1));
  if (number.count > 0) lastCycle_ = number.value;
}

}  // namespace velm
