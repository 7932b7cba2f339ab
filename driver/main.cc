/*
 * Passes the arguments to runVelm and exits with its result.
 */
#include "driver/startup.h"

int main(int argc, char** argv) { return velm::runVelm(argc, argv); }
