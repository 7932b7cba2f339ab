#include "language/find_language.h"

#include <cstdio>
#include <cstdlib>

#include "common/error.h"
#include "common/files.h"

namespace velm {

namespace {

// Searched in this order; "~" stands for HOME. Each prefix ends in "/".
constexpr const char* kSearchPrefixes[] = {
    "./", "Languages/", "data/", "~/VELM/Languages/", "/usr/local/lib/velm/languages/"};

std::string expandHome(const std::string& prefix) {
  if (prefix.empty() || prefix[0] != '~') return prefix;
  const char* home = std::getenv("HOME");
  return std::string(home == nullptr ? "" : home) + prefix.substr(1);
}

}  // namespace

std::string findLanguage(const std::string& name, bool quiet) {
  if (!quiet) std::printf("Searching for language '%s'...\n", name.c_str());
  std::string withoutLetters;
  for (const char* prefix : kSearchPrefixes) {
    std::string candidate = expandHome(prefix) + name;
    if (!quiet) std::printf("Trying '%s'...", candidate.c_str());
    bool found = fileExists(candidate + "/letters");
    if (!quiet) std::printf("%s\n", found ? "ok" : "nope");
    if (found) return candidate;
    if (withoutLetters.empty() && isDirectory(candidate)) withoutLetters = candidate;
  }
  // A folder of that name that lacks its letters file is not a language,
  // but the user should hear which file is missing.
  if (!withoutLetters.empty()) {
    throw Error("Could not find language '" + name + "': the folder " + withoutLetters +
                " has no letters file");
  }
  throw Error("Could not find language '" + name + "'");
}

}  // namespace velm
