// Stop signals: the first SIGINT, SIGTERM or SIGHUP asks a running batch or
// stepping run to stop as the stop file does (at the end of the current
// stimulus, or within 100 cycles of a long prime, decay or noinput
// command), so that "Job aborted.", the statistics and whole activation
// files are written; the process then exits with 128 plus the signal's
// number. A second such signal ends the process at once.
//
// The signal's number is the one process-wide value this sets; a signal
// handler can reach nothing else.
#ifndef VELM_DRIVER_STOP_SIGNALS_H_
#define VELM_DRIVER_STOP_SIGNALS_H_

namespace velm {

// Catches the stop signals, for a batch or stepping run.
void catchStopSignals();

// Ignores SIGXFSZ, so that a write beyond a file-size limit fails and is
// reported like any other failed write instead of killing the process.
void ignoreFileSizeSignal();

// The signal that asked the run to stop, or 0.
int stopSignal();

// A stop signal came, or the stop file exists (batch_input.h).
bool stopRequested();

}  // namespace velm

#endif  // VELM_DRIVER_STOP_SIGNALS_H_
