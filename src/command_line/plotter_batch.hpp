// Drawing a list of field-line files from the command line. The libraries
// keep their state for the whole process, so each file is drawn in a child
// process of its own, started from a parent that never draws; what a child
// writes is captured and shown in the order of the files, whatever order
// they finish in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotter/fieldplot.hpp"

namespace command_line {

struct BatchSettings {
  std::int32_t jobs = 1;  // files drawn at once
  bool quiet = false;     // only errors and the summary
};

// Draws every file with the options, each as if typed at the prompt; a
// file that fails is reported (its own messages, or a line naming it) and
// the others are still drawn. Ends with the summary line on standard
// output; with several files and a terminal on standard error (and not
// quiet), a progress line there. Returns 0 when every file was drawn, else 1.
int draw_files(const std::vector<std::string>& files, const fieldplot::PageOptions& options,
               const BatchSettings& settings);

}  // namespace command_line
