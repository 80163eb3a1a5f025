// The scope guard of the libraries' contexts. A library's routines find its
// state in the thread's own instances of its blocks; making a context current
// exchanges the context's blocks with the thread's for the scope, so that the
// routines (and their hot paths) reach the state without any indirection.
// While current, a context's state is read through the block names; the
// context holds it again once the scope ends.
#pragma once

#include <atomic>
#include <stdexcept>
#include <string>

namespace common {

// `Context` has `void exchange_with_thread()`, a `std::atomic<bool> in_use`
// and a `static constexpr const char* kName`.
template <class Context>
class ContextScope {
 public:
  explicit ContextScope(Context& c) : context_(c), previous_(current_) {
    if (c.in_use.exchange(true)) {
      throw std::logic_error(std::string(Context::kName) +
                             ": the context is already current (on this thread or another)");
    }
    c.exchange_with_thread();
    current_ = &c;
  }
  ~ContextScope() {
    context_.exchange_with_thread();
    current_ = previous_;
    context_.in_use.store(false);
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

  // The context of the innermost scope on the calling thread; nullptr while
  // the thread works on its own state.
  static Context* current() { return current_; }

 private:
  Context& context_;
  Context* previous_;
  static inline thread_local Context* current_ = nullptr;
};

}  // namespace common
