/*
 * Hands out the indexes 0 to count - 1 to a crew of threads through one shared counter, while the
 * calling thread waits for the done flag of one index after the other and reports it. One mutex
 * guards the counter and the flags; work and report run outside it, so a slow file holds nobody up
 * at the lock.
 */
#include "command_line/file_order.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace command_line {

void run_in_file_order(std::size_t count, std::int32_t threads,
                       const std::function<void(std::size_t)>& work,
                       const std::function<void(std::size_t)>& report) {
  const std::size_t workers =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
  if (workers <= 1) {
    for (std::size_t k = 0; k < count; ++k) {
      work(k);
      report(k);
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<char> done(count, 0);
  std::size_t next = 0;
  auto worker = [&] {
    for (;;) {
      std::size_t k = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (next == count) return;
        k = next++;
      }
      work(k);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        done[k] = 1;
      }
      // One notification is enough, as the calling thread is the sole waiter; when a later file
      // ends first, its predicate fails and it waits on.
      ended.notify_one();
    }
  };
  std::vector<std::thread> crew;
  crew.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) crew.emplace_back(worker);
  for (std::size_t k = 0; k < count; ++k) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      ended.wait(lock, [&] { return done[k] != 0; });
    }
    report(k);
  }
  for (std::thread& t : crew) t.join();
}

}  // namespace command_line
