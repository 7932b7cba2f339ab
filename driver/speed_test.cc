#include "driver/speed_test.h"

#include "common/error.h"

namespace velm {

void runSpeedTest(const Options&) { throw Error("the speed test is not available in this build"); }

}  // namespace velm
