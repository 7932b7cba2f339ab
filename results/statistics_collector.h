// StatisticsCollector: counts every classified result of a run and writes the
// summary tables to the statistics file and to standard output.
//
// Owned by the program entry for the whole run, in every run mode. The run of
// one stimulus hands it each result; the batch interpreter gives it the
// category labels of a batch line before the line's stimulus runs; parameter
// stepping starts a fresh set of tallies per repetition. Destruction closes
// the file. A failed write to the file raises WriteError, so a full disk
// ends the run instead of losing the statistics unnoticed.
#ifndef VELM_RESULTS_STATISTICS_COLLECTOR_H_
#define VELM_RESULTS_STATISTICS_COLLECTOR_H_

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "common/run_seed.h"
#include "results/output_file.h"
#include "results/result_counter.h"
#include "results/statistics_tally.h"

namespace velm {

class StatisticsCollector : public ResultCounter {
 public:
  // Summaries go to `console` (standard output unless a test gives another),
  // and to the file once it is open.
  explicit StatisticsCollector(std::ostream& console);
  StatisticsCollector();
  StatisticsCollector(const StatisticsCollector&) = delete;
  StatisticsCollector& operator=(const StatisticsCollector&) = delete;

  // Takes `file` (claimed and opened by the driver) as its file and writes
  // its header line, the line "; Random seed: <randomSeed>", then
  // `languageBlock` (the language information block with every line
  // prefixed "; ", or empty).
  void startFile(OutputFile file, RunSeed randomSeed, const std::string& languageBlock);
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return file_.path(); }
  // Closes the file; raises WriteError when the system reports a failure.
  void close() { file_.close(); }

  // One finished stimulus. Also files the result under the pending category
  // labels (and their combination when there are two or more), then forgets
  // the labels.
  void addResult(int cycles, bool named, bool correct, bool isWord, bool isHeterophonic,
                 bool outputIsWord) override;
  // A category label of the batch line about to run, in the order written.
  void addCategory(const std::string& label) override;

  // Starts a stepping repetition: `label` is the stepping header, a newline
  // and the repetition's values. Zeroes every tally except overall and drops
  // every category.
  void startStep(const std::string& label);

  // The summary of the current tallies (categories, with `extended` the
  // class table, then the CORRECT/WRONG table) to the file and the console.
  void writeSummary(bool extended);
  // At the end of a run: the summary when no step was started, else
  // "Overall:" and the CORRECT/WRONG table of all results of the run.
  void writeOverall(bool extended);

  // The texts writeSummary and writeOverall write.
  std::string summaryText(bool extended) const;
  std::string overallText(bool extended) const;

  const ResultTally& current() const { return current_; }
  const ResultTally& overall() const { return overall_; }

 private:
  void write(const std::string& text);

  std::ostream& console_;
  OutputFile file_;
  ResultTally current_;
  ResultTally overall_;
  ResultTally heterophonicWords_;
  ResultTally otherWords_;
  ResultTally words_;
  ResultTally nonwords_;
  ResultTally pwords_;
  ResultTally pnonwords_;
  std::string steppingLabel_;
  bool stepped_ = false;
  std::map<std::string, ResultTally> categories_;
  std::vector<std::string> pendingLabels_;
};

}  // namespace velm

#endif  // VELM_RESULTS_STATISTICS_COLLECTOR_H_
