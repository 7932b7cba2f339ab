#include "common/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/error.h"
#include "common/format.h"

namespace velm {

void flushStandardOutput() {
  // After an earlier failure errno still tells why, unless something else
  // failed since; otherwise only this flush may set it.
  if (std::ferror(stdout) == 0 && !std::cout.fail()) errno = 0;
  std::cout.flush();
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.fail();
  if (!failed) return;
  // A write that failed earlier inside the C library may have left no error
  // number behind; say at least that output failed.
  int error = errno != 0 ? errno : EIO;
  throw Error(formatMessage("Cannot write standard output: %s", std::strerror(error)));
}

}  // namespace velm
