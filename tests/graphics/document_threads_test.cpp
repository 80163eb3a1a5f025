// Documents drawn on several threads of one process at once: each thread
// works on its own state, units and driver, so each document is, byte for
// byte, the one a run of its own draws, and each thread's report lines are
// that run's standard output. Also built under ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/context.hpp"
#include "common/list_output.hpp"
#include "common/units.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/gallery_pages.hpp"
#include "graphics/state.hpp"

namespace {

using testing_support::read_file;

struct Job {
  Job(std::string n, std::function<void()> d)
      : name(std::move(n)), draw(std::move(d)), file(testing_support::scratch_path(name)) {}
  std::string name;            // document name
  std::function<void()> draw;  // what is drawn between dopegra_ and dclogra_
  std::string file;            // the name in the test's scratch directory (of this process)
  const std::string& path() const { return file; }
};

struct Drawn {
  std::string report;  // the report lines
  std::string bytes;   // the document
};

void draw(const Job& job) {
  peltalib::dopegra_(17, job.path());
  job.draw();
  peltalib::dclogra_();
}

std::string take_document(const Job& job) {
  std::string path = job.path();
  if (!std::filesystem::exists(path)) path += ".ps";
  std::string bytes = read_file(path);
  std::filesystem::remove(path);
  return bytes;
}

// The job drawn by a process of its own.
Drawn separate_run(const Job& job) {
  const auto child = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    draw(job);
  });
  EXPECT_EQ(child.status, 0) << job.name << ": " << child.err;
  Drawn drawn{child.out, take_document(job)};
  EXPECT_FALSE(drawn.bytes.empty()) << job.name << ": " << child.out << child.err;
  return drawn;
}

// The jobs drawn at once, one thread each, their reports through each
// thread's sink.
std::vector<Drawn> threaded_run(const std::vector<Job>& jobs) {
  peltalib::set_clock_function(graphics_test::fixed_clock);
  std::vector<Drawn> drawn(jobs.size());
  std::vector<std::string> failures(jobs.size());
  std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    threads.emplace_back([&, i] {
      const common::ScopedReportSink sink([&](std::string_view line) {
        drawn[i].report += line;
        drawn[i].report += '\n';
      });
      start.arrive_and_wait();
      try {
        draw(jobs[i]);
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  }
  for (auto& t : threads) t.join();
  peltalib::set_clock_function(nullptr);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(failures[i], "") << jobs[i].name;
    drawn[i].bytes = take_document(jobs[i]);
  }
  return drawn;
}

void expect_same_as_separate_runs(const std::vector<Job>& jobs) {
  std::vector<Drawn> alone;
  for (const Job& job : jobs) alone.push_back(separate_run(job));
  const std::vector<Drawn> together = threaded_run(jobs);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    ASSERT_FALSE(alone[i].bytes.empty()) << jobs[i].name;
    EXPECT_TRUE(together[i].bytes == alone[i].bytes) << jobs[i].name << ": the documents differ";
    EXPECT_EQ(together[i].report, alone[i].report) << jobs[i].name;
  }
}

TEST(DocumentThreads, TwoThreadsDrawTwoDocumentsAsSeparateRunsDo) {
  expect_same_as_separate_runs({{"threads-decorations.ps", gallery::draw_decorations_page},
                                {"threads-axes.ps", gallery::draw_axes_page}});
}

TEST(DocumentThreads, FourThreadsInSeveralFormats) {
#ifdef FIELDPLOT_WITH_CAIRO
  const std::string pdf = "threads-colour-maps.pdf", png = "threads-symbols.png";
#else
  const std::string pdf = "threads-colour-maps.ps", png = "threads-symbols.ps";
#endif
  expect_same_as_separate_runs({{"threads-formats.ps", gallery::draw_formats_pages},
                                {pdf, gallery::draw_colour_maps_page},
                                {"threads-axes-4.ps", gallery::draw_axes_page},
                                {png, gallery::draw_symbols_page}});
}

// A thread's first document is its run's first: what the main thread drew
// before (its font cache, its settings) does not reach it.
TEST(DocumentThreads, ANewThreadStartsFromAFreshRun) {
  const Job job{"threads-fresh.ps", gallery::draw_symbols_page};
  const Drawn alone = separate_run(job);
  const auto child = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    peltalib::dopegra_(17, testing_support::scratch_path("threads-before.ps"));
    peltalib::dlinwid_(7);
    peltalib::dfonnum_(12);
    gallery::draw_decorations_page();
    peltalib::dclogra_();
    // Settings that outlive a document: landscape, two-sided.
    peltalib::pagfor.iorpag = 1;
    peltalib::recver.duplex = 1;
    std::thread([&] {
      const common::ScopedReportSink quiet([](std::string_view) {});
      draw(job);
    }).join();
  });
  ASSERT_EQ(child.status, 0) << child.err;
  EXPECT_TRUE(take_document(job) == alone.bytes);
}

// A context made current carries its own settings and gives the thread's
// back at the end of the scope.
TEST(Contexts, AScopeRunsOnItsContextAndGivesTheThreadsStateBack) {
  peltalib::linwid.iwid = 5;
  peltalib::Context other;
  EXPECT_EQ(peltalib::current_context(), nullptr);
  {
    const peltalib::ScopedContext scope(other);
    EXPECT_EQ(peltalib::current_context(), &other);
    EXPECT_EQ(peltalib::linwid.iwid, 0);
    peltalib::dlinwid_(9);
    EXPECT_THROW(peltalib::ScopedContext again(other), std::logic_error);
  }
  EXPECT_EQ(peltalib::current_context(), nullptr);
  EXPECT_EQ(peltalib::linwid.iwid, 5);
  EXPECT_EQ(other.linwid.iwid, 9);
  {
    const peltalib::ScopedContext scope(other);
    EXPECT_EQ(peltalib::linwid.iwid, 9);
  }
  peltalib::linwid = {};
}

// A document drawn in a fresh context after the thread drew another is the
// document of a fresh run: every block the drawing reads is in the context.
TEST(Contexts, AFreshContextDrawsAsAFreshRun) {
  const Job job{"context-axes.ps", gallery::draw_axes_page};
  const Drawn alone = separate_run(job);
  const auto child = testing_support::run_in_child([&] {
    peltalib::set_clock_function(graphics_test::fixed_clock);
    // Settings that outlive a document, in the thread's own state.
    peltalib::pagfor.iorpag = 1;
    peltalib::recver.duplex = 1;
    peltalib::figout.ifigout = 1;
    peltalib::linwid.iwid = 7;
    peltalib::figrev.sensx = -1.0f;
    peltalib::Context fresh;
    const peltalib::ScopedContext scope(fresh);
    draw(job);
  });
  ASSERT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out, alone.report);
  EXPECT_TRUE(take_document(job) == alone.bytes);
}

TEST(Contexts, UnitsAndReportSinkBelongToTheCommonContext) {
  const std::string path = testing_support::scratch_path("context-unit.txt");
  ASSERT_NE(common::open_unit_for_writing(41, path), nullptr);
  std::string own_lines, other_lines;
  const common::ScopedReportSink own_sink([&](std::string_view l) { own_lines += l; });
  common::Context other;
  {
    const common::ScopedContext scope(other);
    EXPECT_EQ(common::unit_writer(41), nullptr);
    {
      testing_support::CapturedStdout out;
      common::list_print("in the other context");
      EXPECT_EQ(out.text(), " in the other context\n");
    }
    const common::ScopedReportSink sink([&](std::string_view l) { other_lines += l; });
    common::list_print("to its sink");
  }
  EXPECT_NE(common::unit_writer(41), nullptr);
  common::list_print("back");
  EXPECT_EQ(other_lines, " to its sink");
  EXPECT_EQ(own_lines, " back");
  EXPECT_TRUE(common::close_unit(41));
}

TEST(ReportSink, SetReturnsThePreviousAndEmptyMeansStandardOutput) {
  std::string got;
  EXPECT_FALSE(static_cast<bool>(
      common::set_report_sink([&](std::string_view l) { got += std::string(l) + "|"; })));
  common::list_print("one", 2);
  common::ReportSink previous = common::set_report_sink(nullptr);
  ASSERT_TRUE(previous);
  previous("direct");
  EXPECT_EQ(got, " one           2|direct|");
  testing_support::CapturedStdout out;
  common::list_print("to standard output");
  EXPECT_EQ(out.text(), " to standard output\n");
}

}  // namespace
