#include "language/find_language.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// The directory of the running program, from /proc/self/exe; empty when
// it cannot be read.
std::string programDirectory() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::string();
  return program.parent_path().string();
}

}  // namespace

std::vector<std::string> languageSearchPath() {
  std::vector<std::string> path;
  for (const char* prefix : kSearchPrefixes) path.push_back(expandHome(prefix));
  const char* languages = std::getenv("VELM_LANGUAGES");
  if (languages != nullptr && *languages != '\0') {
    std::string directory = languages;
    path.push_back(directory.back() == '/' ? directory : directory + "/");
  }
  std::string program = programDirectory();
  if (!program.empty()) {
    std::filesystem::path up = std::filesystem::path(program).parent_path();
    path.push_back((up / "Languages").string() + "/");
    path.push_back((up / "lib" / "velm" / "languages").string() + "/");
  }
  return path;
}

std::string findLanguage(const std::string& name, bool quiet) {
  if (!quiet) std::printf("Searching for language '%s'...\n", name.c_str());
  std::vector<std::string> candidates;
  // A name with a "/" is a path of its own, absolute or relative.
  if (name.find('/') != std::string::npos) candidates.push_back(name);
  for (const std::string& prefix : languageSearchPath()) candidates.push_back(prefix + name);
  std::string withoutLetters;
  for (const std::string& candidate : candidates) {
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
