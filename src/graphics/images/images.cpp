// Raster images on the page: a matrix of colour codes placed, scaled and
// turned like a text box, optionally clipped to an outline drawn just
// before it. The image is only read within nx x ny of the caller's array.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "common/list_output.hpp"
#include "graphics/images/image_extent.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

void widen_page_extents(float x, float y) {
  boupag.xminb = std::fmin(boupag.xminb, x);
  boupag.yminb = std::fmin(boupag.yminb, y);
  boupag.xmaxb = std::fmax(boupag.xmaxb, x);
  boupag.ymaxb = std::fmax(boupag.ymaxb, y);
}

}  // namespace

void check_image_extent(std::string_view routine, std::span<const std::int32_t> image,
                        std::int32_t nx, std::int32_t ny) {
  if (nx < 1 || ny < 1) {
    common::list_print("nx,ny=", nx, ny);
    uperror_(std::string(routine) + ": nx or ny < 1");
  }
  if (static_cast<std::int64_t>(nx) * ny > static_cast<std::int64_t>(image.size())) {
    common::list_print("nx,ny=", nx, ny, "size of image array=",
                       static_cast<std::int32_t>(std::min<std::size_t>(image.size(), INT32_MAX)));
    uperror_(std::string(routine) + ": image array smaller than nx*ny");
  }
}

void ppagima_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  if (nx > 300000) uperror_("ppagima_:nb. points en x >300000");
  check_image_extent("ppagima_", image, nx, ny);
  sdr_wfilcom("begin ppagima_");
  if (ipos < -1 || ipos > 1) uperror_("ppagima_: ipos # of -1,0,+1");

  // Lower-left corner in sheet coordinates, placed as a text box would be.
  const float c = std::cos(angle * 0.017453292f);
  const float s = std::sin(angle * 0.017453292f);
  float xs = orix + pagori.popagx;
  float ys = oriy + pagori.popagy;
  if (ipos == 0) {
    xs = xs - sizx * c / 2.0f + sizy * s / 2.0f;
    ys = ys - sizx * s / 2.0f - sizy * c / 2.0f;
  } else if (ipos == 1) {
    xs = xs - sizx * c + sizy * s / 2.0f;
    ys = ys - sizx * s;
  }
  float x1 = 0, y1 = 0, apl = 0;
  uporlan(xs, ys, angle, x1, y1, apl);
  sdr_ppagima(x1, y1, sizx, sizy, apl, image, nx, ny);

  penpos.pepox = xs;
  penpos.pepoy = ys;
  numvec.nbppo += 1;
  widen_page_extents(x1, y1);
  widen_page_extents(x1 + sizx * c, y1 + sizx * s);
  widen_page_extents(x1 - sizy * s, y1 + sizy * c);
  widen_page_extents(x1 + sizx * c - sizy * s, y1 + sizx * s + sizy * c);
  sdr_updbbox();
  sdr_wfilcom("end   ppagima_");
}

void pfigima_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny) {
  float px = 0, py = 0;
  cfigpag_(orix, oriy, px, py);
  float ex = 0, ey = 0;
  gfigsca_(ex, ey);
  ppagima_(px, py, ipos, sizx / ex, sizy / ey, angle, image, nx, ny);
}

void dimasha_() { sdr_dimasha(); }

void cdechex_(std::int32_t inu, std::string& hnu) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Values outside a byte are taken as the nearest byte value.
  const std::int32_t v = inu < 0 ? 0 : inu > 255 ? 255 : inu;
  const char digits[2] = {kDigits[v / 16], kDigits[v % 16]};
  common::assign_padded(hnu, std::string_view(digits, 2));
}

}  // namespace peltalib
