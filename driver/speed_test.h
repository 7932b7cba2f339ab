// runSpeedTest: the timing run of --speedtest.
#ifndef VELM_DRIVER_SPEED_TEST_H_
#define VELM_DRIVER_SPEED_TEST_H_

#include "driver/options.h"

namespace velm {

// Times the network on a fixed set of hard words and nonwords in the default
// language. Needs the network model; until it is part of the program this
// raises an Error saying the speed test is not available.
void runSpeedTest(const Options& options);

}  // namespace velm

#endif  // VELM_DRIVER_SPEED_TEST_H_
