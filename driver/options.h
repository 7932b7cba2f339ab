// Options: the settings of one run of velm, filled with the defaults below,
// then by the defaults file, the command line and the option files it names.
// RunMode says what the run does; the five utility modes apply the GPC rules
// alone and build no network.
#ifndef VELM_DRIVER_OPTIONS_H_
#define VELM_DRIVER_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm {

enum class RunMode { Single, Batch, Reg, RegList, IrregList, RegCheck, Whammies };

// The option that selects `mode` ("-b", "--reg", ...); empty for Single.
const char* runModeOption(RunMode mode);

// True for Reg, RegList, IrregList, RegCheck and Whammies.
bool isRuleUtility(RunMode mode);

inline constexpr const char* kDefaultLanguageName = "english-sem-1.1.7.1";

// The most worker threads -j takes, and the most shards --shard takes.
inline constexpr int32_t kMaxJobs = 1024;
inline constexpr int32_t kMaxShards = 100000;

// One parameter stepped over a range: the name as typed, and a signed step
// that is never 0 and points from the start towards the end.
struct SteppingRecord {
  std::string name;
  float start = 0;
  float end = 0;
  float step = 0;
};

// A parameter change of -P: the name as typed and a value already checked
// for that parameter.
struct ParameterChange {
  std::string name;
  float value = 0;
};

struct Options {
  RunMode runMode = RunMode::Single;
  // The WORD, or the batch path of -b ("--" is the console).
  std::string input;
  std::string semanticTargetName;
  std::string languageName = kDefaultLanguageName;
  std::string rtExtension = ".RT";
  std::string activationExtension = ".acts";
  std::string resultDirectory;
  std::string parametersFile;
  std::vector<ParameterChange> parameterChanges;
  std::vector<SteppingRecord> steppingRecords;
  // The stepped names in the order given, each followed by one space.
  std::string steppingHeader;
  int32_t defaultMaxCycles = 1000;
  int32_t incorrectResultLimit = -1;  // -1: no limit
  int32_t batchStartLine = 1;
  int32_t batchLineCount = 0;  // 0: no limit
  float minReportedActivation = 0.02f;
  int32_t featureLetterUnits = 0;  // 0: the language's own number
  int32_t phonemeUnits = 0;        // 0: the language's own number
  // The seed of --seed; without it the run is seeded from the time of day.
  std::optional<uint32_t> randomSeed;
  // The worker threads of -j (0: one per processor). Without -j a run is
  // serial and draws all its noise from one stream; with it, every unit of
  // work draws from its own.
  std::optional<int32_t> jobs;
  // --shard K/N: run the K-th of N shards of the batch or stepping run.
  struct Shard {
    int32_t index = 1;
    int32_t count = 1;
  };
  std::optional<Shard> shard;
  bool saveActivations = false;
  bool continueAfterNaming = false;
  bool extraInformation = false;
  bool quiet = false;
  bool separateHomophones = false;
  bool reportDurations = false;
  bool noFiles = false;
  // --progress: the progress line also when it would not be shown.
  bool showProgress = false;

  // Sets `name` to `value` in the parameter changes: an entry whose name is
  // equal without regard to case keeps its place and name and takes the new
  // value; otherwise the pair is appended.
  void setParameterChange(std::string_view name, float value);

  // True when a stepping record has exactly this name (case counts).
  bool isStepped(std::string_view name) const;
};

}  // namespace velm

#endif  // VELM_DRIVER_OPTIONS_H_
