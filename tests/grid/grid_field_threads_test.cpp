// The re-entrant core of the model and the tracer: one GridField shared by
// threads, each with its own TraceState, gives what the public routines give
// on the process-wide state. Also built under ThreadSanitizer (make test-tsan).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "grid/fieldmodel.hpp"
#include "grid_fixture.hpp"

namespace {

using fieldmodel::geopack1;
using fieldmodel::GridField;
using fieldmodel::TraceState;
using grid_fixture::Cell;
using grid_fixture::set_grid;

// A dipole pointing to -Z, as the Earth's, with no data near the origin.
void set_dipole_grid() {
  set_grid(48, -12.0f, 12.0f, [](int, int, int, float x, float y, float z) {
    const double r2 = double(x) * x + double(y) * y + double(z) * z;
    const double r5 = std::pow(r2, 2.5);
    return Cell{static_cast<float>(-3.0 * x * z / r5), static_cast<float>(-3.0 * y * z / r5),
                static_cast<float>((r2 - 3.0 * z * z) / r5), r2 < 0.25 ? 0 : 1};
  });
  fieldmodel::rweigh.rint = 0.5f;
}

// The reader's tests, in the same program, need the process's grid empty.
class GridFieldThreads : public ::testing::Test {
 protected:
  void TearDown() override {
    fieldmodel::dim_grid = fieldmodel::DimGrid{};
    fieldmodel::rweigh = fieldmodel::Rweigh{};
    geopack1.ds3 = 0.0f;
  }
};
using TraceStart = GridFieldThreads;

struct Trace {
  std::vector<float> x = std::vector<float>(1000, 0.0f), y = x, z = x;
  std::int32_t l = -1;
  float ds3 = 0.0f;  // what the trace left
  bool operator==(const Trace& o) const {
    return l == o.l && std::memcmp(&ds3, &o.ds3, sizeof ds3) == 0 && x == o.x && y == o.y &&
           z == o.z;
  }
};

struct Start {
  float x, y, z, dir;
};

// Starts that step out and in, leave the grid, start outside it or in the
// region without data.
std::vector<Start> starts() {
  std::vector<Start> s;
  for (int n = 0; n < 24; ++n) {
    const float a = 0.26f * static_cast<float>(n);
    s.push_back({3.0f * std::cos(a), 0.3f * static_cast<float>(n % 5), 3.0f * std::sin(a),
                 n % 2 == 0 ? 0.2f : -0.2f});
  }
  s.push_back({30.0f, 0.0f, 0.0f, 0.2f});
  s.push_back({0.1f, 0.0f, 0.1f, 0.2f});
  s.push_back({11.5f, 0.0f, 2.0f, -0.2f});
  return s;
}

TEST_F(GridFieldThreads, SharedByThreadsEachTracesAsThePublicRoutineDoes) {
  set_dipole_grid();
  const std::vector<Start> s = starts();
  // The public routine, one trace after another from the ds3 the last left.
  std::vector<Trace> expected(s.size());
  geopack1.ds3 = 0.0f;
  for (std::size_t n = 0; n < s.size(); ++n) {
    Trace& t = expected[n];
    fieldmodel::trace_kv(s[n].x, s[n].y, s[n].z, s[n].dir, 1.5f, t.x, t.y, t.z, t.l);
    t.ds3 = geopack1.ds3;
  }

  const GridField field(fieldmodel::dim_grid, fieldmodel::rweigh.rint);
  field.check();
  constexpr int kThreads = 3;
  std::vector<std::vector<Trace>> got(kThreads, std::vector<Trace>(s.size()));
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      TraceState state;  // each thread its own chain of ds3, from 0 as the public one
      for (std::size_t n = 0; n < s.size(); ++n) {
        Trace& t = got[static_cast<std::size_t>(k)][n];
        fieldmodel::trace_kv(field, state, s[n].x, s[n].y, s[n].z, s[n].dir, 1.5f, t.x, t.y, t.z,
                             t.l);
        t.ds3 = state.ds3;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < kThreads; ++k) {
    for (std::size_t n = 0; n < s.size(); ++n) {
      EXPECT_TRUE(got[static_cast<std::size_t>(k)][n] == expected[n])
          << "thread " << k << ", start " << n << ": l " << got[static_cast<std::size_t>(k)][n].l
          << " against " << expected[n].l;
    }
  }
  EXPECT_GT(expected[0].l, 20);
  EXPECT_EQ(expected[s.size() - 3].l, 0);  // outside
}

TEST_F(GridFieldThreads, FieldQueriesFromThreadsMatchGiveModelB) {
  set_dipole_grid();
  std::vector<std::array<float, 3>> points;
  for (int n = 0; n < 2000; ++n) {
    const float t = static_cast<float>(n);
    points.push_back({13.0f * std::sin(t * 0.37f), 13.0f * std::sin(t * 0.11f + 1.0f),
                      13.0f * std::cos(t * 0.23f)});
  }
  struct Answer {
    float v[3] = {7.0f, 8.0f, 9.0f};
    std::int32_t iout = -1;
    bool operator==(const Answer& o) const {
      return iout == o.iout && std::memcmp(v, o.v, sizeof v) == 0;
    }
  };
  std::vector<Answer> expected(points.size());
  for (std::size_t n = 0; n < points.size(); ++n) {
    Answer& a = expected[n];
    fieldmodel::give_model_b(points[n][0], points[n][1], points[n][2], a.v[0], a.v[1], a.v[2],
                             a.iout);
  }
  const GridField field(fieldmodel::dim_grid, fieldmodel::rweigh.rint);
  std::vector<std::vector<Answer>> got(2, std::vector<Answer>(points.size()));
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < got.size(); ++k) {
    threads.emplace_back([&, k] {
      for (std::size_t n = 0; n < points.size(); ++n) {
        Answer& a = got[k][n];
        field.field(points[n][0], points[n][1], points[n][2], a.v[0], a.v[1], a.v[2], a.iout);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  int outside = 0;
  for (std::size_t n = 0; n < points.size(); ++n) {
    outside += expected[n].iout;
    for (const auto& g : got) EXPECT_TRUE(g[n] == expected[n]) << "point " << n;
  }
  EXPECT_GT(outside, 100);  // the points also leave the grid
  EXPECT_LT(outside, 1900);
}

TEST_F(TraceStart, TheMarginAloneCarriesOverFromTheTraceBefore) {
  set_dipole_grid();
  const GridField field(fieldmodel::dim_grid, fieldmodel::rweigh.rint);
  // At (3, 0, 2) the dipole's field points inward (P.B < 0): any positive
  // ds3 gives a negative margin, zero or a negative ds3 a positive one.
  EXPECT_EQ(fieldmodel::trace_start_margin(field, 0.0f, 3.0f, 0.0f, 2.0f), 0.01f);
  EXPECT_EQ(fieldmodel::trace_start_margin(field, 0.5f, 3.0f, 0.0f, 2.0f), -0.01f);
  EXPECT_EQ(fieldmodel::trace_start_margin(field, 1e-20f, 3.0f, 0.0f, 2.0f), -0.01f);
  EXPECT_EQ(fieldmodel::trace_start_margin(field, -0.5f, 3.0f, 0.0f, 2.0f), 0.01f);
  EXPECT_EQ(fieldmodel::trace_start_margin(field, 0.5f, 30.0f, 0.0f, 0.0f), 0.0f);  // outside

  // Two starts with the same margin give the same trace, whatever their ds3.
  Trace a, b;
  TraceState sa{0.3f}, sb{1e-6f};
  const auto ra = fieldmodel::trace_kv(field, sa, 1.6f, 0.0f, 0.4f, 0.2f, 1.5f, a.x, a.y, a.z, a.l);
  const auto rb = fieldmodel::trace_kv(field, sb, 1.6f, 0.0f, 0.4f, 0.2f, 1.5f, b.x, b.y, b.z, b.l);
  EXPECT_EQ(ra.margin, rb.margin);
  EXPECT_TRUE(ra.stepped);
  EXPECT_EQ(a.l, b.l);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(sa.ds3, sb.ds3);

  // No step: a start outside, or inside the inner sphere with a positive
  // margin; the state is then left as it was.
  TraceState s{0.25f};
  Trace c;
  auto r = fieldmodel::trace_kv(field, s, 30.0f, 0.0f, 0.0f, 0.2f, 1.5f, c.x, c.y, c.z, c.l);
  EXPECT_EQ(c.l, 0);
  EXPECT_FALSE(r.stepped);
  EXPECT_EQ(r.margin, 0.0f);
  s.ds3 = 0.0f;
  r = fieldmodel::trace_kv(field, s, 1.2f, 0.0f, 0.3f, 0.2f, 1.5f, c.x, c.y, c.z, c.l);
  EXPECT_EQ(c.l, 1);
  EXPECT_FALSE(r.stepped);
  EXPECT_EQ(s.ds3, 0.0f);
}

}  // namespace
