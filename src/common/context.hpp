// The common layer's state for one thread: its file units, the last system
// error of the unit table, the notices of files kept unfinished, the report
// sink and the warning sink. Each thread has its own context; a ScopedContext makes another
// one current for a scope, so that one thread can keep several runs apart.
// Every routine of the layer works on the calling thread's current context.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Receives each report line, without its line end.
using ReportSink = std::function<void(std::string_view line)>;

struct UnitTable;  // units.cpp

struct Context {
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  std::unique_ptr<UnitTable> units;             // files by unit number (units.cpp)
  int unit_error = 0;                           // errno of the last failed unit operation
  std::vector<std::string> unfinished_notices;  // files kept unfinished since the last stop
  ReportSink report_sink;                       // reports and warnings; empty: standard output
  ReportSink warning_sink;                      // a program's own warnings; empty: standard error
};

// The calling thread's current context: its own unless a ScopedContext has
// made another one current.
Context& context();

// Makes `c` the calling thread's current context until the end of the scope.
// Scopes nest; a context is current on one thread at a time.
class ScopedContext {
 public:
  explicit ScopedContext(Context& c);
  ~ScopedContext();
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;

 private:
  Context* previous_;
};

// Installs the calling thread's report sink (in its current context) and
// returns the one it replaces. An empty sink writes to standard output.
ReportSink set_report_sink(ReportSink sink);

// Installs the calling thread's warning sink (in its current context) and
// returns the one it replaces. An empty sink writes to standard error.
ReportSink set_warning_sink(ReportSink sink);

// Installs a report sink for the scope, then puts the previous one back.
class ScopedReportSink {
 public:
  explicit ScopedReportSink(ReportSink sink) : previous_(set_report_sink(std::move(sink))) {}
  ~ScopedReportSink() { set_report_sink(std::move(previous_)); }
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;

 private:
  ReportSink previous_;
};

}  // namespace common
