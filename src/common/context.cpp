/*
 * Finds the calling thread's context through one thread-local pointer that starts null: the first
 * lookup creates the thread's own context, a ScopedContext redirects the pointer and restores it,
 * and the sink setters act on whichever context it names.
 */
#include "common/context.hpp"

#include <utility>

#include "common/unit_table.hpp"

namespace common {
namespace {

thread_local Context* current = nullptr;

}  // namespace

Context::Context() : units(std::make_unique<UnitTable>()) {}
Context::~Context() = default;

Context& context() {
  if (current == nullptr) {
    thread_local Context own;
    current = &own;
  }
  return *current;
}

// Calling context() first makes sure that previous_ is never null.
ScopedContext::ScopedContext(Context& c) : previous_(&context()) { current = &c; }
ScopedContext::~ScopedContext() { current = previous_; }

ReportSink set_report_sink(ReportSink sink) {
  return std::exchange(context().report_sink, std::move(sink));
}

ReportSink set_warning_sink(ReportSink sink) {
  return std::exchange(context().warning_sink, std::move(sink));
}

}  // namespace common
