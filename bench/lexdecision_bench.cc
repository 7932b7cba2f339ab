// Speed of velmld's decision on a large activation-level file, as velm writes
// one with a low minimum activation: the hand-written line matchers, the same
// decision with std::regex matching, and reading the lines with no matching.
// The same decision and reading again on the activation files that velm -a
// writes for English words (made once into the benchmark's folder), one file
// after another as velmld reads them. The settings keep every criterion out
// of reach, so each run reads every file whole. Compare bytes_per_second
// between the decision and the reading of the same input.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "driver/startup.h"

#include "lexdecision/decider.h"
#include "lexdecision/decision_procedure.h"
#include "lexdecision/line_reader.h"
#include "lexdecision/reference_patterns.h"

namespace {

constexpr int kLinesWanted = 1'000'000;

// A generated file that lives as long as the program.
class GeneratedFile {
 public:
  GeneratedFile()
      : path_(std::filesystem::temp_directory_path() /
              ("velmld-bench-" + std::to_string(getpid()) + ".acts")) {
    write();
    bytes_ = static_cast<int64_t>(std::filesystem::file_size(path_));
  }
  ~GeneratedFile() { std::filesystem::remove(path_); }

  const std::string path() const { return path_.string(); }
  int64_t bytes() const { return bytes_; }
  int64_t lines() const { return lines_; }

 private:
  // One cycle block: 8 feature positions, then letters, orthographic entries,
  // semantic units, phonological entries, the GPC route, phonemes and totals.
  void write() {
    std::FILE* file = std::fopen(path_.c_str(), "w");
    std::mt19937 random(7);
    std::uniform_real_distribution<double> activation(0.0, 0.6);
    auto act = [&] { return activation(random); };
    std::fputs("; VELM-SEM 1.2.1.3 Activation Levels File\n"
               "; Minimum activation level reported: 0.0001\n; Naming threshold: 0.4\n", file);
    const char* stimulus = "plank+++";
    for (int cycle = 1; lines_ < kLinesWanted; ++cycle) {
      for (int p = 0; p < 8; ++p) {
        std::fprintf(file, "Cycle%d VF%d 01101001100110 %c\n", cycle, p, stimulus[p]);
      }
      for (int p = 0; p < 8; ++p) {
        for (int j = 0; j < 27; ++j) std::fprintf(file, "Cycle%d L%d %f %c\n", cycle, p, act(), 'a' + j % 26);
      }
      for (int i = 0; i < 1200; ++i) std::fprintf(file, "Cycle%d Orth %f w%04dx\n", cycle, act(), i);
      for (int i = 0; i < 100; ++i) std::fprintf(file, "Cycle%d SEM %f w%04dx-w%dp\n", cycle, act(), i, i);
      for (int i = 0; i < 300; ++i) std::fprintf(file, "Cycle%d Phon %f p%04d\n", cycle, act(), i);
      std::fprintf(file, "Cycle%d GPCRoute plan\n", cycle);
      for (int i = 0; i < 5; ++i) std::fprintf(file, "Cycle%d GPC%d %f k\n", cycle, i, act());
      for (int p = 0; p < 8; ++p) {
        for (int j = 0; j < 44; ++j) std::fprintf(file, "Cycle%d P%d %f k\n", cycle, p, act());
      }
      for (const char* total : {"TL", "TO", "TSEM", "TP", "TGPC", "TPh"}) {
        std::fprintf(file, "%s Cycle%d %f\n", total, cycle, 300 * act());
      }
      lines_ += 8 + 8 * 27 + 1200 + 100 + 300 + 1 + 5 + 8 * 44 + 6;
    }
    std::fclose(file);
  }

  std::filesystem::path path_;
  int64_t bytes_ = 0;
  int64_t lines_ = 0;
};

const GeneratedFile& generatedFile() {
  static const GeneratedFile file;
  return file;
}

// The activation files of every 27th word of the English vocabulary (250
// words), written by velm -a at its defaults with the cycle limit that
// tools/ld_calibrate gives velm, into english-acts/ beside the benchmark
// program. A folder left by an earlier run is read as it is.
class EnglishFiles {
 public:
  EnglishFiles() : directory_(programDirectory() / "english-acts") {
    if (!std::filesystem::exists(directory_ / "out")) write();
    for (const auto& file : std::filesystem::directory_iterator(directory_ / "out")) {
      if (file.path().extension() != ".acts") continue;
      paths_.push_back(file.path().string());
      bytes_ += static_cast<int64_t>(file.file_size());
    }
    std::sort(paths_.begin(), paths_.end());
  }

  const std::vector<std::string>& paths() const { return paths_; }
  int64_t bytes() const { return bytes_; }

 private:
  static std::filesystem::path programDirectory() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
  }

  void write() {
    const std::string language = SOURCE_DIR "/Languages/english-sem-1.1.7.1";
    std::filesystem::create_directories(directory_);
    std::ifstream vocabulary(language + "/vocabulary");
    std::ofstream batch(directory_ / "words");
    std::string line;
    for (int entry = 0; std::getline(vocabulary, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (entry++ % 27 == 0) batch << "92 " << line.substr(0, line.find(' ')) << '\n';
    }
    batch.close();
    // velm takes a result folder name without a path, so it runs in the folder.
    std::vector<std::string> arguments = {"velm", "-l", language, "-q", "-a", "--seed", "1",
                                          "-j", "4", "--rdir", "out", "-b", "words"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    std::filesystem::path workingDirectory = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    int status = velm::runVelm(static_cast<int>(argv.size()), argv.data());
    std::filesystem::current_path(workingDirectory);
    if (status != 0) {
      std::filesystem::remove_all(directory_ / "out");
      std::fprintf(stderr, "velm could not write the English activation files\n");
      std::exit(1);
    }
  }

  std::filesystem::path directory_;
  std::vector<std::string> paths_;
  int64_t bytes_ = 0;
};

const EnglishFiles& englishFiles() {
  static const EnglishFiles files;
  return files;
}

velmld::DecisionOptions unreachableCriteria() {
  velmld::DecisionOptions options;
  options.entryCriterion = 2.0;
  options.fastGuess = options.reducedFastGuess = 1e9;
  options.deadline = options.lengthenedDeadline = std::numeric_limits<int32_t>::max();
  return options;
}

// One decision over the whole file, as velmld makes it. Not inlined, so that
// callgrind can count it alone (--toggle-collect='*decideWholeFile*').
[[gnu::noinline]] velmld::Decision decideWholeFile(const std::string& path,
                                                   const velmld::DecisionOptions& options) {
  std::ifstream file(path, std::ios::binary);
  return velmld::decide(file, options);
}

// The floor: the same line reader, every line looked at once, no matching
// (--toggle-collect='*readWholeFile*').
[[gnu::noinline]] std::size_t readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  velmld::LineReader reader(file);
  std::string_view line;
  std::size_t sum = 0;
  while (reader.next(line)) sum += line.size() + static_cast<unsigned char>(line[0]);
  return sum;
}

void report(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * generatedFile().bytes());
  state.counters["lines"] = static_cast<double>(generatedFile().lines());
}

void reportEnglish(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * englishFiles().bytes());
  state.counters["files"] = static_cast<double>(englishFiles().paths().size());
}

void BM_DecideHandWritten(benchmark::State& state) {
  const velmld::DecisionOptions options = unreachableCriteria();
  for (auto _ : state) {
    velmld::Decision decision = decideWholeFile(generatedFile().path(), options);
    if (decision.verdict != velmld::Verdict::Undecided) state.SkipWithError("decided early");
    benchmark::DoNotOptimize(decision);
  }
  report(state);
}

void BM_DecideStdRegex(benchmark::State& state) {
  const velmld::DecisionOptions options = unreachableCriteria();
  for (auto _ : state) {
    std::ifstream file(generatedFile().path(), std::ios::binary);
    velmld::DecisionProcedure procedure(options);
    velmld::LineReader reader(file);
    std::string_view line;
    while (reader.next(line)) {
      if (procedure.accept(velmld::matchLineWithRegex(line))) break;
    }
    velmld::Decision decision = procedure.result();
    if (decision.verdict != velmld::Verdict::Undecided) state.SkipWithError("decided early");
    benchmark::DoNotOptimize(decision);
  }
  report(state);
}

void BM_ReadLinesOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(generatedFile().path()));
  report(state);
}

// For scale: std::getline, the usual way to read lines.
void BM_ReadLinesWithGetline(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream file(generatedFile().path(), std::ios::binary);
    std::string line;
    std::size_t sum = 0;
    while (std::getline(file, line)) sum += line.size();
    benchmark::DoNotOptimize(sum);
  }
  report(state);
}

// The English files one after another, each opened and decided on its own.
void BM_DecideEnglish(benchmark::State& state) {
  const velmld::DecisionOptions options = unreachableCriteria();
  for (auto _ : state) {
    for (const std::string& path : englishFiles().paths()) {
      velmld::Decision decision = decideWholeFile(path, options);
      if (decision.verdict != velmld::Verdict::Undecided) state.SkipWithError("decided early");
      benchmark::DoNotOptimize(decision);
    }
  }
  reportEnglish(state);
}

void BM_ReadLinesOnlyEnglish(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& path : englishFiles().paths()) {
      benchmark::DoNotOptimize(readWholeFile(path));
    }
  }
  reportEnglish(state);
}

BENCHMARK(BM_DecideHandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecideStdRegex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesWithGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecideEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesOnlyEnglish)->Unit(benchmark::kMillisecond);

}  // namespace
