/*
 * Reads files whole through a string stream, and a directory one level deep, with bare file names
 * as the keys of the map.
 */
#include "tests/support/file_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velm::testing {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> directoryFiles(const std::string& directory) {
  std::map<std::string, std::string> files;
  // The iterator below would throw for a missing directory; this returns an empty map instead.
  if (!std::filesystem::is_directory(directory)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

}  // namespace velm::testing
