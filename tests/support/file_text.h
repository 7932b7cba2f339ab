// readFile: the whole content of a file as bytes, for tests that compare
// written files; an unreadable file reads as empty. directoryFiles: every
// file of a directory, name to content (none for a missing directory).
#ifndef VELM_TESTS_SUPPORT_FILE_TEXT_H_
#define VELM_TESTS_SUPPORT_FILE_TEXT_H_

#include <map>
#include <string>

namespace velm::testing {

std::string readFile(const std::string& path);
std::map<std::string, std::string> directoryFiles(const std::string& directory);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_FILE_TEXT_H_
