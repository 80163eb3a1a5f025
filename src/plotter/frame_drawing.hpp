// Drawing inside the figure frame only, for pages whose region is not the
// fixed one: polylines cut where they cross the frame (a segment that
// crosses a corner with both ends outside keeps its inside part, and
// nothing is drawn along the frame's edges), and filled polygons cut to the
// frame. Points are in figure coordinates, the limits those of dim_grid.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fieldplot {

// The pen of polylines kept inside the frame. The pen is moved only where
// the drawing comes back into the frame (or after restart()).
class FramePen {
 public:
  FramePen();
  // Begins a polyline at (x, z).
  void move(float x, float z);
  // Draws the part inside the frame of the segment from the last point to
  // (x, z).
  void draw(float x, float z);
  // The next part drawn begins with a pen-up move (a colour change has
  // ended the path).
  void restart() { pen_down_ = false; }

 private:
  float x1_, x2_, z1_, z2_;  // the frame
  float last_x_ = 0, last_z_ = 0;
  bool pen_down_ = false;  // the pen stands at the last point, drawn to
};

// A polyline of n points through the frame.
void draw_in_frame(std::span<const float> x, std::span<const float> z, std::int32_t n);

// The polygon cut to the frame (it may then hold no point).
void clip_to_frame(std::vector<float>& x, std::vector<float>& z);

// Fills the part inside the frame of the closed polygon, in the current
// colour.
void fill_in_frame(std::span<const float> x, std::span<const float> z);

}  // namespace fieldplot
