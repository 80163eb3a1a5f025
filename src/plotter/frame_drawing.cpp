// Polylines and filled polygons kept inside the figure frame. Segments are
// cut with the parametric (Liang-Barsky) test, polygons edge by edge
// (Sutherland-Hodgman), all in single precision in figure coordinates; the
// pen moves and fills then go through the library's figure routines.
#include "plotter/frame_drawing.hpp"

#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldplot {
namespace {

// The part of the segment from (xa, za) to (xb, zb) inside the frame, as
// the parameters t0 <= t1 along it; false when no part is inside.
bool visible_part(float xa, float za, float xb, float zb, float x1, float x2, float z1, float z2,
                  float& t0, float& t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  const float dx = xb - xa, dz = zb - za;
  // Each edge: p t <= q keeps the point inside.
  const float p[4] = {-dx, dx, -dz, dz};
  const float q[4] = {xa - x1, x2 - xa, za - z1, z2 - za};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0f) {
      if (q[k] < 0.0f) return false;  // parallel to the edge, outside it
      continue;
    }
    const float t = q[k] / p[k];
    if (p[k] < 0.0f) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  return true;
}

}  // namespace

FramePen::FramePen() {
  const auto& g = fieldmodel::dim_grid;
  x1_ = g.x1;
  x2_ = g.x2;
  z1_ = g.y1;
  z2_ = g.y2;
}

void FramePen::move(float x, float z) {
  last_x_ = x;
  last_z_ = z;
  pen_down_ = false;
}

void FramePen::draw(float x, float z) {
  float t0 = 0, t1 = 0;
  const float xa = last_x_, za = last_z_;
  last_x_ = x;
  last_z_ = z;
  if (!visible_part(xa, za, x, z, x1_, x2_, z1_, z2_, t0, t1)) {
    pen_down_ = false;
    return;
  }
  const float dx = x - xa, dz = z - za;
  if (t0 > 0.0f || !pen_down_) peltalib::dfigppo_(xa + t0 * dx, za + t0 * dz);
  if (t1 < 1.0f) {
    peltalib::pfigpmo_(xa + t1 * dx, za + t1 * dz);
    pen_down_ = false;
  } else {
    peltalib::pfigpmo_(x, z);
    pen_down_ = true;
  }
}

void draw_in_frame(std::span<const float> x, std::span<const float> z, std::int32_t n) {
  if (n < 1) return;
  FramePen pen;
  pen.move(x[0], z[0]);
  for (std::int32_t i = 1; i < n; ++i) {
    pen.draw(x[static_cast<std::size_t>(i)], z[static_cast<std::size_t>(i)]);
  }
}

void clip_to_frame(std::vector<float>& x, std::vector<float>& z) {
  const auto& g = fieldmodel::dim_grid;
  // One pass per edge: keep the points on the inner side, add the
  // crossings of the edges that cross it.
  struct Edge {
    bool vertical;  // x = c, else z = c
    float c;
    bool keep_above;  // inside where the coordinate is >= c
  };
  const Edge edges[4] = {
      {true, g.x1, true}, {true, g.x2, false}, {false, g.y1, true}, {false, g.y2, false}};
  for (const Edge& e : edges) {
    std::vector<float> ox, oz;
    const std::size_t n = x.size();
    auto inside = [&](std::size_t i) {
      const float v = e.vertical ? x[i] : z[i];
      return e.keep_above ? v >= e.c : v <= e.c;
    };
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;  // the edge from point i to point j
      const bool in_i = inside(i), in_j = inside(j);
      if (in_i) {
        ox.push_back(x[i]);
        oz.push_back(z[i]);
      }
      if (in_i != in_j) {
        const float vi = e.vertical ? x[i] : z[i], vj = e.vertical ? x[j] : z[j];
        const float t = (e.c - vi) / (vj - vi);
        if (e.vertical) {
          ox.push_back(e.c);
          oz.push_back(z[i] + t * (z[j] - z[i]));
        } else {
          ox.push_back(x[i] + t * (x[j] - x[i]));
          oz.push_back(e.c);
        }
      }
    }
    x = std::move(ox);
    z = std::move(oz);
  }
}

void fill_in_frame(std::span<const float> x, std::span<const float> z) {
  std::vector<float> cx(x.begin(), x.end()), cz(z.begin(), z.end());
  clip_to_frame(cx, cz);
  if (cx.size() < 3) return;
  peltalib::dfilzon_();
  peltalib::dfigppo_(cx[0], cz[0]);
  for (std::size_t i = 1; i < cx.size(); ++i) peltalib::pfigpmo_(cx[i], cz[i]);
  peltalib::pfilzon_();
}

}  // namespace fieldplot
