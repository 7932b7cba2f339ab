// Loading a language and its lexicons: the work every run does before the
// first cycle. A synthetic language of N vocabulary lines (every word with a
// semantic unit) and N/2 semantic links is written once per size.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "language/language.h"
#include "network/lexicon_entries.h"

namespace velm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPhonemes = "abdefghijklmnopqrstuvwxzAEIOU@";

// A unique four-letter prefix for word i, then up to three random letters.
std::string spellingOf(int i, std::mt19937& random) {
  std::string text;
  for (int k = 0; k < 4; ++k, i /= 26) text.push_back(static_cast<char>('a' + i % 26));
  for (int k = static_cast<int>(random() % 4); k > 0; --k)
    text.push_back(static_cast<char>('a' + random() % 26));
  return text;
}

std::string pronunciationOf(std::mt19937& random) {
  std::string text;
  for (int k = 3 + static_cast<int>(random() % 4); k > 0; --k) text.push_back(kPhonemes[random() % 30]);
  return text;
}

// Writes the language into a fresh temporary directory and returns its path.
std::string writeLanguage(int words) {
  std::string pattern = (fs::temp_directory_path() / "velm-load-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return "";
  fs::copy_file(fs::path(TEST_DATA_DIR) / "tiny" / "default.parameters",
                fs::path(pattern) / "default.parameters");
  std::ofstream(pattern + "/properties") << "name=Bench\n";
  {
    std::ofstream letters(pattern + "/letters");
    for (char c = 'a'; c <= 'z'; ++c)
      letters << c << (c == 'a' || c == 'e' ? " V L " : " C L ") << (c & 1) << ' ' << (c >> 1 & 1)
              << ' ' << (c >> 2 & 1) << ' ' << (c >> 3 & 1) << '\n';
  }
  {
    std::ofstream phonemes(pattern + "/phonemes");
    for (const char* p = kPhonemes; *p; ++p) phonemes << *p << ' ' << (*p < 'a' ? 'V' : 'C') << '\n';
  }
  std::mt19937 random(42);
  std::vector<std::string> spellings;
  {
    std::ofstream vocabulary(pattern + "/vocabulary");
    for (int i = 0; i < words; ++i) {
      spellings.push_back(spellingOf(i, random));
      vocabulary << spellings.back() << ' ' << pronunciationOf(random) << " OSP "
                 << random() % 5000 << ' ' << random() % 5000 << ' ' << 100 + random() % 600
                 << '\n';
    }
  }
  std::ofstream semantics(pattern + "/semantics");
  std::set<std::pair<int, int>> links;
  while (static_cast<int>(links.size()) < words / 2) {
    int from = static_cast<int>(random() % words);
    int to = static_cast<int>(random() % words);
    if (from != to && links.emplace(from, to).second)
      semantics << spellings[from] << ' ' << spellings[to] << " 0.5\n";
  }
  return pattern;
}

void BM_LoadLanguage(benchmark::State& state) {
  std::string directory = writeLanguage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Language language(directory);
    std::unique_ptr<LexiconEntries> orthographic, phonological;
    language.loadLexicons(orthographic, phonological, false, 8, 8);
    benchmark::DoNotOptimize(orthographic->count());
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(directory);
}

BENCHMARK(BM_LoadLanguage)->Arg(1000)->Arg(8000)->Arg(30000)->Arg(60000)
    ->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace velm
