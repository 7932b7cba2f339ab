/*
 * Runs one unit of work on a worker's Model and keeps what it writes in memory. runUnit makes a
 * UnitRun, whose run() loads the unit's start into the Model, points the writers at strings in
 * output_, and sends the lines through a BatchPass, or runs the word when there are none. Each
 * stimulus line records a checkpoint of how long those outputs are, and an exception thrown while
 * running becomes the unit's end instead of leaving the worker thread.
 */
#include "driver/unit_run.h"

#include <exception>

#include "common/screen.h"
#include "driver/batch_interpreter.h"
#include "driver/batch_lines.h"
#include "driver/batch_pass.h"
#include "driver/output_files.h"
#include "driver/simulation.h"
#include "driver/stepping.h"
#include "network/model.h"
#include "network/run_stimulus.h"
#include "results/activation_writer.h"
#include "results/rt_writer.h"

namespace velm {

namespace {

// splitmix64's finaliser: every input bit moves about half the output bits,
// so neighbouring lines get unrelated streams.
uint64_t mix(uint64_t x) {
  // Adding a constant first keeps 0 from staying 0, as the shifts, xors and products below would
  // leave it.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

class UnitRun {
 public:
  UnitRun(const WorkUnit& unit, Model& model, const UnitSettings& settings)
      : unit_(unit), model_(model), settings_(settings), state_(unit.start->state) {
    // state_ is a copy, as other units may share unit.start, and these two fields count for this
    // unit alone.
    state_.aborted = false;
    state_.failedCommands = 0;
  }

  UnitOutput run() {
    prepareModel();
    std::unique_ptr<RTWriter> rtWriter;
    if (settings_.rtFile) {
      rtWriter = std::make_unique<RTWriter>(OutputFile(&output_.rt, "RT"),
                                            settings_.options.steppingHeader);
    }
    std::unique_ptr<ActivationWriter> activationWriter;
    if (unit_.start->activationSettings) {
      activationWriter = std::make_unique<ActivationWriter>(
          *unit_.start->activationSettings,
          [this](const std::string& stimulus, bool numbered) {
            // A deque keeps its elements in place as it grows, so the pointer to file.text handed
            // out here stays valid when later files are added.
            CapturedFile& file = output_.files.emplace_back();
            file.base = settings_.directory + "/" + fileNameOfStimulus(stimulus);
            file.extension = settings_.options.activationExtension;
            file.numbered = numbered;
            return OutputFile(&file.text, file.base + file.extension);
          });
      if (unit_.start->activationFileOpen) {
        CapturedFile& open = output_.files.emplace_back();
        open.continuesOpenFile = true;
        activationWriter->resumeFile(OutputFile(&open.text, "the open activation file"));
      }
    }
    BatchSession session{settings_.options, state_,          model_,   rtWriter.get(),
                         activationWriter.get(), output_.results, &screen_};
    session.warnings = &warnings_;
    try {
      if (unit_.lines.empty()) {
        runWord(session);
      } else {
        runLines(session);
      }
    } catch (const UnratedStimulus& unrated) {
      end(UnitOutput::Unrated, unrated.message());
    } catch (const std::exception& error) {
      end(UnitOutput::Failed, error.what());
    }
    // Still 0 when an exception cut runLines short.
    output_.trailingWrong = trailingWrong_;
    output_.failedCommands = state_.failedCommands;
    // The writers point into output_, so they go before it is moved; anything they write on
    // destruction still lands there.
    activationWriter.reset();
    rtWriter.reset();
    output_.screen = screen_.text();
    output_.warnings = warnings_.text();
    return std::move(output_);
  }

 private:
  void prepareModel() {
    model_.setParameters(unit_.start->parameters);
    model_.reset();
    // The seed depends on the unit and not on the worker, so the noise is the same whichever
    // worker runs it.
    model_.seedNoise(unitSeed(settings_.runSeed, unit_.firstLine, unit_.repetition));
  }

  void runLines(const BatchSession& session) {
    ListedLines lines(unit_.lines, unit_.lineNumbers);
    BatchPass pass(lines, session, PassMode::Unit);
    pass.onStimulusLine([&](int wrong) { noteCheckpoint(wrong); });
    std::string line;
    bool going = true;
    while (going && pass.nextLine(line)) going = pass.runLine(line);
    if (state_.aborted) output_.end = pass.stopped() ? UnitOutput::Stopped : UnitOutput::Quit;
    trailingWrong_ = pass.unreportedWrong();
  }

  void noteCheckpoint(int wrong) {
    UnitCheckpoint c;
    c.screen = screen_.text().size();
    c.warnings = warnings_.text().size();
    c.rt = output_.rt.size();
    c.files = output_.files.size();
    // With two files of 300 and 120 characters, files is 2 and this is 120.
    c.lastFileSize = output_.files.empty() ? 0 : output_.files.back().text.size();
    c.results = output_.results.size();
    c.wrong = wrong;
    c.failedCommands = state_.failedCommands;
    output_.checkpoints.push_back(c);
  }

  void end(UnitOutput::End kind, const std::string& message) {
    output_.end = kind;
    output_.message = message;
  }

  const WorkUnit& unit_;
  Model& model_;
  const UnitSettings& settings_;
  RunState state_;
  Screen screen_{Screen::Captured};
  Screen warnings_{Screen::Captured};
  UnitOutput output_;
  int trailingWrong_ = 0;
};

}  // namespace

uint32_t unitSeed(uint32_t runSeed, long firstLine, int repetition) {
  uint64_t key = mix(runSeed);
  key = mix(key ^ static_cast<uint64_t>(firstLine));
  key = mix(key ^ static_cast<uint64_t>(static_cast<uint32_t>(repetition)));
  return static_cast<uint32_t>(key >> 32);
}

UnitOutput runUnit(const WorkUnit& unit, Model& model, const UnitSettings& settings) {
  return UnitRun(unit, model, settings).run();
}

}  // namespace velm
