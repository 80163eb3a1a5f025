// Drawing a list of field-line files from the command line, several at once
// on threads of one process, each on fresh state of every library; what a
// drawing writes is kept and shown in the order of the files, whatever order
// they finish in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plotter/fieldplot.hpp"

namespace command_line {

struct BatchSettings {
  std::int32_t jobs = 1;  // files drawn at once
  bool quiet = false;     // only errors and the summary
  // Called on the drawing thread as the drawing of file k begins (true) and
  // ends (false); for tests, which count the drawings alive at once.
  std::function<void(std::size_t k, bool begins)> observer;
};

// Draws every file with the options, each as if typed at the prompt and as a
// process of its own would; a file that fails is reported (its own
// messages, or a line naming it) and the others are still drawn. Ends with
// the summary line on standard output (standard error when the page goes to
// standard output); with several files and a terminal on standard error (and
// not quiet), a progress line there. Returns 0 when every file was drawn,
// else 1.
int draw_files(const std::vector<std::string>& files, const fieldplot::PageOptions& options,
               const BatchSettings& settings);

}  // namespace command_line
