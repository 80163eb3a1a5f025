// Reads back what a piece of drawing put into the document: its segments
// (pen-up move then draws) and its texts, in page centimetres with the
// default page origin, so that tests can compare them with positions
// computed by hand. Comparison pairs items regardless of their order.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace graphics_test {

inline constexpr double kPointsPerCm = 28.346457;
inline constexpr double kOrigin = 0.8;  // default page origin, cm

struct Segment {
  double x0, y0, x1, y1;
};

struct DrawnText {
  std::string text;
  double x, y;  // start point of the base line, page cm
  double angle;
};

struct Drawing {
  std::vector<Segment> segments;
  std::vector<DrawnText> texts;
};

inline double page_cm(double points) { return points / kPointsPerCm - kOrigin; }

// The lines between the n-th "%PELTALIB: begin <name>" and its end comment.
inline std::vector<std::string> section(const std::vector<std::string>& lines,
                                        const std::string& name, int n = 0) {
  std::vector<std::string> out;
  int seen = -1;
  bool in = false;
  for (const auto& l : lines) {
    if (l == "%PELTALIB: begin " + name && ++seen == n) {
      in = true;
      continue;
    }
    if (in && l == "%PELTALIB: end   " + name) return out;
    if (in) out.push_back(l);
  }
  ADD_FAILURE() << "no complete section " << name << " #" << n;
  return out;
}

inline Drawing parse_drawing(const std::vector<std::string>& lines) {
  Drawing d;
  double px = 0, py = 0;
  for (const auto& l : lines) {
    const auto close = l.rfind(") ");
    if (l.size() > 4 && (l.ends_with(" MTS") || l.ends_with(" MTRS")) &&
        close != std::string::npos) {
      const auto open = l.find('(');
      DrawnText t{l.substr(open + 1, close - open - 1), 0, 0, 0};
      std::istringstream rest(l.substr(close + 2));
      double x = 0, y = 0;
      if (l.ends_with(" MTRS")) rest >> t.angle;
      rest >> x >> y;
      t.x = page_cm(x);
      t.y = page_cm(y);
      d.texts.push_back(t);
      continue;
    }
    std::istringstream in(l);
    double x = 0, y = 0;
    std::string stp, cmd;
    if (!(in >> x >> y >> stp >> cmd) || stp != "STP") continue;
    if (cmd == "lineto") d.segments.push_back({px, py, page_cm(x), page_cm(y)});
    px = page_cm(x);
    py = page_cm(y);
  }
  return d;
}

// Every expected item must be drawn once and nothing else: items are paired
// within `tol` cm whatever their order.
inline void expect_same_segments(const std::vector<Segment>& actual,
                                 const std::vector<Segment>& expected, double tol = 0.0005) {
  std::vector<bool> used(actual.size(), false);
  for (const auto& e : expected) {
    bool found = false;
    for (std::size_t i = 0; i < actual.size() && !found; ++i) {
      const auto& a = actual[i];
      if (!used[i] && std::fabs(a.x0 - e.x0) < tol && std::fabs(a.y0 - e.y0) < tol &&
          std::fabs(a.x1 - e.x1) < tol && std::fabs(a.y1 - e.y1) < tol) {
        used[i] = found = true;
      }
    }
    EXPECT_TRUE(found) << "segment not drawn: (" << e.x0 << ", " << e.y0 << ") -> (" << e.x1 << ", "
                       << e.y1 << ")";
  }
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(used[i]) << "unexpected segment: (" << actual[i].x0 << ", " << actual[i].y0
                         << ") -> (" << actual[i].x1 << ", " << actual[i].y1 << ")";
}

inline void expect_same_texts(const std::vector<DrawnText>& actual,
                              const std::vector<DrawnText>& expected, double tol = 0.0005) {
  std::vector<bool> used(actual.size(), false);
  for (const auto& e : expected) {
    bool found = false;
    for (std::size_t i = 0; i < actual.size() && !found; ++i) {
      const auto& a = actual[i];
      if (!used[i] && a.text == e.text && std::fabs(a.x - e.x) < tol &&
          std::fabs(a.y - e.y) < tol && std::fabs(a.angle - e.angle) < 0.005) {
        used[i] = found = true;
      }
    }
    EXPECT_TRUE(found) << "text not drawn: \"" << e.text << "\" at (" << e.x << ", " << e.y
                       << ") angle " << e.angle;
  }
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(used[i]) << "unexpected text: \"" << actual[i].text << "\" at (" << actual[i].x
                         << ", " << actual[i].y << ")";
}

// Width in cm of a text in Arial (font 40: the Helvetica advance widths) at
// the given width parameter: each character's AFM width / 1000 points at a
// 10-point body, the body being 10 * height / 0.255.
inline double arial_width(const std::string& text, double sizx) {
  static const std::map<char, double> afm = {
      {' ', 278}, {'-', 333}, {'.', 278}, {':', 278}, {'0', 556}, {'1', 556}, {'2', 556},
      {'3', 556}, {'4', 556}, {'5', 556}, {'6', 556}, {'7', 556}, {'8', 556}, {'9', 556},
      {'G', 778}, {'M', 833}, {'S', 667}, {'X', 667}, {'Z', 611}, {'T', 611}, {'i', 222},
      {'m', 833}, {'e', 556}, {'t', 278}, {'l', 222}};
  double sum = 0;
  for (char c : text) sum += afm.at(c) / 100.0;
  return sizx * sum * 0.035277776 / 0.255;
}

// Start point of a text drawn at angle 0 with alignment ipos around (x, y).
inline DrawnText placed(const std::string& text, double x, double y, int ipos, double size) {
  const double w = arial_width(text, size);
  if (ipos == 0) return {text, x - w / 2, y - size / 2, 0};
  if (ipos == 1) return {text, x - w, y, 0};
  return {text, x, y, 0};
}

}  // namespace graphics_test
