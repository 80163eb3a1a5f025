// What both tracing runs (through the grid, through an analytic model)
// share: the check of the directory they write into, made before any
// tracing; the unit of the field-line file; each seed's report; the end of
// the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "chain/fieldchain.hpp"
#include "common/text_writer.hpp"

namespace fieldchain {

// The unit the field-line file is written on.
inline constexpr int kLineUnit = 23;

// Stops the run when `dir` (empty: the current directory) is missing, not a
// directory or cannot be entered, naming it.
void check_output_dir(const std::string& dir);

// The head of a seed's line in the report, the number padded to the width
// of the count: "seed  3 of 48 at (   1.000,   0.000,  -0.500): ".
std::string seed_report_head(std::size_t index, const std::string& count, const SeedPoint& seed);

// The field-line file of a run, open on kLineUnit: each traced line is
// appended as it comes and counted, its summary row kept; finish() closes
// the file (put in place, or a stop naming it), reports the counts, writes
// the summary when one is asked for and names the file.
class LineFile {
 public:
  LineFile(common::TextWriter& out, std::string path) : out_(out), path_(std::move(path)) {}
  void add(const TracedLine& line);
  void finish(const TraceSettings& settings) const;

 private:
  common::TextWriter& out_;
  std::string path_;
  std::int32_t written_ = 0, without_ = 0, stopped_ = 0;
  LineSummary summary_;
};

}  // namespace fieldchain
