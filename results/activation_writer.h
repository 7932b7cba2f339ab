// ActivationWriter: the activation-level files of a run, one per stimulus,
// with a header of comment lines and one block of lines per processing cycle
// (the visual features, every unit, entry and GPC output at or above the
// minimum, the layer totals). velmld reads these files.
//
// Owned by the program entry; exists only with -a or -A and without
// --nofiles. It keeps no pointer to the Model: each call that reads the
// network is given it. Each block is built in memory and written in one
// piece. Write failures raise WriteError ("Cannot write %s: %s"); the
// destructor closes the current file without reporting, so the entry calls
// close() at the end of a run to hear of a failure there.
#ifndef VELM_RESULTS_ACTIVATION_WRITER_H_
#define VELM_RESULTS_ACTIVATION_WRITER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_seed.h"
#include "results/output_file.h"

namespace velm {

class Model;

// Creates the activation file of `stimulus`, numbered from the start when
// `numbered` (a multi-run): the driver names and claims it in the output
// directory (or, for a parallel run's worker, keeps it in memory).
using ActivationFileCreator =
    std::function<OutputFile(const std::string& stimulus, bool numbered)>;

class ActivationWriter {
 public:
  // `minimum` (above 0) is the lowest activation reported; `randomSeed`, the
  // seed of the run's random generator, goes into every file's header after
  // the version line; `creator` makes each stimulus's file. No file is
  // opened yet.
  ActivationWriter(float minimum, RunSeed randomSeed, ActivationFileCreator creator);

  // A writer with the settings and the header state of `settings` (its
  // comments, parameter changes and multi-run naming) and no open file,
  // which creates its files through `creator`: a parallel run's workers
  // write their files in memory this way, and the run names them in order.
  ActivationWriter(const ActivationWriter& settings, ActivationFileCreator creator);

  ActivationWriter(const ActivationWriter&) = delete;
  ActivationWriter& operator=(const ActivationWriter&) = delete;

  // Closes the current file (reporting a failure), has the creator make the
  // file of `stimulus` (numbered in a multi-run), writes its header (with
  // the language information block of `model`) and restarts the cycle count
  // at 1. Raises the creator's errors.
  void startFile(const Model& model, const std::string& stimulus);
  // Continues a file another writer started: its later blocks go to
  // `file`, numbered from cycle 1 (a parallel run renumbers them when it
  // appends them to the file they belong to).
  void resumeFile(OutputFile file);
  // The block of the cycle `model` has just run, then the cycle count goes
  // up by one. Does nothing when no file is open.
  void writeCycle(const Model& model);

  // "; <text>" for the header of every file started from now on.
  void addComment(const std::string& text);
  void clearComments() { pendingComments_.clear(); }
  // A parameter change made by a batch command, listed in the header of
  // every later file; a later change of the same `name` replaces the value.
  void recordParameterChange(const std::string& name, float value);
  // Every later file name carries a "-N" counter (parameter stepping).
  void setMultiRun() { multiRun_ = true; }

  bool isOpen() const { return file_.isOpen(); }
  // The current (or last) file's path; empty before the first file.
  const std::string& path() const { return file_.path(); }
  // Closes the current file; raises WriteError when the system reports a
  // failure.
  void close() { file_.close(); }

 private:
  std::string header(const Model& model) const;
  void appendFeatureLines(const Model& model);
  // The feature lines' text after "Cycle<C> " into featureLines_, when the
  // stimulus or the features presented are not those it was made for.
  void refreshFeatureLines(const Model& model);
  void appendLetterLines(const Model& model);
  void appendOrthographicLines(const Model& model);
  void appendSemanticLines(const Model& model);
  void appendPhonologicalLines(const Model& model);
  void appendGPCLines(const Model& model);
  void appendPhonemeLines(const Model& model);
  void appendTotalLines(const Model& model);

  bool isReported(float activation) const { return activation >= minimum_; }
  // "Cycle<C> ", then `kind`, then " " and the activation.
  void appendActivation(std::string_view kind, float activation);
  // "Cycle<C> " + `kind` + <index> + " " + the activation + " " + `c`.
  template <size_t N>
  void appendIndexedUnit(const char (&kind)[N], int index, float activation, char c);
  void appendTotal(std::string_view kind, float total);

  float minimum_;
  RunSeed randomSeed_;
  OutputFile file_;
  int cycle_ = 1;
  std::string pendingComments_;
  bool multiRun_ = false;
  std::map<std::string, float> parameterChanges_;
  ActivationFileCreator creator_;

  // The block being built and "Cycle<C> ", kept between cycles so that
  // their memory is reused.
  std::string block_;
  std::string cyclePrefix_;
  // The feature lines change only with the stimulus: their text after the
  // prefix, each line's end in it, and what they were made from.
  std::string featureLines_;
  std::vector<size_t> featureLineEnds_;
  std::string featureStimulus_;
  std::vector<uint8_t> featureRows_;
};

}  // namespace velm

#endif  // VELM_RESULTS_ACTIVATION_WRITER_H_
