// excerpt: a piece of input as an error message quotes it, so that a huge
// line cannot flood standard error: at most kExcerptLength bytes of it, then
// "..." when it was longer. The cut does not split a UTF-8 character.
#ifndef ANALYSIS_EXCERPT_H_
#define ANALYSIS_EXCERPT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace analysis {

constexpr std::size_t kExcerptLength = 80;

std::string excerpt(std::string_view text);

}  // namespace analysis

#endif  // ANALYSIS_EXCERPT_H_
