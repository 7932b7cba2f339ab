#include "driver/stop_signals.h"

#include <csignal>

#include "driver/batch_input.h"

namespace velm {

namespace {

volatile std::sig_atomic_t receivedStopSignal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first stop signal is noted and gives every stop signal its default
// action back, so that any second one ends the process at once.
extern "C" void noteStopSignal(int signal) {
  receivedStopSignal = signal;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int stop : kStopSignals) sigaction(stop, &action, nullptr);
}

}  // namespace

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way are not cut short.
  action.sa_flags = SA_RESTART;
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int stopSignal() { return receivedStopSignal; }

bool stopRequested() { return receivedStopSignal != 0 || stopFileExists(); }

}  // namespace velm
