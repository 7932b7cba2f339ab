// The record a shard of a run (velm --shard K/N) writes beside its result
// files, from which velmmerge rebuilds the whole run as one process would
// have written it: what identifies the job, the texts the merged headers are
// made of, the steps of the whole run's plan in order, and the output of
// every unit the shard ran. Every shard plans the whole run, so every
// record holds the same steps; a unit's output is in its owner's record.
//
// The file is a sequence of fields "<tag> <length>\n<bytes>\n", so any text
// passes through it unchanged. It ends with the field "finished" once the
// shard has run to its end.
#ifndef VELM_DRIVER_SHARD_RECORD_H_
#define VELM_DRIVER_SHARD_RECORD_H_

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"

#include "driver/unit_run.h"
#include "driver/work_plan.h"
#include "results/output_file.h"

namespace velm {

inline constexpr const char* kShardRecordName = "shard.record";

// What a shard's record says of its job.
struct ShardHeader {
  int index = 0;  // K, from 1
  int count = 0;  // N
  // The batch file's content hash and the options that decide the results:
  // equal for every shard of one job.
  std::string job;
  uint32_t seed = 0;
  // The merged files' names and headers.
  std::string stem;
  std::string rtExtension;
  std::string batchLabel;
  bool batch = false;
  bool stepping = false;
  bool extended = false;  // -e
  bool activationFiles = false;
  int incorrectLimit = -1;  // -x
  std::string steppingHeader;
  std::string languageBlock;
  std::string parametersText;  // the parameters file as the shard wrote it
  std::string statisticsFile;  // the shard's statistics file name
};

// One step of the plan as a record holds it (a unit by its number alone);
// for a unit, `output` is set when the shard ran it.
struct RecordedStep : PlanItem {
  bool ran = false;
  UnitOutput output;
};

// The identity of a shard's job: a hash of the batch file's content and the
// arguments that decide the results (all but --shard, --rdir, --seed, -j,
// --jobs, --progress and -q, and the program name).
std::string shardJob(const std::vector<std::string>& arguments, const Options& options);

class ShardRecordWriter {
 public:
  // Creates `path` and writes `header`. Raises "Cannot create %s: %s".
  ShardRecordWriter(const std::string& path, const ShardHeader& header);

  void writeStep(const PlanItem& step);
  // The output of the unit just written with writeStep, whose activation
  // files the shard created as `createdFiles` (paths, "" for a
  // continuation), all under `directory` + "/".
  void writeOutput(const UnitOutput& output, const std::vector<std::string>& createdFiles,
                   const std::string& directory);
  // The shard ran to its end.
  void finish();
  void close() { file_.close(); }

 private:
  void field(std::string_view tag, std::string_view value);
  void field(std::string_view tag, long value);

  OutputFile file_;
};

class ShardRecordReader {
 public:
  // Opens the record of shard directory `directory`. Raises "Cannot open
  // %s: %s" and the errors of a malformed record, naming the file.
  explicit ShardRecordReader(const std::string& directory);

  const ShardHeader& header() const { return header_; }
  // True when the record ends with "finished".
  bool finished() const { return finished_; }
  const std::string& path() const { return path_; }

  // The next step into `step`, with the unit's output and the texts of its
  // activation files when the shard ran it; false at the end.
  bool nextStep(RecordedStep& step);

 private:
  bool field(std::string& tag, std::string& value);
  std::string expect(const char* tag);
  long number(const char* tag);
  [[noreturn]] void malformed(const std::string& what) const;

  std::string directory_;
  std::string path_;
  std::ifstream in_;
  ShardHeader header_;
  bool finished_ = false;
  std::string pendingTag_;
  std::string pendingValue_;
  bool pending_ = false;
};

}  // namespace velm

#endif  // VELM_DRIVER_SHARD_RECORD_H_
