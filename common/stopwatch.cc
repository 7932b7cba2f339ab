/*
 * Takes readings of the time of day, either as the two ends of a timed span or mixed into a seed.
 */
#include "common/stopwatch.h"

#include <sys/time.h>

namespace velm {

void Stopwatch::startTiming() {
  timeval now;
  gettimeofday(&now, nullptr);
  startSeconds_ = now.tv_sec;
  startMicroseconds_ = now.tv_usec;
}

void Stopwatch::stopTiming() {
  timeval now;
  gettimeofday(&now, nullptr);
  seconds_ = now.tv_sec - startSeconds_;
  microseconds_ = now.tv_usec - startMicroseconds_;
  // Borrows a second: from 10 s 900000 to 12 s 100000 gives 2 and -800000, which becomes 1 s
  // 200000.
  if (microseconds_ < 0) {
    seconds_ -= 1;
    microseconds_ += 1000000;
  }
}

uint32_t timeSeed() {
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(now.tv_sec) + static_cast<uint32_t>(now.tv_usec) * 100000u;
}

}  // namespace velm
