// What a physicist reads off a traced line: its two ends (where, why, in
// geographic and magnetic coordinates), its topology, and its point of least
// field with the L of that point. Kept as columns so that a host can hand
// them out as arrays; written as tab-separated values by the programs.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chain/fieldchain.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"

namespace fieldchain {
namespace {

// Must differ from kLineUnit (23), the unit on which the field-line file is written.
constexpr int kSummaryUnit = 24;
// Degrees in a radian: angles() multiplies by it, and LineSummary::add divides by it to get back
// to radians for the cosine.
constexpr double kDegree = 180.0 / 3.14159265358979323846;

// Takes exactly count digits, so "7" fails where two are wanted, and a sign or blank is refused.
// The view advances only on success, but value may then hold a partly built number.
bool read_digits(std::string_view& text, std::size_t count, std::int32_t& value) {
  if (text.size() < count) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return true;
}

// Consumes c only when it comes next; otherwise the view is untouched, which lets parse_instant
// use it as the test for an optional part.
bool take(std::string_view& text, char c) {
  if (text.empty() || text[0] != c) return false;
  text.remove_prefix(1);
  return true;
}

// Latitudes and longitude are in degrees, mlt in hours from 0 up to but not including 24.
struct Angles {
  double mlat, mlt, glat, glon;
};

// Magnetic latitude and MLT in the dipole's frame, geographic latitude and
// longitude when the frame knows GEO.
Angles angles(double x, double y, double z, const SummaryFrame& f) {
  // Rotates about the y axis by the tilt, so y needs no change. A point on the dipole axis,
  // (sin_tilt, 0, cos_tilt), gives xs = 0 and zs = 1, hence a magnetic latitude of 90.
  const double xs = x * f.cos_tilt - z * f.sin_tilt;
  const double zs = x * f.sin_tilt + z * f.cos_tilt;
  const double r = std::sqrt(x * x + y * y + z * z);
  Angles a{};
  // At the origin there is no direction, so the latitude is set to 0 rather than dividing 0 by 0.
  a.mlat = r > 0.0 ? std::asin(zs / r) * kDegree : 0.0;
  // Each 15 degrees is an hour, with noon towards +x: +y gives 18, -y gives 6, and -x gives 24,
  // which the next line wraps to 0.
  a.mlt = 12.0 + std::atan2(y, xs) * (12.0 / 3.14159265358979323846);
  if (a.mlt >= 24.0) a.mlt -= 24.0;
  // NaN marks coordinates that are not known; append_number writes it as "nan".
  a.glat = a.glon = std::numeric_limits<double>::quiet_NaN();
  if (f.geographic && r > 0.0) {
    const auto& m = f.gsm_in_geo;
    // The rows of m are the GSM axes in GEO components, so the sums run down the columns: the GSM
    // point (1, 0, 0) becomes the first row. A rotation keeps length, which is why r serves again
    // below.
    const double gx = m[0][0] * x + m[1][0] * y + m[2][0] * z;
    const double gy = m[0][1] * x + m[1][1] * y + m[2][1] * z;
    const double gz = m[0][2] * x + m[1][2] * y + m[2][2] * z;
    a.glat = std::asin(gz / r) * kDegree;
    a.glon = std::atan2(gy, gx) * kDegree;
  }
  return a;
}

// Pushes one value on each column of this end, so that they stay equally long. p needs three
// readable floats.
void add_end(LineSummary::Ends& e, const float* p, LineEndReason reason, const SummaryFrame& f) {
  e.x.push_back(p[0]);
  e.y.push_back(p[1]);
  e.z.push_back(p[2]);
  e.reason.push_back(reason);
  const Angles a = angles(p[0], p[1], p[2], f);
  e.glat.push_back(a.glat);
  e.glon.push_back(a.glon);
  e.mlat.push_back(a.mlat);
  e.mlt.push_back(a.mlt);
}

template <class T>
void extend(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Nine significant digits are enough to restore any float exactly. NaN is handled first so that
// its sign or payload cannot reach the file, and the comparison with 0.0 turns -0 into plain 0.
// The longest result fits easily in the buffer.
void append_number(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  char buf[32];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, v == 0.0 ? 0.0 : v, std::chars_format::general, 9);
  out.append(buf, r.ptr);
}

}  // namespace

// Returns an empty string on success, otherwise the message to show; t may then be partly filled.
// A wrong shape and an impossible date, such as 2023-02-30, get different messages.
std::string parse_instant(std::string_view text, Instant& t) {
  std::string what =
      "\"" + std::string(text) + "\" is not a UT date and time YYYY-MM-DD[Thh:mm[:ss[.fff]]][Z]";
  std::string_view s = text;
  t = Instant{};
  // The || chain runs left to right and each call eats its own part of s, so the order of the
  // calls is the format itself.
  if (!read_digits(s, 4, t.year) || !take(s, '-') || !read_digits(s, 2, t.month) || !take(s, '-') ||
      !read_digits(s, 2, t.day)) {
    return what;
  }
  // The time may be left out, but after a T both hour and minute are required: "T12" is refused,
  // "T12:30" accepted.
  if (take(s, 'T')) {
    if (!read_digits(s, 2, t.hour) || !take(s, ':') || !read_digits(s, 2, t.minute)) return what;
    if (take(s, ':')) {
      std::int32_t whole = 0;
      if (!read_digits(s, 2, whole)) return what;
      t.second = whole;
      if (take(s, '.')) {
        double scale = 0.1;
        std::size_t digits = 0;
        // Adds each digit at its decimal place: .25 is 2 * 0.1 + 5 * 0.01. A tenth digit stays in
        // s and is refused by the check for leftover text.
        while (!s.empty() && s[0] >= '0' && s[0] <= '9' && digits < 9) {
          t.second += (s[0] - '0') * scale;
          scale /= 10.0;
          s.remove_prefix(1);
          ++digits;
        }
        if (digits == 0) return what;
      }
    }
  }
  // The result is ignored because the Z is optional.
  take(s, 'Z');
  if (!s.empty()) return what;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  const std::int32_t month_days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes month_days, so 0 or 13 never reads outside the table.
  // Hour, minute and second need no lower limit, since read_digits cannot give a negative number.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > month_days[t.month - 1] || t.hour > 23 ||
      t.minute > 59 || t.second >= 60.0) {
    return "\"" + std::string(text) + "\" is not a valid date and time";
  }
  return "";
}

std::string_view reason_name(LineEndReason reason) {
  switch (reason) {
    case LineEndReason::earth:
      return "earth";
    case LineEndReason::outer_box:
      return "outer_box";
    case LineEndReason::length:
      return "length";
    case LineEndReason::points:
      return "points";
    case LineEndReason::no_field:
      return "no_field";
  }
  return "?";
}

std::string_view topology_name(LineTopology topology) {
  switch (topology) {
    case LineTopology::closed:
      return "closed";
    case LineTopology::open_north:
      return "open_north";
    case LineTopology::open_south:
      return "open_south";
    case LineTopology::detached:
      return "detached";
    case LineTopology::stopped:
      return "stopped";
  }
  return "?";
}

// A stopped end outweighs everything else. Otherwise only ends at the Earth count, and an open
// line is named after the hemisphere of its one such end: earth in the north with outer_box gives
// open_north.
LineTopology line_topology(LineEndReason first, bool first_north, LineEndReason last,
                           bool last_north) {
  // Reaching the length limit is not counted as stopped: such an end is treated like one at the
  // outer box.
  auto stopped = [](LineEndReason r) {
    return r == LineEndReason::points || r == LineEndReason::no_field;
  };
  if (stopped(first) || stopped(last)) return LineTopology::stopped;
  const bool a = first == LineEndReason::earth;
  const bool b = last == LineEndReason::earth;
  if (a && b) return LineTopology::closed;
  if (!a && !b) return LineTopology::detached;
  const bool north = a ? first_north : last_north;
  return north ? LineTopology::open_north : LineTopology::open_south;
}

// xyzb holds six floats a point, the position and then the field. An empty line returns before
// anything is pushed, so the columns stay aligned; seed numbers count from 1 and can therefore
// have gaps.
void LineSummary::add(std::size_t index, const SeedPoint& s, std::span<const float> xyzb,
                      LineEndReason first_end, LineEndReason last_end, const SummaryFrame& f) {
  const std::size_t n = xyzb.size() / 6;
  if (n == 0) return;
  seed.push_back(static_cast<std::int32_t>(index + 1));
  seed_x.push_back(s.x);
  seed_y.push_back(s.y);
  seed_z.push_back(s.z);
  points.push_back(static_cast<std::int32_t>(n));
  const float* p0 = xyzb.data();
  const float* pn = xyzb.data() + (n - 1) * 6;
  add_end(first, p0, first_end, f);
  add_end(last, pn, last_end, f);
  // Reads the latitudes that the two add_end calls have just pushed, so it must follow them. An
  // end exactly on the magnetic equator counts as north.
  topology.push_back(
      line_topology(first_end, first.mlat.back() >= 0.0, last_end, last.mlat.back() >= 0.0));
  std::size_t at = 0;
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < n; ++k) {
    const float* p = xyzb.data() + k * 6;
    const double b = std::sqrt(double{p[3]} * p[3] + double{p[4]} * p[4] + double{p[5]} * p[5]);
    // The strict comparison keeps the first of several equal minima, and a NaN never replaces the
    // least value.
    if (b < least) {
      least = b;
      at = k;
    }
  }
  const float* m = xyzb.data() + at * 6;
  bmin_x.push_back(m[0]);
  bmin_y.push_back(m[1]);
  bmin_z.push_back(m[2]);
  bmin.push_back(least);
  const double r = std::sqrt(double{m[0]} * m[0] + double{m[1]} * m[1] + double{m[2]} * m[2]);
  // On a dipole line r = L cos²(mlat), solved here for L: r = 2 at 45 degrees gives 2 / 0.5 = 4.
  const double c = std::cos(angles(m[0], m[1], m[2], f).mlat / kDegree);
  bmin_l.push_back(r / (c * c));
}

// Adds the rows of o after the present ones, seed numbers unchanged. A new column must be extended
// here too, or its rows would no longer match the others. o must be another object, as a vector
// cannot insert its own range.
void LineSummary::append(const LineSummary& o) {
  extend(seed, o.seed);
  extend(seed_x, o.seed_x);
  extend(seed_y, o.seed_y);
  extend(seed_z, o.seed_z);
  extend(points, o.points);
  for (auto [to, from] : {std::pair{&first, &o.first}, std::pair{&last, &o.last}}) {
    extend(to->x, from->x);
    extend(to->y, from->y);
    extend(to->z, from->z);
    extend(to->reason, from->reason);
    extend(to->glat, from->glat);
    extend(to->glon, from->glon);
    extend(to->mlat, from->mlat);
    extend(to->mlt, from->mlt);
  }
  extend(topology, o.topology);
  extend(bmin_x, o.bmin_x);
  extend(bmin_y, o.bmin_y);
  extend(bmin_z, o.bmin_z);
  extend(bmin, o.bmin);
  extend(bmin_l, o.bmin_l);
}

// Number columns are pointers into s, so s must outlive the result and stay unchanged; text
// columns own their words. The order of the calls is the order of the columns in the file.
std::vector<SummaryColumn> summary_columns(const LineSummary& s) {
  std::vector<SummaryColumn> columns;
  auto reals = [&](std::string name, const std::vector<double>& v) {
    columns.push_back({std::move(name), nullptr, &v, {}});
  };
  auto texts = [&](std::string name, const auto& v, auto text_of) {
    SummaryColumn c{std::move(name), nullptr, nullptr, {}};
    c.texts.reserve(v.size());
    for (const auto& x : v) c.texts.push_back(text_of(x));
    columns.push_back(std::move(c));
  };
  columns.push_back({"seed", &s.seed, nullptr, {}});
  reals("seed_x", s.seed_x);
  reals("seed_y", s.seed_y);
  reals("seed_z", s.seed_z);
  columns.push_back({"points", &s.points, nullptr, {}});
  for (const auto& [end, e] : {std::pair{"first_", &s.first}, std::pair{"last_", &s.last}}) {
    const std::string prefix = end;
    reals(prefix + "x", e->x);
    reals(prefix + "y", e->y);
    reals(prefix + "z", e->z);
    texts(prefix + "reason", e->reason, reason_name);
    reals(prefix + "glat", e->glat);
    reals(prefix + "glon", e->glon);
    reals(prefix + "mlat", e->mlat);
    reals(prefix + "mlt", e->mlt);
  }
  texts("topology", s.topology, topology_name);
  reals("bmin_x", s.bmin_x);
  reals("bmin_y", s.bmin_y);
  reals("bmin_z", s.bmin_z);
  reals("bmin", s.bmin);
  reals("bmin_l", s.bmin_l);
  return columns;
}

// Writes a header row and then a row for each line, picking the source of each cell by which
// pointer of its column is set.
void write_line_summary(const std::string& path, const LineSummary& s) {
  common::TextWriter* out = common::open_unit_for_writing(kSummaryUnit, path);
  if (out == nullptr) {
    common::stop_run("trace_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
  const std::vector<SummaryColumn> columns = summary_columns(s);
  std::string& buf = out->buffer();
  for (const SummaryColumn& c : columns) {
    buf += c.name;
    // The last column is recognised by its address, so the loop must go by reference.
    buf += &c == &columns.back() ? '\n' : '\t';
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    for (const SummaryColumn& c : columns) {
      if (c.integers != nullptr) {
        buf += std::to_string((*c.integers)[i]);
      } else if (c.reals != nullptr) {
        append_number(buf, (*c.reals)[i]);
      } else {
        buf += c.texts[i];
      }
      buf += &c == &columns.back() ? '\n' : '\t';
    }
    out->maybe_flush();
  }
  // Closing can fail as well, so its result is checked before the summary counts as written.
  if (!common::close_unit(kSummaryUnit)) {
    common::stop_run("trace_field_lines: cannot write " + path + ": " +
                     std::strerror(common::unit_error()));
  }
}

}  // namespace fieldchain
