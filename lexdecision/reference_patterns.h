// The three line patterns of line_patterns.h as std::regex expressions. This
// is the slow reference the hand-written matchers are checked and measured
// against; the program itself does not use it.
#ifndef VELMLD_REFERENCE_PATTERNS_H
#define VELMLD_REFERENCE_PATTERNS_H

#include <string_view>

#include "lexdecision/line_patterns.h"

namespace velmld {

// As matchLine, by whole-line std::regex_match in ECMAScript syntax. The
// views of the result point into line.
LineMatch matchLineWithRegex(std::string_view line);

}  // namespace velmld

#endif
