// sameText, sameFiles: comparisons of written files as GoogleTest assertion
// results whose failure message stays short however large the files are:
// the names first, then each file by name, and for a file that differs its
// sizes and its first differing line (cut to kShownLineLength characters).
#ifndef VELM_TESTS_SUPPORT_FILE_COMPARISON_H_
#define VELM_TESTS_SUPPORT_FILE_COMPARISON_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

namespace velm::testing {

// The most characters of a differing line that a failure shows.
constexpr size_t kShownLineLength = 200;

// Succeeds when `actual` equals `expected`; else names `name` and the first
// line where they part.
::testing::AssertionResult sameText(const std::string& name, const std::string& actual,
                                    const std::string& expected);

// Succeeds when both hold the same names with the same contents; else lists
// the missing and unexpected names, then the first difference of each file
// that differs.
::testing::AssertionResult sameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_FILE_COMPARISON_H_
