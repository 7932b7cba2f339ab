// Stopwatch: wall-clock timing with microseconds, and the time seed of the
// random generator.
#ifndef VELM_COMMON_STOPWATCH_H_
#define VELM_COMMON_STOPWATCH_H_

#include <cstdint>

namespace velm {

class Stopwatch {
 public:
  void startTiming();
  // Keeps the time since startTiming as seconds and microseconds.
  void stopTiming();

  long elapsedMilliseconds() const { return seconds_ * 1000 + microseconds_ / 1000; }
  long elapsedSeconds() const { return seconds_; }
  long elapsedMillisecondPart() const { return microseconds_ / 1000; }

 private:
  long startSeconds_ = 0;
  long startMicroseconds_ = 0;
  long seconds_ = 0;
  long microseconds_ = 0;
};

// seconds + microseconds * 100000 of the time of day, in 32-bit arithmetic
// with wrap-around.
uint32_t timeSeed();

}  // namespace velm

#endif  // VELM_COMMON_STOPWATCH_H_
