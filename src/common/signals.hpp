// SIGINT and SIGTERM end a program's run the way a stop does: the file being
// written is closed and kept under its unfinished name, a message names it,
// and the process then ends on the signal, as the shell and a parent expect.
// The handler only records the signal; the thread that owns a run notices it
// at its safe points (stop_if_interrupted) and stops there. With nothing to
// wind up (no file being written, no drawing under way) the signal ends the
// process at once. A file-size limit makes writes fail (a full disk) instead
// of killing the process.
#pragma once

namespace common {

// Installs the handlers of SIGINT and SIGTERM and ignores SIGXFSZ. Called
// by run_program; a host with its own signal handling (Python) skips it.
// Without `restart` a blocking wait returns early (EINTR) on the signal.
void install_stop_signals(bool restart = true);

// The signal received and not yet acted upon, 0 when none.
int pending_stop_signal();

// Stops the run (common::stop_run) when a signal was received. Call only
// where a stop is safe: never inside a callback of a C library.
void stop_if_interrupted();

// Ends the process on the signal received, if any, with its default action
// (after the run has closed its files and said what it kept).
void end_on_pending_signal();

// While one lives, a signal is recorded and left to the safe points instead
// of ending the process at once: something must be wound up first.
// begin_wind_up and end_wind_up pair the same way for an owner that cannot
// hold one (an open file).
void begin_wind_up();
void end_wind_up();
class WindUpOnSignal {
 public:
  WindUpOnSignal() { begin_wind_up(); }
  ~WindUpOnSignal() { end_wind_up(); }
  WindUpOnSignal(const WindUpOnSignal&) = delete;
  WindUpOnSignal& operator=(const WindUpOnSignal&) = delete;
};

}  // namespace common
