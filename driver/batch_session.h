// BatchSession: what a batch pass and a stepping run work on. Every member
// belongs to the program entry, or to a worker of a parallel run, and
// outlives the session.
#ifndef VELM_DRIVER_BATCH_SESSION_H_
#define VELM_DRIVER_BATCH_SESSION_H_

#include "driver/options.h"
#include "driver/run_state.h"

namespace velm {

class ActivationWriter;
class Progress;
class Model;
class ResultCounter;
class RTWriter;
class Screen;

struct BatchSession {
  const Options& options;
  RunState& state;
  Model& model;
  RTWriter* rtWriter;                  // null with --nofiles
  ActivationWriter* activationWriter;  // null without -a or with --nofiles
  ResultCounter& statistics;
  Screen* screen = nullptr;            // null for standard output
  Progress* progress = nullptr;        // the progress line, if shown
  Screen* warnings = nullptr;          // null for standard error
};

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_SESSION_H_
