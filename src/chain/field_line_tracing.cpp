// Field lines traced through the gridded field model and written as a
// field-line file for the plotter: the seed points (footpoints on a sphere,
// or a file), the file name the plotter takes its fields from, and the
// tracing run. Every line written holds at least 2 points, each with the
// model field at that point, and the file never holds more than 5000 lines.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "chain/fieldchain.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldchain {
namespace {

constexpr int kGridUnit = 21;
constexpr int kSeedUnit = 22;
constexpr int kLineUnit = 23;
constexpr std::size_t kTraceSize = 1000;  // trace_kv stores at most 999 points

float distance(float x, float y, float z) { return std::sqrt(x * x + (y * y + z * z)); }

std::string position(const SeedPoint& s) {
  return "(" + common::format_f(s.x, 8, 3) + "," + common::format_f(s.y, 8, 3) + "," +
         common::format_f(s.z, 8, 3) + ")";
}

}  // namespace

void append_value(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v == 0.0f ? 0.0f : v);
  out.append(buf, r.ptr);
}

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

std::vector<SeedPoint> read_seed_file(const std::string& path) {
  common::FreeFormReader* in = common::open_unit_for_reading(kSeedUnit, path);
  if (in == nullptr) {
    common::stop_run("trace_field_lines: " + path +
                     ": cannot open: " + std::strerror(common::unit_error()));
  }
  std::vector<SeedPoint> seeds;
  std::string_view token;
  while (in->next(token) == common::FreeFormReader::Next::value) {
    if (seeds.size() == kMaxSeeds) {
      common::stop_run("trace_field_lines: " + path + ", line " + std::to_string(in->line()) +
                       ": more than " + std::to_string(kMaxSeeds) +
                       " seed points (the plotter reads at most 5000 lines)");
    }
    float v[3] = {};
    for (int c = 0; c < 3; ++c) {
      if (c > 0 && in->next(token) == common::FreeFormReader::Next::end_of_file) {
        common::stop_run("trace_field_lines: " + path + ": end of file inside seed point " +
                         std::to_string(seeds.size() + 1));
      }
      if (!common::parse_real(token, v[c])) {
        common::stop_run("trace_field_lines: " + path + ", line " + std::to_string(in->line()) +
                         ": \"" + std::string(token) + "\" is not a number");
      }
    }
    in->end_statement();
    seeds.push_back({v[0], v[1], v[2]});
  }
  common::close_unit(kSeedUnit);
  if (seeds.empty()) common::stop_run("trace_field_lines: " + path + ": no seed point");
  return seeds;
}

std::string trace_field_lines(const std::string& grid_path, std::span<const SeedPoint> seeds,
                              const TraceSettings& settings) {
  {
    common::FreeFormReader probe;  // the reader's own message would not name the program
    if (!probe.open(grid_path)) {
      common::stop_run("trace_field_lines: " + grid_path +
                       ": cannot open: " + std::strerror(probe.error()));
    }
  }
  fieldmodel::read_3d_grid(kGridUnit, grid_path);
  fieldmodel::alloc_grid1d();
  const fieldmodel::DimGrid& g = fieldmodel::dim_grid;
  if (std::max({g.nx, g.ny, g.nz}) > 999) {
    common::stop_run("trace_field_lines: " + grid_path + ": a grid of " + std::to_string(g.nx) +
                     " x " + std::to_string(g.ny) + " x " + std::to_string(g.nz) +
                     " cells does not fit the field-line file name (at most 999 per axis)");
  }
  const float rint = settings.rint > 0.0f ? settings.rint : std::max({g.dx, g.dy, g.dz});
  fieldmodel::rweigh.rint = rint;

  std::string path = settings.output_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += field_line_file_name(g.nx, g.ny, g.nz, settings.tilt, settings.label);
  common::TextWriter* out = common::open_unit_for_writing(kLineUnit, path);
  if (out == nullptr) {
    common::stop_run("trace_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }

  common::list_print("rint=", rint, "step=", settings.step, "r0=", settings.r0);
  common::list_print("tracing", static_cast<std::int32_t>(seeds.size()),
                     "seed points against the field, then along it");
  std::vector<float> xx(kTraceSize), yy(kTraceSize), zz(kTraceSize);
  std::vector<float> bx(kTraceSize), by(kTraceSize), bz(kTraceSize);
  std::int32_t written = 0, skipped = 0;
  const std::int32_t width = static_cast<std::int32_t>(std::to_string(seeds.size()).size());
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    const SeedPoint& seed = seeds[s];
    std::string report = "seed " + common::format_i(static_cast<std::int64_t>(s) + 1, width) +
                         " of " + std::to_string(seeds.size()) + " at " + position(seed) + ":";
    for (float dir : {settings.step, -settings.step}) {
      std::int32_t l = 0;
      fieldmodel::trace_kv(seed.x, seed.y, seed.z, dir, settings.r0, xx, yy, zz, l);
      // The line ends before the first point where the model has no field
      // (only the last point of a trace can be one).
      std::int32_t n = 0;
      for (; n < l; ++n) {
        const auto p = static_cast<std::size_t>(n);
        bx[p] = by[p] = bz[p] = 0.0f;
        std::int32_t iout = 0;
        fieldmodel::give_model_b(xx[p], yy[p], zz[p], bx[p], by[p], bz[p], iout);
        if (iout != 0) break;
      }
      const bool into_sphere = n == 2 && distance(xx[1], yy[1], zz[1]) < settings.r0;
      report +=
          (dir > 0.0f ? " against the field " : ", along it ") + std::to_string(n) + " points";
      if (n < 2 || into_sphere) {
        ++skipped;
        report += " (skipped)";
        continue;
      }
      ++written;
      std::string& buf = out->buffer();
      buf += std::to_string(n);
      buf += '\n';
      for (std::size_t p = 0; p < static_cast<std::size_t>(n); ++p) {
        for (float v : {xx[p], yy[p], zz[p], bx[p], by[p]}) {
          append_value(buf, v);
          buf += ' ';
        }
        append_value(buf, bz[p]);
        buf += '\n';
      }
      out->maybe_flush();
    }
    common::list_print(report);
  }
  if (!common::close_unit(kLineUnit)) {
    common::stop_run("trace_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  common::list_print("lines written:", written);
  common::list_print("traces skipped:", skipped,
                     "(fewer than 2 points, or straight into the inner sphere)");
  common::list_print("field-line file: ", path);
  return path;
}

}  // namespace fieldchain
