// Driver of images: the inline hexadecimal RGB image with its placement
// (translate, rotate, scale), 32 pixels per line and every row on a line of
// its own, and the clipping outline opened before it. Every image ends with
// "grestore", which also closes the outline's "gsave".
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "graphics/driver/postscript_driver.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib::driver {
namespace {

void append_byte_hex(std::string& out, std::int32_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::int32_t b = v < 0 ? 0 : v > 255 ? 255 : v;
  out += kDigits[b / 16];
  out += kDigits[b % 16];
}

void write_pixels(std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  auto* doc = document();
  if (doc == nullptr) return;
  std::string& out = doc->buffer();
  for (std::int32_t iy = ny; iy >= 1; --iy) {
    const auto row = static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx);
    for (std::int32_t ix = 0; ix < nx; ++ix) {
      if (ix > 0 && ix % 32 == 0) out += '\n';
      std::int32_t r = 0, g = 0, b = 0;
      cicorgb_(image[row + static_cast<std::size_t>(ix)], r, g, b);
      append_byte_hex(out, r);
      append_byte_hex(out, g);
      append_byte_hex(out, b);
    }
    out += '\n';
    doc->maybe_flush();
  }
}

}  // namespace

void check_image_placement(float xp, float yp, float wp, float hp, std::int32_t nx) {
  // Written the negated way round, these tests also stop a value that is
  // not a number.
  if (xp < 0.0f) uperror_("sps_ppagima: origine x negative");
  if (yp < 0.0f) uperror_("sps_ppagima: origine y negative");
  if (!(xp <= 9999.0f)) uperror_("sps_ppagima: origine x too big");
  if (!(yp <= 9999.0f)) uperror_("sps_ppagima: origine y too big");
  if (wp < 0.0f) uperror_("sps_ppagima: scale x negative");
  if (hp < 0.0f) uperror_("sps_ppagima: scale y negative");
  if (!(wp <= 9999.0f)) uperror_("sps_ppagima: scale x too big");
  if (!(hp <= 9999.0f)) uperror_("sps_ppagima: scale y too big");
  if (nx > 300000) uperror_("sps_ppagima: nx > 300000");
}

void PostScriptDriver::image(float x1, float y1, float sizx, float sizy, float apl,
                             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
                             bool clipped) {
  if (clipped) {
    put_line("clip");
  } else {
    put_line("gsave");
    saved_points_.push_back(current_point_);
  }

  float xp = 0, yp = 0, wp = 0, hp = 0;
  sdr_tcmiups(x1, y1, xp, yp);
  sdr_tcmiups(sizx, sizy, wp, hp);
  check_image_placement(xp, yp, wp, hp, nx);

  const bool rotated = std::fabs(apl) > 0.01f;
  put_line(" ");
  put_line(" /w " + wide_integer(nx, 5) + " def");
  put_line(" /h " + wide_integer(ny, 5) + " def");
  put_line(" /bpp 8 def");
  put_line(" /chaine w 3 mul string def");
  put_line(" /dump");
  put_line(" {");
  put_line(" w h bpp [w 0 0 h neg 0 h]");
  put_line(" { currentfile chaine readhexstring pop } false 3 colorimage");
  put_line(" } def");
  put_line("  ");
  put_line(common::format_f(xp, 8, 2) + " " + common::format_f(yp, 8, 2) + " translate");
  if (rotated) put_line(wide_fixed(apl, 8, 2) + " rotate");
  put_line(common::format_f(wp, 8, 2) + " " + common::format_f(hp, 8, 2) + " scale");
  put_line("  dump");
  write_pixels(image, nx, ny);
  put_line("");
  if (rotated) put_line(wide_fixed(-apl, 8, 2) + " rotate");
  put_line("grestore");
  put_line("");
  // A grestore without its gsave on this page goes back to the page's save,
  // which had no current point.
  current_point_ = !saved_points_.empty() && saved_points_.back();
  if (!saved_points_.empty()) saved_points_.pop_back();
}

void PostScriptDriver::begin_image_outline() {
  put_line("");
  put_line("% PELTALIB / sps_dimasha: system_drv, define_image_shape");
  put_line("gsave");
  put_line("newpath");
  saved_points_.push_back(current_point_);
  current_point_ = false;
}

}  // namespace peltalib::driver
