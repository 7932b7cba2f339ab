/*
 * Runs words through one GPCRoute and prints what the rules make of them. Each run builds the
 * Language first, because the rules refer to it, and keeps the same route for all its words.
 * forEachWord feeds the modes that take words, while listVocabulary compares the vocabulary with
 * the rules. Most translation goes through translateString; the whammies mode instead drives the
 * route step by step, so that it can compare the output after each added letter.
 */
#include "gpc/rule_utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "common/data_line.h"
#include "common/error.h"
#include "common/fields.h"
#include "common/format.h"
#include "gpc/gpc_route.h"
#include "language/language.h"

namespace velm {

namespace {

// One rewrite of an output phoneme seen while letters were added.
struct Whammy {
  // Counted from 0; writeWhammyGroups adds one when it prints.
  int position;
  char oldPhoneme;
  char newPhoneme;
};

// Calls `handle` with `word`, or, when it is empty, with the first field of
// each data line of `words`; flushes `out` after each.
template <typename Handler>
void forEachWord(const std::string& word, std::istream& words, std::ostream& out,
                 Handler handle) {
  // A given word leaves the stream unread. The flush after each word lets a program that feeds
  // words through a pipe see an answer before it sends the next.
  if (!word.empty()) {
    handle(word);
    out.flush();
    return;
  }
  std::string line;
  while (readDataLine(words, line, "#")) {
    std::vector<std::string> fields = splitFields(line);
    if (fields.empty()) continue;
    handle(fields[0]);
    out.flush();
  }
}

// Prints the vocabulary lines whose pronunciation the rules give
// (`regular`), or the others with their rule pronunciation.
void listVocabulary(const std::string& languageDirectory, bool regular, std::ostream& out) {
  Language language(languageDirectory);
  GPCRoute route(language, languageDirectory);
  std::string path = languageDirectory + "/vocabulary";
  std::ifstream in(path);
  if (!in) throw Error(formatMessage("Cannot open %s: %s", path.c_str(), std::strerror(errno)));
  std::string line;
  while (readDataLine(in, line, "#")) {
    std::vector<std::string> fields = splitFields(line);
    if (fields.empty()) continue;
    route.translateString(language.adapt(fields[0]));
    // A line without a second field counts as irregular. Only the spelling is adapted; the listed
    // pronunciation is compared exactly as it was read.
    bool isRegular = fields.size() > 1 && fields[1] == route.output();
    if (regular && isRegular) out << line << '\n';
    if (!regular && !isRegular) out << line << " reg: " << route.output() << '\n';
  }
}

// Records every phoneme of `previous` that `current` changed or lost.
void recordWhammies(const std::string& previous, const std::string& current,
                    std::vector<Whammy>& whammies) {
  // The comparison goes by index over the old output, so phonemes added at the end are not
  // recorded. One inserted earlier shows up as a change: "ab" becoming "axb" records b->x at index
  // 1 and nothing for index 2.
  for (size_t k = 0; k < previous.size(); ++k) {
    if (k >= current.size()) {
      whammies.push_back({static_cast<int>(k), previous[k], kBlank});
    } else if (current[k] != previous[k]) {
      whammies.push_back({static_cast<int>(k), previous[k], current[k]});
    }
  }
}

// Counts distinct positions, not rewrites, and chains the rewrites of one position in the order
// they were recorded. With b->x and then x->y at index 1 it prints " 1 2:b->x->y". Without records
// highest stays -1, both loops are skipped and the line ends in " 0".
void writeWhammyGroups(const std::vector<Whammy>& whammies, std::ostream& out) {
  int highest = -1;
  for (const Whammy& whammy : whammies) highest = std::max(highest, whammy.position);
  int positions = 0;
  for (int m = 0; m <= highest; ++m) {
    positions += std::any_of(whammies.begin(), whammies.end(),
                             [m](const Whammy& whammy) { return whammy.position == m; });
  }
  out << ' ' << positions;
  for (int m = 0; m <= highest; ++m) {
    bool first = true;
    for (const Whammy& whammy : whammies) {
      if (whammy.position != m) continue;
      if (first) out << ' ' << m + 1 << ':' << whammy.oldPhoneme;
      out << "->" << whammy.newPhoneme;
      first = false;
    }
  }
}

}  // namespace

void runReg(const std::string& languageDirectory, const std::string& word, std::istream& words,
            std::ostream& out) {
  Language language(languageDirectory);
  GPCRoute route(language, languageDirectory);
  forEachWord(word, words, out,
              [&](const std::string& w) { writeRegLine(route, language, w, out); });
}

void runRegList(const std::string& languageDirectory, std::ostream& out) {
  listVocabulary(languageDirectory, true, out);
}

void runIrregList(const std::string& languageDirectory, std::ostream& out) {
  listVocabulary(languageDirectory, false, out);
}

void runRegCheck(const std::string& languageDirectory, std::ostream& out) {
  Language language(languageDirectory);
  GPCRoute route(language, languageDirectory);
  out << "regcheck is not yet implemented.\n";
}

void runWhammies(const std::string& languageDirectory, const std::string& word,
                 std::istream& words, std::ostream& out) {
  Language language(languageDirectory);
  GPCRoute route(language, languageDirectory);
  forEachWord(word, words, out,
              [&](const std::string& w) { writeWhammiesLine(route, language, w, out); });
}

void writeRegLine(GPCRoute& route, const Language& language, std::string_view word,
                  std::ostream& out) {
  // The translation must come first, since trace and output are then read from the route.
  route.translateString(language.adapt(word));
  out << route.trace() << ' ' << route.output() << '\n';
}

// Translates the first 1, 2, ... letters of the word, and finally the whole
// word marked complete, recording each phoneme that a translation changed.
void writeWhammiesLine(GPCRoute& route, const Language& language, std::string_view word,
                       std::ostream& out) {
  std::string adapted = language.adapt(word);
  size_t length = adapted.size();
  std::string previous;
  std::vector<Whammy> whammies;
  // A word of three letters takes four passes: 1, 2 and 3 letters, then all 3 again marked
  // complete, so changes due only to the word's end are recorded too. The first pass compares with
  // an empty previous and records nothing.
  for (size_t i = 1; i <= length + 1; ++i) {
    route.reset();
    for (size_t k = 0; k < std::min(i, length); ++k) route.addLetter(adapted[k], 0.0f);
    if (i == length + 1) route.setComplete();
    route.translate();
    // Output rules run before the comparison, so the recorded changes are those of the final
    // pronunciation.
    route.applyOutputRules();
    recordWhammies(previous, route.output(), whammies);
    previous = route.output();
  }
  out << adapted << ' ' << previous;
  writeWhammyGroups(whammies, out);
  out << '\n';
}

}  // namespace velm
