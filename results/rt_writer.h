// RTWriter: the reaction-time file of a run, one line per simulated stimulus
// and comment lines ("; ...") for what batch commands and stepping did.
//
// Owned by the program entry for the run; absent with --nofiles. Every line
// goes to the file as soon as it is complete, so the results finished before
// an abort or a crash are on disk. Write failures raise WriteError ("Cannot
// write %s: %s"); the destructor closes the file without reporting, so the
// entry calls close() at the end of a run to hear of a failure there.
#ifndef VELM_RESULTS_RT_WRITER_H_
#define VELM_RESULTS_RT_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_seed.h"
#include "results/output_file.h"

namespace velm {

// The values of one result line, as the run of a stimulus has them.
struct StimulusResult {
  std::string stimulus;       // after input adaptation
  std::string pronunciation;  // the output pronunciation
  int cycles = 0;
  bool named = false;
  bool correct = false;
  bool isWord = false;
  bool isHeterophonic = false;
  bool outputIsWord = false;
  std::string target;  // the target pronunciation
  int matching = 0;
  int targetLength = 0;
  int mismatching = 0;
  long milliseconds = 0;  // 0 leaves no duration on the line
};

class RTWriter {
 public:
  // Writes into `file` (claimed and opened by the driver) the header: the version line, the line
  // "; Random seed: <randomSeed>", `languageBlock` (the language information
  // block with every line prefixed "; ", or empty without a Model) and, when
  // `batch`, the batch line naming `label`. A `parametersFile` not empty is
  // named in the line "; Parameters file: <name>" after the seed line.
  RTWriter(OutputFile file, RunSeed randomSeed, const std::string& languageBlock, bool batch,
           const std::string& label, const std::string& parametersFile = "");

  // A writer that continues a file whose header is written elsewhere: it
  // writes to `file` (a parallel run's worker gives one held in memory),
  // with `steppingHeader` as set by setSteppingHeader.
  RTWriter(OutputFile file, const std::string& steppingHeader);

  RTWriter(const RTWriter&) = delete;
  RTWriter& operator=(const RTWriter&) = delete;

  const std::string& path() const { return file_.path(); }

  // One result line; with `extended` the class, PWORD/PNONWORD, target and
  // phoneme counts too. Appends the duration when not 0 and then the note,
  // which is emptied. A batch line set before is written first, as the
  // comment "; Batch line <number>", and then forgotten.
  void writeResult(const StimulusResult& result, bool extended);
  // "; <text>".
  void writeComment(const std::string& text);
  // Text another RTWriter formatted (a worker's, held in memory), as it is.
  void append(std::string_view text) { write(text); }
  // Keeps the names of the stepped parameters, each followed by a space.
  void setSteppingHeader(const std::string& header) { steppingHeader_ = header; }
  // The stepping header and `values` as two comment lines.
  void writeSteppingLabel(const std::string& values);
  // The category labels of the batch line about to run, joined by spaces.
  void setNote(const std::string& note) { note_ = note; }
  // The number, in its batch file, of the line whose result comes next.
  void setBatchLine(long number) { batchLine_ = number; }

  // Closes the file; raises WriteError when the system reports a failure.
  void close() { file_.close(); }

 private:
  void write(std::string_view text);

  OutputFile file_;
  std::string steppingHeader_;
  std::string note_;
  long batchLine_ = 0;  // 0: no batch line to name
};

}  // namespace velm

#endif  // VELM_RESULTS_RT_WRITER_H_
