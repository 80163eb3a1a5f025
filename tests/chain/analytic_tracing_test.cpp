// Field lines through the analytic models, checked against what the physics
// fixes: a dipole line keeps its L-shell and ends on the sphere; ends fall
// exactly on the box and at the length asked for; a southward interplanetary
// field opens the high-latitude lines and leaves the low ones closed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain/fieldchain.hpp"

namespace {

using fieldchain::AnalyticModel;
using fieldchain::LineEndReason;
using fieldchain::LineTopology;
using fieldchain::ModelTrace;
using fieldchain::ModelTraceSettings;

constexpr double kPi = 3.14159265358979323846;
// Zero interplanetary field: the model is then the internal field alone, which the L-shell check
// needs, since a pure dipole keeps L constant along a line and an added uniform field would not.
constexpr double kNoField[3] = {0.0, 0.0, 0.0};

// Distance of point k from the Earth's centre; k must be below t.size(). Points are stored flat,
// six doubles each: position in the first three, field in the last three, so point 2 starts at
// index 12.
double radius(const ModelTrace& t, std::size_t k) {
  const double* p = &t.points[k * 6];
  return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// r / cos^2(latitude) in the frame of a dipole tilted by `tilt` radians.
double l_shell(const double* p, double tilt) {
  // Rotation about Y into the dipole's own axes; Y itself is unchanged by the tilt.
  const double xs = p[0] * std::cos(tilt) - p[2] * std::sin(tilt);
  const double zs = p[0] * std::sin(tilt) + p[2] * std::cos(tilt);
  const double r2 = xs * xs + p[1] * p[1] + zs * zs;
  // cos^2(latitude) is (xs^2 + y^2) / r^2, so r / cos^2 becomes r^3 / (xs^2 + y^2) without any
  // trigonometry. At (3, 0, 0) with no tilt this is 27 / 9 = 3. A point on the dipole axis has a
  // zero divisor and no finite L.
  return std::sqrt(r2) * r2 / (xs * xs + p[1] * p[1]);
}

TEST(AnalyticTracing, DipoleLinesKeepTheirLShellAndBothEndsLieOnTheSphere) {
  const AnalyticModel model = AnalyticModel::dipole(-20.0, kNoField);
  ModelTraceSettings settings;
  for (double& b : settings.box) b *= 5.0;  // every line closes inside
  std::vector<fieldchain::SeedPoint> seeds =
      fieldchain::footpoint_seeds(-20, 20.0f, 10.0f, 6, 1.0f);
  seeds.push_back({3.0f, 2.0f, 0.5f});  // off the noon-midnight meridian
  seeds.push_back({-2.0f, -4.0f, 1.0f});
  for (const fieldchain::SeedPoint& s : seeds) {
    // The temporary array lives until the end of the full expression, so its pointer is valid for
    // the whole call. This L is the reference for both directions.
    const double l0 = l_shell(std::array<double, 3>{s.x, s.y, s.z}.data(), model.tilt);
    for (int sign : {-1, 1}) {
      ModelTrace t;
      fieldchain::trace_model_line(model, settings, s.x, s.y, s.z, sign, 100000, t);
      ASSERT_EQ(t.reason, LineEndReason::earth) << s.x << " " << s.z << " sign " << sign;
      EXPECT_NEAR(radius(t, t.size() - 1), 1.0, 1e-4);
      double worst = 0.0;
      for (std::size_t k = 0; k < t.size(); ++k) {
        // Largest relative drift over the whole line, not just at its end, so an error that
        // cancels out later still shows.
        worst = std::max(worst, std::fabs(l_shell(&t.points[k * 6], model.tilt) / l0 - 1.0));
      }
      EXPECT_LT(worst, 1e-5) << "seed " << s.x << " " << s.y << " " << s.z;
    }
  }
}

TEST(AnalyticTracing, IgrfLinesAgreeWithAFarTighterToleranceAndEndOnTheSphere) {
  const AnalyticModel model =
      AnalyticModel::igrf(fieldchain::Instant{2026, 3, 20, 12, 0, 0.0}, kNoField);
  ModelTraceSettings loose, tight;
  // Only the tolerance differs between the two runs; the tight one serves as the reference, as no
  // closed formula gives these end points.
  tight.tolerance = 1e-11;
  for (const auto& s : fieldchain::footpoint_seeds(0, 40.0f, 15.0f, 3, 1.0f)) {
    for (int sign : {-1, 1}) {
      ModelTrace a, b;
      fieldchain::trace_model_line(model, loose, s.x, s.y, s.z, sign, 100000, a);
      fieldchain::trace_model_line(model, tight, s.x, s.y, s.z, sign, 100000, b);
      // Both runs must stop for the same reason before their last points can be compared.
      ASSERT_EQ(a.reason, b.reason);
      const double* pa = &a.points[(a.size() - 1) * 6];
      const double* pb = &b.points[(b.size() - 1) * 6];
      EXPECT_NEAR(pa[0], pb[0], 1e-4);
      EXPECT_NEAR(pa[1], pb[1], 1e-4);
      EXPECT_NEAR(pa[2], pb[2], 1e-4);
      // A crossing lands on the sphere to rounding; a trace that ends at once
      // ends at its seed, a single-precision point of the sphere.
      if (a.reason == LineEndReason::earth) {
        EXPECT_NEAR(radius(a, a.size() - 1), 1.0, a.size() > 1 ? 1e-9 : 1e-6);
      }
    }
  }
  // The field written with each point is the model's there (IGRF, in GSM).
  ModelTrace t;
  // Indices 6 to 11 below are the second point, so the trace must take at least one step from the
  // seed.
  fieldchain::trace_model_line(model, loose, 2.0, 0.5, 0.5, 1, 50, t);
  double bx = 0.0, by = 0.0, bz = 0.0;
  model.field(t.points[6], t.points[7], t.points[8], bx, by, bz);
  EXPECT_DOUBLE_EQ(t.points[9], bx);
  EXPECT_DOUBLE_EQ(t.points[11], bz);
}

TEST(AnalyticTracing, EndsFallExactlyOnTheBoxAtTheLengthAndAtThePointLimit) {
  const double imf[3] = {50.0, 0.0, 0.0};
  const AnalyticModel model = AnalyticModel::dipole(0.0, imf);
  ModelTraceSettings settings;
  ModelTrace t;
  // Far from the Earth the line runs along the uniform field, out of the box at X = 20.
  fieldchain::trace_model_line(model, settings, 15.0, 3.0, 0.0, 1, 100000, t);
  ASSERT_EQ(t.reason, LineEndReason::outer_box);
  EXPECT_NEAR(t.points[(t.size() - 1) * 6], 20.0, 1e-9);

  // The box is 5 away along X, so a limit of 2.345 is reached first. The last step has to be cut
  // to fit, hence the tight bound on the length.
  settings.max_length = 2.345;
  fieldchain::trace_model_line(model, settings, 15.0, 3.0, 0.0, 1, 100000, t);
  ASSERT_EQ(t.reason, LineEndReason::length);
  EXPECT_NEAR(t.length, 2.345, 1e-12);

  // The length limit is raised out of reach so that the seven-point limit decides. The trace
  // object is reused, so a size of exactly 7 also shows that earlier points are not kept.
  settings.max_length = 1000.0;
  fieldchain::trace_model_line(model, settings, 15.0, 3.0, 0.0, 1, 7, t);
  EXPECT_EQ(t.reason, LineEndReason::points);
  EXPECT_EQ(t.size(), 7u);
}

TEST(AnalyticTracing, ASouthwardFieldOpensTheHighLatitudeLines) {
  const double south[3] = {0.0, 0.0, -10.0};
  const AnalyticModel model = AnalyticModel::dipole(0.0, south);
  ModelTraceSettings settings;
  for (double& b : settings.box) b *= 3.0;
  fieldchain::TraceSettings run;
  run.summary_path = "-";
  struct Case {
    double latitude;
    LineTopology topology;
  };
  for (const Case& c :
       {Case{55.0, LineTopology::closed}, Case{-55.0, LineTopology::closed},
        Case{82.0, LineTopology::open_north}, Case{-82.0, LineTopology::open_south}}) {
    const double la = c.latitude * kPi / 180.0;
    // The factor 1.0001 keeps the seed just outside the unit sphere after rounding to single
    // precision, whose error near 1 is about 1e-7.
    const fieldchain::SeedPoint s{static_cast<float>(std::cos(la) * 1.0001), 0.0f,
                                  static_cast<float>(std::sin(la) * 1.0001)};
    ModelTrace against, along;
    fieldchain::trace_model_line(model, settings, s.x, s.y, s.z, -1, 5000, against);
    fieldchain::trace_model_line(model, settings, s.x, s.y, s.z, 1, 5000, along);
    std::vector<float> xyzb;
    // The half traced against the field is appended backwards so that the joined line runs along
    // the field throughout. The test reads k before decrementing it: three points give k = 2, 1, 0
    // and the unsigned index stops there.
    for (std::size_t k = against.size(); k-- > 0;) {
      for (int i = 0; i < 6; ++i) xyzb.push_back(static_cast<float>(against.points[k * 6 + i]));
    }
    // Starts at 1 because both halves begin with the seed, which must appear once: 3 and 4 points
    // join into 6.
    for (std::size_t k = 1; k < along.size(); ++k) {
      for (int i = 0; i < 6; ++i) xyzb.push_back(static_cast<float>(along.points[k * 6 + i]));
    }
    fieldchain::LineSummary summary;
    // The reasons follow the order of the joined points: the end against the field is the first
    // one. Field lines leave the Earth in the south and enter it in the north, so an open northern
    // line has its Earth end last and an open southern one has it first.
    summary.add(0, s, xyzb, against.reason, along.reason, model.summary_frame());
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary.topology[0], c.topology) << c.latitude;
    if (c.topology == LineTopology::closed) {
      // L of the weakest point: near the seed's own shell, the southward field
      // squeezing it a little.
      const double l0 = 1.0 / (std::cos(la) * std::cos(la));
      // At latitude 55 degrees, cos^2 is about 0.329, so l0 is about 3.04 and the margin about
      // 0.15.
      EXPECT_NEAR(summary.bmin_l[0], l0, 0.05 * l0);
      // With no tilt and a field along Z the model is symmetric about the equator, so the two
      // footpoints mirror each other.
      EXPECT_NEAR(summary.first.mlat[0], -summary.last.mlat[0], 0.5);
    }
  }
}

TEST(LineTopology, FromTheReasonsAndHemispheresOfTheEnds) {
  using R = LineEndReason;
  struct Case {
    R first;
    bool first_north;
    R last;
    bool last_north;
    LineTopology expected;
  };
  // Two Earth ends in opposite hemispheres close a line; one Earth end names the open hemisphere,
  // whether the other end left the box or ran out of length. Without an Earth end the line is
  // detached. A points or no_field end gives stopped even when the other end is on the Earth.
  const Case cases[] = {
      {R::earth, false, R::earth, true, LineTopology::closed},
      {R::earth, true, R::outer_box, true, LineTopology::open_north},
      {R::length, false, R::earth, false, LineTopology::open_south},
      {R::outer_box, true, R::outer_box, false, LineTopology::detached},
      {R::earth, true, R::points, true, LineTopology::stopped},
      {R::no_field, true, R::earth, true, LineTopology::stopped},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fieldchain::line_topology(c.first, c.first_north, c.last, c.last_north), c.expected)
        << fieldchain::reason_name(c.first) << " " << fieldchain::reason_name(c.last);
  }
}

TEST(ParseInstant, TheFormsAUserWritesAndTheTextsRefused) {
  fieldchain::Instant t;
  // An empty return means success; otherwise the returned text says what is wrong.
  EXPECT_EQ(fieldchain::parse_instant("2026-03-20T12:34:56.5Z", t), "");
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 20);
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 34);
  EXPECT_DOUBLE_EQ(t.second, 56.5);
  // The time of day, the seconds and the final Z may each be left out.
  for (const char* good : {"2024-02-29", "2026-03-20T12:00", "2026-03-20T12:00Z"}) {
    EXPECT_EQ(fieldchain::parse_instant(good, t), "") << good;
  }
  // Faults of form: a one-digit month or second, a blank for the T, an hour without minutes, a
  // decimal point with no digits after it, missing dashes, letters, and an empty text.
  for (const char* bad : {"2026-3-20", "2026-03-20 12:00", "2026-03-20T12", "2026-03-20T12:00:5",
                          "2026-03-20T12:00:05.", "20260320", "2026-03-20Tab:cd", ""}) {
    EXPECT_NE(fieldchain::parse_instant(bad, t).find("is not a UT date and time"),
              std::string::npos)
        << bad;
  }
  // Well-formed texts with impossible values get a different message. 2025 is no leap year, unlike
  // 2024 above, and hour 24 is refused even with zero minutes.
  for (const char* invalid :
       {"2025-02-29", "2026-13-01", "2026-04-31", "2026-03-20T24:00", "2026-03-20T12:60"}) {
    EXPECT_NE(fieldchain::parse_instant(invalid, t).find("is not a valid date and time"),
              std::string::npos)
        << invalid;
  }
}

}  // namespace
