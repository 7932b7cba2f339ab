// readFile: the whole content of a file as bytes, for tests that compare
// written files; an unreadable file reads as empty.
#ifndef VELM_TESTS_SUPPORT_FILE_TEXT_H_
#define VELM_TESTS_SUPPORT_FILE_TEXT_H_

#include <string>

namespace velm::testing {

std::string readFile(const std::string& path);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_FILE_TEXT_H_
