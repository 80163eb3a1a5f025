// Work on many files by several threads, shown in the order of the files:
// the batch of the plotter draws on N threads, and its reports must read
// the same whatever N is and whichever file ends first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace command_line {

// Runs work(k) for every k from 0 to count - 1 on `threads` threads, never
// more than `threads` at once, taking the files in order; runs report(k) on
// the calling thread for each k in order, as soon as work(k) has ended. With
// one thread everything runs on the calling thread. Neither function may
// throw.
void run_in_file_order(std::size_t count, std::int32_t threads,
                       const std::function<void(std::size_t)>& work,
                       const std::function<void(std::size_t)>& report);

}  // namespace command_line
