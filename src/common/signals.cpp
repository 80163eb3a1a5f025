#include "common/signals.hpp"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "common/stop.hpp"

namespace common {
namespace {

// Lock-free atomics are what a handler may touch besides signal() and raise().
std::atomic<int> pending{0};
std::atomic<int> winding_up{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_stop_signal(int sig) {
  if (winding_up.load() == 0) {
    // Nothing open that a stop would keep: end as the default action does.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  int none = 0;
  pending.compare_exchange_strong(none, sig);
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

}  // namespace

void install_stop_signals(bool restart) {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // Reading a pipe or a terminal goes on after the handler; the run stops
  // at its next safe point.
  action.sa_flags = restart ? SA_RESTART : 0;
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    // A signal ignored by whoever started us (nohup, a shell's background
    // job) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

int pending_stop_signal() { return pending.load(); }

void stop_if_interrupted() {
  if (const int sig = pending.load(); sig != 0) {
    stop_run(std::string("interrupted by ") + signal_name(sig));
  }
}

void end_on_pending_signal() {
  if (const int sig = pending.load(); sig != 0) {
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
  }
}

void begin_wind_up() { winding_up.fetch_add(1); }
void end_wind_up() { winding_up.fetch_sub(1); }

}  // namespace common
