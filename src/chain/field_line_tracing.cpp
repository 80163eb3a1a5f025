// Field lines traced through the gridded field model and written as a
// field-line file for the plotter: the seed points (footpoints on a sphere,
// or a file), the file name the plotter takes its fields from, and the
// tracing run, on as many threads as asked. Every line written holds at least
// 2 points, each with the model field at that point, and the file never
// holds more than 5000 lines; it is the same for any number of threads.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "chain/fieldchain.hpp"
#include "chain/output_dir.hpp"
#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/missing_directory.hpp"
#include "common/number_format.hpp"
#include "common/signals.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldchain {
namespace {

constexpr int kTracedGridUnit = 21;
constexpr int kSeedUnit = 22;
constexpr std::size_t kTraceSize = 1000;  // trace_kv stores at most 999 points

float distance(float x, float y, float z) { return std::sqrt(x * x + (y * y + z * z)); }

}  // namespace

void append_value(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v == 0.0f ? 0.0f : v);
  out.append(buf, r.ptr);
}

namespace {

// A value in a message, as the files write it.
std::string shortest(float v) {
  std::string out;
  append_value(out, v);
  return out;
}

// One line as the field-line file holds it: the count, then a record of
// X Y Z BX BY BZ per point.
void append_line(std::string& out, std::span<const float> values) {
  out += std::to_string(values.size() / 6);
  out += '\n';
  for (std::size_t i = 0; i < values.size(); ++i) {
    append_value(out, values[i]);
    out += i % 6 == 5 ? '\n' : ' ';
  }
}

}  // namespace

std::string field_line_file_name(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                                 std::int32_t tilt, std::string_view label) {
  std::string name = "FL_BXZ_";
  for (std::int32_t n : {nx, ny, nz}) common::append_zero_padded(name, n, 3);
  name += tilt < 0 ? "_m" : "_p";
  common::append_zero_padded(name, tilt < 0 ? -std::int64_t{tilt} : tilt, 2);
  name += '_';
  name += label;
  name += ".dat";
  return name;
}

std::vector<SeedPoint> footpoint_seeds(std::int32_t tilt, float lat_from, float lat_step,
                                       std::int32_t count, float radius) {
  const float angle = static_cast<float>(tilt) * (3.14159265f / 180.0f);
  const float st = std::sin(angle);
  const float ct = std::cos(angle);
  std::vector<SeedPoint> seeds;
  for (std::int32_t n = 0; n < count; ++n) {
    const float lat = lat_from + static_cast<float>(n) * lat_step;
    const float la = lat * (3.14159265f / 180.0f);
    for (float side : {1.0f, -1.0f}) {    // noon, midnight
      for (float hemi : {1.0f, -1.0f}) {  // north, south
        const float xs = side * radius * std::cos(la);
        const float zs = hemi * radius * std::sin(la);
        SeedPoint s{xs * ct + zs * st, 0.0f, -xs * st + zs * ct};
        // A footpoint that rounds to just inside the inner sphere would end
        // its trace at the first point.
        while (distance(s.x, s.y, s.z) < radius) {
          s.x = std::nextafter(s.x, s.x < 0.0f ? -radius : radius);
          s.z = std::nextafter(s.z, s.z < 0.0f ? -radius : radius);
        }
        seeds.push_back(s);
      }
    }
  }
  return seeds;
}

bool latitudes_in_range(float from, float to, float step) {
  return from >= 0.0f && from <= to && to < 90.0f && step > 0.0f;
}

std::int32_t latitude_count(float from, float to, float step) {
  // The last latitude may fall a hair beyond TO by rounding (a step such as
  // 0.1 is not exact in binary): it is kept.
  const double count = std::floor((static_cast<double>(to) - from) / step + 1.0e-3) + 1.0;
  return count > kMaxLatitudes ? kMaxLatitudes + 1 : static_cast<std::int32_t>(count);
}

bool seed_radius_in_range(float radius) { return radius >= 1.0f && radius <= 20.0f; }

std::vector<SeedPoint> default_seeds(std::int32_t tilt, float from, float to, float step,
                                     float radius) {
  const std::string latitudes =
      "latitudes " + shortest(from) + "," + shortest(to) + "," + shortest(step) + ": ";
  if (!latitudes_in_range(from, to, step)) {
    common::stop_run(latitudes + "FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90, STEP > 0");
  }
  const std::int32_t count = latitude_count(from, to, step);
  if (count > kMaxLatitudes) {
    common::stop_run(latitudes + "more than " + std::to_string(kMaxLatitudes) +
                     " latitudes (the plotter reads at most 5000 lines)");
  }
  if (!seed_radius_in_range(radius)) {
    common::stop_run("seed radius " + shortest(radius) + ": a radius from 1 to 20 Earth radii");
  }
  check_tilt(tilt);
  return footpoint_seeds(tilt, from, step, count, radius);
}

std::vector<SeedPoint> read_seed_file(const std::string& path) {
  common::FreeFormReader* in = common::open_unit_for_reading(kSeedUnit, path);
  if (in == nullptr) {
    common::stop_run("trace_field_lines: " + path +
                     ": cannot open: " + std::strerror(common::unit_error()));
  }
  auto fail = [&](const std::string& what) {
    common::stop_run("trace_field_lines: " + path + ", line " + std::to_string(in->line()) + ": " +
                     what);
  };
  std::vector<SeedPoint> seeds;
  std::string record;
  while (in->read_line(record)) {
    // Values separated by blanks, or by one comma with blanks around it; a
    // repeat r*c stands for r copies of c, as the other free-form input.
    float v[3] = {};
    std::int64_t count = 0;
    bool commas = false;         // the line holds a comma
    std::size_t last_comma = 0;  // where the last comma stands
    bool want_value = true;      // a comma here would leave a null value
    std::size_t p = 0;
    for (;;) {
      while (p < record.size() && (record[p] == ' ' || record[p] == '\t' || record[p] == '\r')) ++p;
      if (p == record.size()) break;
      if (record[p] == ',') {
        if (want_value) {
          fail(common::null_value_message(
              count == 0 ? std::string_view(",")
                         : std::string_view(record).substr(last_comma, p + 1 - last_comma)));
        }
        commas = want_value = true;
        last_comma = p++;
        continue;
      }
      const std::size_t end = std::min(record.find_first_of(" \t\r,", p), record.size());
      std::string_view token = std::string_view(record).substr(p, end - p);
      std::int64_t copies = 1;
      if (const std::size_t star = token.find('*'); star != std::string_view::npos) {
        std::int32_t r = 0;
        if (star > 0 && token[0] != '+' && token[0] != '-' &&
            common::parse_int(token.substr(0, star), r) && r > 0) {
          if (star + 1 == token.size()) fail(common::null_value_message(token));
          copies = r;
          token.remove_prefix(star + 1);
        }
      }
      float x = 0.0f;
      if (!common::parse_real(token, x)) {
        const std::string_view whole = std::string_view(record).substr(p, end - p);
        const std::size_t shown = std::min<std::size_t>(whole.size(), 60);
        fail("\"" + std::string(whole.substr(0, shown)) + (shown < whole.size() ? "..." : "") +
             "\" is not a number");
      }
      for (std::int64_t c = count; c < std::min<std::int64_t>(count + copies, 3); ++c) v[c] = x;
      count += copies;
      want_value = false;
      p = end;
    }
    if (commas && want_value) fail("an empty value after the last comma");
    if (count == 0) continue;  // a blank line
    if (count != 3) {
      fail(std::to_string(count) + (count == 1 ? " number" : " numbers") +
           " where a seed point is three, X Y Z on one line");
    }
    if (seeds.size() == kMaxSeeds) {
      fail("more than " + std::to_string(kMaxSeeds) +
           " seed points (the plotter reads at most 5000 lines)");
    }
    seeds.push_back({v[0], v[1], v[2]});
  }
  if (in->error() != 0) {
    common::stop_run("trace_field_lines: " + path + ": cannot read: " + std::strerror(in->error()));
  }
  common::close_unit(kSeedUnit);
  if (seeds.empty()) common::stop_run("trace_field_lines: " + path + ": no seed point");
  return seeds;
}

std::int32_t available_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<std::int32_t>(n) : 1;
}

namespace {

// One seed's line and report line, and what its tracing took from the seed
// before it and leaves to the next (see SeedChain).
struct SeedLine {
  float entry = 0.0f;         // ds3 the seed was traced from
  float margin = 0.0f;        // radial margin its first trace started with
  bool stepped = false;       // a step was tried: `leaves` is its own
  float leaves = 0.0f;        // ds3 after its two traces
  std::vector<float> values;  // X Y Z BX BY BZ of each point; empty: no line
  std::string text;           // the line as the file holds it; empty: no line
  std::string report;         // its report line
  bool stopped = false;       // a trace was stopped by the point limit
  LineSummary summary;        // its summary row, when one is asked for
};

// Traces seeds into SeedLines with a GridField shared with other threads and
// arrays of its own.
class SeedTracer {
 public:
  SeedTracer(const fieldmodel::GridField& field, const TraceSettings& settings,
             std::size_t seed_count)
      : field_(field), settings_(settings), count_(std::to_string(seed_count)) {}

  void trace(std::size_t s, const SeedPoint& seed, float entry, SeedLine& out) {
    out.entry = entry;
    out.stepped = false;
    fieldmodel::TraceState state{entry};
    for (Half* h : {&against_, &along_}) {
      const float dir = h == &against_ ? settings_.step : -settings_.step;
      std::int32_t l = 0;
      const fieldmodel::TraceStart start = fieldmodel::trace_kv(
          field_, state, seed.x, seed.y, seed.z, dir, settings_.r0, h->x, h->y, h->z, l);
      if (h == &against_) out.margin = start.margin;
      out.stepped = out.stepped || start.stepped;
      // The trace ends before the first point where the model has no field
      // (only its last point can be one).
      h->n = 0;
      for (; h->n < static_cast<std::size_t>(l); ++h->n) {
        const std::size_t p = h->n;
        h->bx[p] = h->by[p] = h->bz[p] = 0.0f;
        std::int32_t iout = 0;
        field_.field(h->x[p], h->y[p], h->z[p], h->bx[p], h->by[p], h->bz[p], iout);
        if (iout != 0) break;
      }
      h->reason = end_reason(*h, l);
    }
    out.leaves = state.ds3;

    // The whole line: the trace against the field backwards to the seed,
    // then the trace along it from the point after the seed.
    const std::size_t from_along = against_.n > 0 && along_.n > 0 ? 1 : 0;
    const std::size_t points = against_.n + along_.n - from_along;
    out.report = seed_report_head(s, count_, seed);
    out.text.clear();
    out.values.clear();
    const std::string why = no_line_reason(seed, points);
    if (!why.empty()) {
      out.report += "no line, " + why;
      return;
    }
    out.report += std::to_string(points) + " points, the seed at point " +
                  std::to_string(std::max<std::size_t>(against_.n, 1));
    out.text += std::to_string(points);
    out.text += '\n';
    for (std::size_t p = against_.n; p-- > 0;) append_point(out.text, against_, p);
    for (std::size_t p = from_along; p < along_.n; ++p) append_point(out.text, along_, p);
    auto keep_values = [&](const Half& h, std::size_t p) {
      out.values.insert(out.values.end(), {h.x[p], h.y[p], h.z[p], h.bx[p], h.by[p], h.bz[p]});
    };
    for (std::size_t p = against_.n; p-- > 0;) keep_values(against_, p);
    for (std::size_t p = from_along; p < along_.n; ++p) keep_values(along_, p);
    out.stopped =
        against_.reason == LineEndReason::points || along_.reason == LineEndReason::points;
    out.summary = LineSummary{};
    if (settings_.wants_summary()) {
      xyzb_.clear();
      auto keep = [&](const Half& h, std::size_t p) {
        xyzb_.insert(xyzb_.end(), {h.x[p], h.y[p], h.z[p], h.bx[p], h.by[p], h.bz[p]});
      };
      for (std::size_t p = against_.n; p-- > 0;) keep(against_, p);
      for (std::size_t p = from_along; p < along_.n; ++p) keep(along_, p);
      // A trace without a point ends at the seed, which the other begins with.
      const LineEndReason first = against_.n > 0 ? against_.reason : along_.reason;
      const LineEndReason last = along_.n > 0 ? along_.reason : against_.reason;
      out.summary.add(s, seed, xyzb_, first, last, settings_.summary_frame);
    }
  }

 private:
  // One direction: the points of the trace and the model field at each.
  struct Half {
    std::vector<float> x = std::vector<float>(kTraceSize), y = x, z = x, bx = x, by = x, bz = x;
    std::size_t n = 0;  // points up to the first without field
    LineEndReason reason = LineEndReason::no_field;
  };

  // Why a trace of l points (n of them with field) ended, and where the
  // point limit cuts it.
  LineEndReason end_reason(Half& h, std::int32_t l) const {
    const auto limit = static_cast<std::size_t>(settings_.max_points);
    if (h.n > limit) {
      h.n = limit;
      return LineEndReason::points;
    }
    if (h.n == 0) return LineEndReason::no_field;
    if (h.n < static_cast<std::size_t>(l)) {
      const std::size_t p = h.n;  // the first point without field
      return field_.contains(h.x[p], h.y[p], h.z[p]) ? LineEndReason::no_field
                                                     : LineEndReason::outer_box;
    }
    const std::size_t p = h.n - 1;
    if (distance(h.x[p], h.y[p], h.z[p]) < settings_.r0) return LineEndReason::earth;
    if (l >= 999) return LineEndReason::points;
    // A step that could not be made: its stages left the grid when the last
    // point lies within a step and a cell of its edge.
    const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
    const float near = std::max({g.dx, g.dy, g.dz}) + 2.0f * settings_.step;
    const bool edge = h.x[p] - g.x1 < near || g.x2 - h.x[p] < near || h.y[p] - g.y1 < near ||
                      g.y2 - h.y[p] < near || h.z[p] - g.z1 < near || g.z2 - h.z[p] < near;
    return edge ? LineEndReason::outer_box : LineEndReason::no_field;
  }

  static void append_point(std::string& out, const Half& h, std::size_t p) {
    for (float v : {h.x[p], h.y[p], h.z[p], h.bx[p], h.by[p]}) {
      append_value(out, v);
      out += ' ';
    }
    append_value(out, h.bz[p]);
    out += '\n';
  }

  // Why a seed whose traces kept `points` points gives no line; empty when
  // it gives one.
  std::string no_line_reason(const SeedPoint& seed, std::size_t points) const {
    if (points == 2) {
      const Half& h = against_.n == 2 ? against_ : along_;
      if (distance(h.x[1], h.y[1], h.z[1]) < settings_.r0) {
        return "its only step leads into the inner sphere";
      }
    }
    if (points >= 2) return "";
    if (!field_.contains(seed.x, seed.y, seed.z)) return "outside the grid";
    float bx = 0.0f, by = 0.0f, bz = 0.0f;
    std::int32_t iout = 0;
    field_.field(seed.x, seed.y, seed.z, bx, by, bz, iout);
    if (iout != 0) return "no data in the cells around it";
    const float b = std::sqrt(bx * bx + by * by + bz * bz);
    if (!(b > 0.0f) || !std::isfinite(b)) return "no field direction there (zero or not a number)";
    if (distance(seed.x, seed.y, seed.z) < settings_.r0) return "inside the inner sphere";
    return "its first steps leave the grid or its data";
  }

  const fieldmodel::GridField& field_;
  const TraceSettings& settings_;
  const std::string count_;
  Half against_, along_;
  std::vector<float> xyzb_;  // the line's points for its summary
};

// trace_kv carries ds3 from each trace to the next, and a trace takes from it
// the sign of its starting margin. The seeds traced ahead on other threads
// start from a guess, what a trace along the field leaves; in seed order each
// is checked against what the seed before it left, and traced again, here,
// when the guess gave another margin (rare: after a seed that tried no step,
// or whose step turned round inside the inner sphere). The file is then what
// one thread writes.
class SeedChain {
 public:
  SeedChain(const fieldmodel::GridField& field, SeedTracer& tracer, float entry)
      : field_(field), tracer_(tracer), ds3_(entry) {}

  // The guess for a seed traced before the one ahead of it is done.
  static float guess(const TraceSettings& settings) { return settings.step / 3.0f; }

  // The line of seed s as the chain gives it: `line`, or traced again into
  // `retraced` when its start does not hold.
  const SeedLine& follow(std::size_t s, const SeedPoint& seed, const SeedLine& line) {
    const SeedLine* kept = &line;
    if (line.entry != ds3_ &&
        fieldmodel::trace_start_margin(field_, ds3_, seed.x, seed.y, seed.z) != line.margin) {
      tracer_.trace(s, seed, ds3_, retraced_);
      kept = &retraced_;
    }
    if (kept->stepped) ds3_ = kept->leaves;
    return *kept;
  }

  float ds3() const { return ds3_; }

 private:
  const fieldmodel::GridField& field_;
  SeedTracer& tracer_;
  float ds3_;  // what the seeds followed so far leave
  SeedLine retraced_;
};

// Worker threads that trace the seeds ahead, in seed order, into a ring of
// slots; the calling thread takes each line in order as it is done. A worker
// waits when it is a ring ahead of the taker, so that memory stays bounded
// whatever the number of seeds. The lock is taken once per seed.
class TracingCrew {
 public:
  // The first seed is traced from `entry`, the ds3 the run starts with.
  TracingCrew(const fieldmodel::GridField& field, const TraceSettings& settings,
              std::span<const SeedPoint> seeds, float entry, std::size_t threads)
      : seeds_(seeds), slots_(std::max<std::size_t>(16, 8 * threads)), ready_(slots_.size(), 0) {
    const float guess = SeedChain::guess(settings);
    workers_.reserve(threads);
    try {
      for (std::size_t t = 0; t < threads; ++t) {
        workers_.emplace_back([this, &field, &settings, entry, guess] {
          // A check that fails here is handed to the thread that owns the
          // run, which stops it (take).
          const common::WorkerThread worker;
          try {
            SeedTracer tracer(field, settings, seeds_.size());
            work(tracer, entry, guess);
          } catch (...) {
            fail(std::current_exception());
          }
        });
      }
    } catch (const std::system_error& e) {
      stop_workers();
      common::stop_run(std::string("trace_field_lines: cannot start the tracing threads: ") +
                       e.what());
    }
  }

  ~TracingCrew() { stop_workers(); }

  // The line of seed s, once traced; the one before it must have been
  // released. A worker's failure stops the run here, with its message.
  SeedLine& take(std::size_t s) {
    std::exception_ptr failure;
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return ready_[s % slots_.size()] != 0 || failure_; });
      if (!failure_) return slots_[s % slots_.size()];
      failure = failure_;
    }
    stop_workers();
    common::stop_run_for_worker(failure, "trace_field_lines: ");
  }

  // Gives the slot of seed s back to the workers.
  void release(std::size_t s) {
    {
      std::lock_guard lock(mutex_);
      ready_[s % slots_.size()] = 0;
      ++taken_;
    }
    room_.notify_all();
  }

 private:
  void work(SeedTracer& tracer, float entry, float guess) {
    for (;;) {
      std::size_t s = 0;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] {
          return quit_ || next_ >= seeds_.size() || next_ < taken_ + slots_.size();
        });
        if (quit_ || next_ >= seeds_.size()) return;
        s = next_++;
      }
      tracer.trace(s, seeds_[s], s == 0 ? entry : guess, slots_[s % slots_.size()]);
      {
        std::lock_guard lock(mutex_);
        ready_[s % slots_.size()] = 1;
      }
      done_.notify_one();
    }
  }

  void fail(std::exception_ptr e) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::move(e);
      quit_ = true;
    }
    done_.notify_all();
    room_.notify_all();
  }

  void stop_workers() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    room_.notify_all();
    for (std::thread& w : workers_) {
      if (w.joinable()) w.join();
    }
  }

  std::span<const SeedPoint> seeds_;
  std::vector<SeedLine> slots_;
  std::mutex mutex_;
  std::condition_variable room_;  // a slot was given back, or the run ends
  std::condition_variable done_;  // a line was traced, or a worker failed
  std::vector<char> ready_;       // per slot: its line is traced and not yet taken
  std::size_t next_ = 0;          // next seed to trace
  std::size_t taken_ = 0;         // seeds taken and released
  bool quit_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
};

}  // namespace

// Stops the run when the output directory is missing or not a directory:
// better before the grid is read than after. (Whether it takes new files is
// left to the opening, which can still replace a file already there.)
void check_output_dir(const std::string& dir) {
  const std::string d = dir.empty() ? "." : dir;
  struct stat st {};
  const bool found = ::stat(d.c_str(), &st) == 0;
  const char* fault = nullptr;
  if (found && !S_ISDIR(st.st_mode)) {
    fault = std::strerror(ENOTDIR);
  } else if (!found || ::access(d.c_str(), X_OK) != 0) {  // errno of the call that failed
    fault = std::strerror(errno);
  }
  if (fault != nullptr) {
    common::stop_run("trace_field_lines: cannot write the field-line file in " + d + ": " + fault);
  }
}

// Loads the grid; a grid that is not whole stops the run, naming the file
// and the place.
void load_grid(const std::string& grid_path, std::int32_t threads) {
  // A device or a pipe would be read for ever (/dev/zero) or half-way.
  struct stat st {};
  if (::stat(grid_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    common::stop_run("trace_field_lines: " + grid_path +
                     (S_ISDIR(st.st_mode) ? ": is a directory" : ": is not a regular file") +
                     ", not a grid file");
  }
  {
    common::FreeFormReader probe;  // the reader's own message would not name the program
    if (!probe.open(grid_path)) {
      common::stop_run("trace_field_lines: " + grid_path +
                       ": cannot open: " + std::strerror(probe.error()));
    }
  }
  const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  try {
    fieldmodel::read_3d_grid(kTracedGridUnit, grid_path, threads);
  } catch (const common::RunStopped& stop) {
    const std::string why = std::string_view(stop.what()) == "nbvec only 4 or 7"
                                ? "its header gives " + std::to_string(g.nbvec) +
                                      " values per cell, a grid file has 4 or 7"
                                : "not a grid file that can be read";
    throw common::RunStopped(
        std::string(stop.what()) + "\ntrace_field_lines: " + grid_path + ": " + why, stop.status());
  }
  const fieldmodel::GridRead& r = fieldmodel::grid_read;
  if (r.status != 0) {
    const std::int64_t cells = std::int64_t{g.nx} * g.ny * g.nz;
    std::string msg = "trace_field_lines: " + grid_path + ", line " + std::to_string(r.line) + ": ";
    if (r.status < 0) {
      msg += "the file ends after " + std::to_string(r.records) + " of " + std::to_string(cells) +
             " cell records";
    } else {
      msg += "cell record " + std::to_string(r.records + 1) + " of " + std::to_string(cells) +
             (r.null_value     ? ": " + common::null_value_message(r.text)
              : r.text.empty() ? std::string(" cannot be read")
                               : ": \"" + r.text + "\" is not a number");
    }
    common::stop_run(msg);
  }
  fieldmodel::alloc_grid1d();
  if (std::max({g.nx, g.ny, g.nz}) > 999) {
    common::stop_run("trace_field_lines: " + grid_path + ": a grid of " + std::to_string(g.nx) +
                     " x " + std::to_string(g.ny) + " x " + std::to_string(g.nz) +
                     " cells does not fit the field-line file name (at most 999 per axis)");
  }
}

namespace {

// The model's field of the loaded grid with the settings' radius (the
// largest cell size by default) and interpolation.
fieldmodel::GridField grid_field(const TraceSettings& settings) {
  const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  const float rint = settings.rint > 0.0f ? settings.rint : std::max({g.dx, g.dy, g.dz});
  fieldmodel::rweigh.rint = rint;
  return fieldmodel::GridField(g, rint,
                               settings.interpolation == GridInterpolation::trilinear
                                   ? fieldmodel::Interpolation::trilinear
                                   : fieldmodel::Interpolation::averaging);
}

}  // namespace

void trace_seeds(std::span<const SeedPoint> seeds, const TraceSettings& settings,
                 const std::function<void(const TracedLine&)>& each) {
  const fieldmodel::GridField field = grid_field(settings);
  const float rint = fieldmodel::rweigh.rint;
  field.check();  // here, not in a tracing thread

  common::list_print("rint=", rint, "step=", settings.step, "r0=", settings.r0);
  common::list_print("tracing", static_cast<std::int32_t>(seeds.size()),
                     "seed points, one line each: from the end reached against the field, "
                     "through the seed, to the end reached along it");
  SeedTracer tracer(field, settings, seeds.size());
  SeedChain chain(field, tracer, fieldmodel::geopack1.ds3);
  const std::size_t threads = std::min<std::size_t>(
      static_cast<std::size_t>(settings.threads > 0 ? settings.threads : available_cores()),
      seeds.size());
  std::optional<TracingCrew> crew;
  if (threads > 1) crew.emplace(field, settings, seeds, chain.ds3(), threads);
  SeedLine own;
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    common::stop_if_interrupted();
    SeedLine* traced = &own;
    if (crew) {
      traced = &crew->take(s);
    } else {
      tracer.trace(s, seeds[s], chain.ds3(), own);
    }
    const SeedLine& line = chain.follow(s, seeds[s], *traced);
    each(TracedLine{s, line.values, line.text, line.stopped, &line.summary});
    common::list_print(line.report);
    if (crew) crew->release(s);
  }
  crew.reset();
  fieldmodel::geopack1.ds3 = chain.ds3();
}

void write_field_lines(const std::string& path, std::span<const std::span<const float>> lines) {
  std::string fault;  // of the first line that has one
  for (std::size_t n = 0; n < lines.size() && fault.empty(); ++n) {
    fault = fieldplot::field_line_fault(
        static_cast<std::int32_t>(std::min<std::size_t>(n + 1, kMaxSeeds + 1)), lines[n]);
  }
  if (!fault.empty()) common::stop_run("write_field_lines: " + path + ": " + fault);
  common::TextWriter* out = common::open_unit_for_writing(kLineUnit, path);
  if (out == nullptr) {
    common::stop_run("write_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  for (const std::span<const float> line : lines) {
    append_line(out->buffer(), line);
    out->maybe_flush();
  }
  if (!common::close_unit(kLineUnit)) {
    common::stop_run("write_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
}

std::string trace_field_lines(const std::string& grid_path, std::span<const SeedPoint> seeds,
                              const TraceSettings& settings) {
  check_output_dir(settings.output_dir);
  // The grid is read on as many threads as the tracing uses.
  load_grid(grid_path,
            settings.threads > 0 ? settings.threads : static_cast<std::int32_t>(available_cores()));
  grid_field(settings).check();  // before the file is opened
  const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  std::string path = settings.output_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += field_line_file_name(g.nx, g.ny, g.nz, settings.tilt, settings.label);
  // The grid may bear the name of the file written (or be a link to it):
  // the same file, whatever the names say, is never replaced by the lines.
  std::error_code same_error;
  if (std::filesystem::equivalent(grid_path, path, same_error)) {
    common::stop_run("trace_field_lines: " + grid_path + ": the field-line file " + path +
                     " would be written over the grid itself");
  }
  common::TextWriter* out = common::open_unit_for_writing(kLineUnit, path);
  if (out == nullptr) {
    // The directory was there before the grid was read.
    const int error = common::unit_error();
    const std::string gone = error == ENOENT ? common::missing_directory(path) : "";
    common::stop_run(
        "trace_field_lines: cannot write " + path + ": " +
        (gone.empty() ? std::string(std::strerror(error)) : "the directory " + gone + " is gone"));
  }
  LineFile file(*out, path);
  trace_seeds(seeds, settings, [&](const TracedLine& line) { file.add(line); });
  file.finish(settings);
  return path;
}

std::string seed_report_head(std::size_t index, const std::string& count, const SeedPoint& seed) {
  return "seed " +
         common::format_i(static_cast<std::int64_t>(index) + 1, static_cast<int>(count.size())) +
         " of " + count + " at (" + common::format_f(seed.x, 8, 3) + "," +
         common::format_f(seed.y, 8, 3) + "," + common::format_f(seed.z, 8, 3) + "): ";
}

void LineFile::add(const TracedLine& line) {
  if (line.text.empty()) {
    ++without_;
    return;
  }
  ++written_;
  if (line.stopped) ++stopped_;
  out_.buffer() += line.text;
  out_.maybe_flush();
  summary_.append(*line.summary);
}

void LineFile::finish(const TraceSettings& settings) const {
  if (!common::close_unit(kLineUnit)) {
    common::stop_run("trace_field_lines: cannot write " + path_ + ": " +
                     std::strerror(common::unit_error()));
  }
  common::list_print("lines written:", written_);
  common::list_print("seeds without a line:", without_);
  if (stopped_ > 0) {
    common::list_print("lines stopped at", settings.max_points, "points:", stopped_);
  }
  if (!settings.summary_path.empty()) {
    write_line_summary(settings.summary_path, summary_);
    common::list_print("line summary: ", settings.summary_path);
  }
  common::list_print("field-line file: ", path_);
}

}  // namespace fieldchain
