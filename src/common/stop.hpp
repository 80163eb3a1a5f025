// The one way this code base ends a run: standard output is flushed and every
// open file unit closed (after an error, a written file is finished validly
// where it can be and kept under its unfinished name, and the stop text says
// so), then a RunStopped exception carries the stop text and the exit status
// up to the caller. A program's main() hands its body to run_program(), which
// writes the text to standard error and returns the status; other hosts (the
// Python module) catch RunStopped and carry on. No library code calls exit().
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// Thrown by every stop: the text for standard error (possibly empty) and the
// process's exit status (0 for a normal end, 1 for an error).
class RunStopped : public std::runtime_error {
 public:
  RunStopped(std::string_view message, int status)
      : std::runtime_error(std::string(message)), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Stop caused by an error: the message on standard error, exit status 1.
[[noreturn]] void stop_run(std::string_view message);

// Stop with an explicit status (0 for a normal end with a message).
[[noreturn]] void stop_run(std::string_view message, int status);

// Normal end of the run, nothing printed, exit status 0.
[[noreturn]] void end_run();

// Marks the calling thread, for the guard's lifetime, as a worker of a run
// that another thread owns. A stop met on a worker (a library routine's
// check) flushes nothing and closes no file: it throws RunStopped with its
// message and status at once, for the worker to hand to the owning thread,
// which stops the run with stop_run_for_worker.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
};

// On the thread that owns the run: stops it with the message and status of a
// worker's failure (a RunStopped; any other exception stops it with
// `prefix` followed by its text, status 1).
[[noreturn]] void stop_run_for_worker(const std::exception_ptr& failure, std::string_view prefix);

// Writes a stop's text (when it has one) to standard error, as the end of a
// program does, and returns its exit status.
int report_stop(const RunStopped& stop);

// How a run ended: its exit status and the text for standard error (the
// stop's message and what became of the files left open; possibly empty).
struct RunEnd {
  int status = 0;
  std::string message;
};

// Runs a run's body on the calling thread and closes what it left open, as
// run_program does, but hands the end back instead of writing it: a host that
// runs several runs (the plotter's batch) shows each one's end itself. Any
// exception other than a stop goes on up, the files left open first kept as
// unfinished.
RunEnd run_to_end(const std::function<int()>& body);

// Runs a program's body: its return value is the exit status; a stop is
// reported on standard error and gives its status. Standard output is
// flushed and the file units closed in either case. SIGINT and SIGTERM stop
// the run at its next safe point, then end the process on the signal
// (signals.hpp).
int run_program(const std::function<int()>& body);

}  // namespace common
