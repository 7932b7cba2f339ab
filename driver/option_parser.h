// OptionParser: the option language of velm, shared by the command line and
// option files. Each option writes its setting into the Options it was given,
// after checking its arguments; a fault raises an Error with one message.
//
// -h/-H/--help prints the usage text, --version the version line and
// --speedtest runs the speed test; each then throws ProgramEnd(0), so options
// after them are never read. -o reads an option file at once.
#ifndef VELM_DRIVER_OPTION_PARSER_H_
#define VELM_DRIVER_OPTION_PARSER_H_

#include <string>
#include <utility>
#include <vector>

#include "common/option_lines.h"
#include "driver/options.h"

namespace velm {

class OptionParser {
 public:
  // `options` must outlive the parser. `programName` is the name the
  // program was invoked by, used in the usage text.
  OptionParser(Options& options, std::string programName);

  // Reads the option at `position` of `args` and its arguments; returns the
  // position after them. Does not check that the option begins with "-".
  size_t parseOption(size_t position, const std::vector<std::string>& args);

  // The option files being read at this moment, outermost first.
  std::vector<OptionFileId>& optionFilesBeingRead() { return optionFilesBeingRead_; }

 private:
  size_t parseShortOption(size_t position, const std::vector<std::string>& args);
  size_t parseLongOption(size_t position, const std::vector<std::string>& args);
  // Raises "option %s requires %s" unless `needed` arguments follow `position`.
  void requireArguments(size_t needed, size_t position, const std::vector<std::string>& args);
  // Raises "cannot use %s with %s" when a mode other than Single is set.
  void setRunMode(RunMode mode, const std::string& option);

  void setBatchFile(const std::string& path);
  void setMinReportedActivation(const std::string& value);
  void setUnitCount(int32_t& count, const char* option, const std::string& value);
  void setParameterChange(const std::string& name, const std::string& value);
  void setIncorrectResultLimit(const std::string& value);
  void setResultDirectory(const std::string& directory);
  // `value` of -r or -A, refused with a separator or "..".
  static const std::string& checkedExtension(const char* option, const std::string& value);
  void setBatchPart(const std::string& start, const std::string& count);
  // --shard K/N.
  void setShard(const std::string& value);
  // -j, --jobs: a number of workers from 0 (every processor) to kMaxJobs.
  void setJobs(const std::string& value);
  // --seed: a decimal integer from 0 to 2^32 - 1.
  void setRandomSeed(const std::string& value);

  Options& options_;
  std::string programName_;
  std::vector<OptionFileId> optionFilesBeingRead_;
};

}  // namespace velm

#endif  // VELM_DRIVER_OPTION_PARSER_H_
