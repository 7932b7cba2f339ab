// runVelm: the entry frame of velm. Runs the start-up sequence once, reports
// an error that ends it as "VELM error: <message>." and "Type '<name> -h' for
// help." on standard error, destroys what the run built and returns the exit
// status: 0 for a run that finished, 1 after an error, or the status of an
// option that ended the program (-h, --version, --speedtest).
#ifndef VELM_DRIVER_STARTUP_H_
#define VELM_DRIVER_STARTUP_H_

namespace velm {

int runVelm(int argc, char** argv);

}  // namespace velm

#endif  // VELM_DRIVER_STARTUP_H_
