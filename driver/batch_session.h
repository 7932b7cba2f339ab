// BatchSession: what a batch pass and a stepping run work on. Every member
// belongs to the program entry and outlives the session.
#ifndef VELM_DRIVER_BATCH_SESSION_H_
#define VELM_DRIVER_BATCH_SESSION_H_

#include "driver/options.h"
#include "driver/run_state.h"

namespace velm {

class ActivationWriter;
class Model;
class RTWriter;
class StatisticsCollector;

struct BatchSession {
  const Options& options;
  RunState& state;
  Model& model;
  RTWriter* rtWriter;                  // null with --nofiles
  ActivationWriter* activationWriter;  // null without -a or with --nofiles
  StatisticsCollector& statistics;
};

}  // namespace velm

#endif  // VELM_DRIVER_BATCH_SESSION_H_
