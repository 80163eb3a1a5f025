// What both tracing runs (through the grid, through an analytic model)
// share: the check of the directory they write into, made before any
// tracing; the unit of the field-line file; the end of the run.
#pragma once

#include <cstdint>
#include <string>

#include "chain/fieldchain.hpp"

namespace fieldchain {

// The unit the field-line file is written on.
inline constexpr int kLineUnit = 23;

// Stops the run when `dir` (empty: the current directory) is missing, not a
// directory or cannot be entered, naming it.
void check_output_dir(const std::string& dir);

// Closes the field-line file on kLineUnit (put in place, or a stop naming
// `path`), reports the counts, writes the summary when one is asked for and
// names the file.
void finish_line_file(const std::string& path, const TraceSettings& settings, std::int32_t written,
                      std::int32_t without, std::int32_t stopped, const LineSummary& summary);

}  // namespace fieldchain
