// findLanguage: locates a language directory by name along the search path
// "./", "Languages/", "data/", "~/VELM/Languages/" (with HOME for "~") and
// "/usr/local/lib/velm/languages/".
#ifndef VELM_LANGUAGE_FIND_LANGUAGE_H_
#define VELM_LANGUAGE_FIND_LANGUAGE_H_

#include <string>

namespace velm {

// Returns the first prefix + `name` that holds a "letters" file. Unless
// `quiet`, prints "Searching for language '...'..." and one "Trying '...'..."
// line per candidate, ending in "ok" or "nope", on standard output. Raises
// "Could not find language '<name>'" when no candidate qualifies, and
// "Error with file %s: %s" when a status query fails for another reason than
// a missing path.
std::string findLanguage(const std::string& name, bool quiet);

}  // namespace velm

#endif  // VELM_LANGUAGE_FIND_LANGUAGE_H_
