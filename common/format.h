// printf-style formatting into a std::string of at most 2047 characters; every
// error message is built with it.
#ifndef VELM_COMMON_FORMAT_H_
#define VELM_COMMON_FORMAT_H_

#include <string>

namespace velm {

constexpr int kMaxMessageLength = 2047;

std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace velm

#endif  // VELM_COMMON_FORMAT_H_
