// findLanguage: locates a language directory by name. A name holding "/" is
// tried first as the path it is. Then the search path: "./", "Languages/",
// "data/", "~/VELM/Languages/" (with HOME for "~"),
// "/usr/local/lib/velm/languages/", then the directory named by the
// environment variable VELM_LANGUAGES, then the languages beside the
// program: "<program's directory>/../Languages/" (the checkout's, for a
// program built in it) and "<program's directory>/../lib/velm/languages/"
// (where `make install` puts them).
#ifndef VELM_LANGUAGE_FIND_LANGUAGE_H_
#define VELM_LANGUAGE_FIND_LANGUAGE_H_

#include <string>
#include <vector>

namespace velm {

// The prefixes of the search path, in order, each ending in "/".
std::vector<std::string> languageSearchPath();

// Returns the first candidate that holds a "letters" file. Unless `quiet`,
// prints "Searching for language '...'..." and one "Trying '...'..." line
// per candidate, ending in "ok" or "nope", on standard output. Raises
// "Could not find language '<name>'" when no candidate qualifies (saying
// which folder lacks its letters file when one of them exists), and "Error
// with file %s: %s" when a status query fails for another reason than a
// missing path.
std::string findLanguage(const std::string& name, bool quiet);

}  // namespace velm

#endif  // VELM_LANGUAGE_FIND_LANGUAGE_H_
