// The GPC rule utilities: velm's modes that apply a language's rules without
// building a network (--reg, --reglist, --irreglist, --regcheck,
// --whammies). Each run* function builds the Language from
// `languageDirectory` and a GPCRoute from its gpcrules, writes its lines to
// `out` and returns; the caller then ends the process with status 0. Errors
// of the language or the rules are raised as velm::Error.
//
// Words: when `word` is empty, runReg and runWhammies read `words` with the
// shared line reader (comment "#"), take the first field of each line (split
// at blank, colon, comma, tab; lines without a field are skipped), and flush
// `out` after each word. Every word is adapted to the language first.
#ifndef VELM_GPC_RULE_UTILITIES_H_
#define VELM_GPC_RULE_UTILITIES_H_

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace velm {

class GPCRoute;
class Language;

// --reg: "trace pronunciation" for each word.
void runReg(const std::string& languageDirectory, const std::string& word, std::istream& words,
            std::ostream& out);
// --reglist: each vocabulary line whose pronunciation (field 2) equals the
// rule pronunciation of its spelling (field 1), as read.
void runRegList(const std::string& languageDirectory, std::ostream& out);
// --irreglist: "line reg: rule-pronunciation" for each other vocabulary line.
void runIrregList(const std::string& languageDirectory, std::ostream& out);
// --regcheck: builds the language and the rules, then prints
// "regcheck is not yet implemented."
void runRegCheck(const std::string& languageDirectory, std::ostream& out);
// --whammies: for each word, how its rule pronunciation changes while the
// rules see one more letter at a time.
void runWhammies(const std::string& languageDirectory, const std::string& word,
                 std::istream& words, std::ostream& out);

// The line of one word, for a route built from any rule lists for `language`.
void writeRegLine(GPCRoute& route, const Language& language, std::string_view word,
                  std::ostream& out);
// "word pronunciation count", then " position:old->new..." for every output
// position (counted from 1) that a later letter rewrote.
void writeWhammiesLine(GPCRoute& route, const Language& language, std::string_view word,
                       std::ostream& out);

}  // namespace velm

#endif  // VELM_GPC_RULE_UTILITIES_H_
