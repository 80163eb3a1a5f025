// The plotter's batch on threads, as the program runs it: each file gives
// the report, messages and page of a process that draws it alone, whatever
// the thread drew before it (a failed file included), and never more files
// are drawn at once than asked. Also built under ThreadSanitizer.
#include "command_line/plotter_batch.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/stop.hpp"
#include "graphics/peltalib.hpp"
#include "plotter/fieldplot.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

std::int64_t fixed_clock() { return 1700000000; }

// Names that change the page: the quantity letter, the sign and value of
// the tilt; a name without a tilt (a warning), and a file that fails half-way.
const std::vector<std::string> kFiles = {
    "FL_BXZ_160160160_m20_AKp.dat", "FL_BXZ_160160160_p15_fmt.dat", "FL_JXZ_160160160_p05_AKp.dat",
    "FL_BXZ_160160160_p00_bad.dat", "FL_BXZ_160160160_m33_xyz.dat", "FL_BXZ_160160160_x10_AKp.dat",
    "FL_JXZ_160160160_m07_Kp3.dat"};

// The test's directory, the same in its child processes.
std::string batch_dir() {
  static const std::string dir = testing_support::scratch_dir() + "/batch";
  return dir;
}

void write_fixtures() {
  const std::string dir = batch_dir(), source(FIELDPLOT_SOURCE_DIR);
  fs::create_directories(dir);
  fs::copy_file(source + "/examples/" + kFiles[0], dir + "/" + kFiles[0],
                fs::copy_options::overwrite_existing);
  fs::copy_file(source + "/tests/e2e/fixtures/" + kFiles[1], dir + "/" + kFiles[1],
                fs::copy_options::overwrite_existing);
  const std::string few = "3\n1 0 2 10 0 0\n2 0 2.5 40 0 3\n3 0 3 60 2 0\n1\n-5 0 1 20 0 0\n";
  write_file(dir + "/" + kFiles[2], few);
  write_file(dir + "/" + kFiles[3], "2\n1 0 2 10 0 0\n1 0 x2 10 0 0\n");
  write_file(dir + "/" + kFiles[4], few);
  write_file(dir + "/" + kFiles[5], few);
  write_file(dir + "/" + kFiles[6], few);
}

fieldplot::PageOptions page_options() {
  fieldplot::PageOptions options;
  options.legend = true;
  options.solar_wind = fieldplot::SolarWind{4.0f, -5.0f};
  return options;
}

std::string path_of(const std::string& file) { return batch_dir() + "/" + file; }

// Every page in the directory (finished or not), read, checked by
// Ghostscript and removed.
std::map<std::string, std::string> take_pages() {
  std::map<std::string, std::string> pages;
  std::vector<std::string> paths;
  for (const auto& e : fs::directory_iterator(batch_dir())) {
    if (e.path().extension() == ".ps") paths.push_back(e.path().string());
  }
  const std::vector<std::string> errors = testing_support::ghostscript_errors(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i < errors.size()) {
      EXPECT_EQ(errors[i], "") << paths[i];
    }
    pages[fs::path(paths[i]).filename().string()] = read_file(paths[i]);
    fs::remove(paths[i]);
  }
  return pages;
}

struct Outcome {
  testing_support::ChildResult run;
  std::map<std::string, std::string> pages;
  int most_at_once = 0;
};

// The file drawn by a process that draws it alone, as the dialogue does.
Outcome alone(const std::string& file) {
  Outcome o;
  o.run = testing_support::run_in_child([&] {
    peltalib::set_clock_function(fixed_clock);
    fieldplot::plot_field_line_file(path_of(file), page_options());
  });
  o.pages = take_pages();
  return o;
}

// The files drawn by the batch on `jobs` threads, counting the drawings
// alive at once; the first file is held a while so that the others run
// beside it.
Outcome batch(std::int32_t jobs) {
  auto* counts = static_cast<std::atomic<int>*>(::mmap(nullptr, 2 * sizeof(std::atomic<int>),
                                                       PROT_READ | PROT_WRITE,
                                                       MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  EXPECT_NE(counts, MAP_FAILED);
  new (&counts[0]) std::atomic<int>(0);
  new (&counts[1]) std::atomic<int>(0);
  Outcome o;
  o.run = testing_support::run_in_child([&] {
    peltalib::set_clock_function(fixed_clock);
    command_line::BatchSettings settings;
    settings.jobs = jobs;
    settings.observer = [&](std::size_t k, bool begins) {
      if (!begins) {
        --counts[0];
        return;
      }
      const int now = ++counts[0];
      int seen = counts[1].load();
      while (now > seen && !counts[1].compare_exchange_weak(seen, now)) {
      }
      if (k == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    std::vector<std::string> paths;
    for (const auto& f : kFiles) paths.push_back(path_of(f));
    if (command_line::draw_files(paths, page_options(), settings) != 0) common::stop_run("");
  });
  o.most_at_once = counts[1].load();
  ::munmap(counts, 2 * sizeof(std::atomic<int>));
  o.pages = take_pages();
  return o;
}

TEST(PlotterBatch, EachFileIsDrawnAsAloneWhateverTheThreadsAndNeverMoreThanAsked) {
  write_fixtures();
  std::string out, err;
  std::map<std::string, std::string> pages;
  std::size_t drawn = 0;
  for (const auto& file : kFiles) {
    const Outcome o = alone(file);
    out += o.run.out;
    err += o.run.err;
    pages.insert(o.pages.begin(), o.pages.end());
    if (o.run.status == 0) ++drawn;
  }
  // The failed file kept its unfinished page.
  ASSERT_EQ(drawn, kFiles.size() - 1);
  ASSERT_EQ(pages.count("FL_BXZ_160160160_p00_bad.partial.ps"), 1u);
  ASSERT_EQ(pages.size(), kFiles.size());
  const std::string summary = "drew 6 of 7 files; 1 failed\n";
  for (const std::int32_t jobs : {1, 3, 4}) {
    SCOPED_TRACE("-j " + std::to_string(jobs));
    const Outcome o = batch(jobs);
    EXPECT_EQ(o.run.status, 1) << o.run.err;
    EXPECT_EQ(o.run.out, out + summary);
    EXPECT_EQ(o.run.err, err);
    ASSERT_EQ(o.pages.size(), pages.size());
    for (const auto& [name, bytes] : pages) {
      EXPECT_TRUE(o.pages.count(name) == 1 && o.pages.at(name) == bytes) << name << " differs";
    }
    EXPECT_LE(o.most_at_once, jobs);
    if (jobs > 1) {
      EXPECT_GE(o.most_at_once, 2);
    }
  }
}

}  // namespace
