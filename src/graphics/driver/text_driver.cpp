// Driver commands for fonts. The font command is written only when the
// font, body or ratio differs from the last one written; that cache lives for
// the whole run, across pages and documents.
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

struct FontCache {
  std::int32_t number = 0;
  float body = 0;
  float ratio = 0;
};
FontCache font_cache;

}  // namespace

void sdr_dfonnab(std::int32_t numfon, float rap, float bodfon) {
  driver::stroke_if_pending();
  float body = bodfon;
  if (body < 0.001f) body = 10.0f;
  else if (body < 1.0f) body = 1.0f;
  if (body > 1000.0f) body = 1000.0f;
  const std::int32_t number = (numfon < 1 || numfon > 43) ? 1 : numfon;
  if (number != font_cache.number || std::fabs(body - font_cache.body) > 1.0e-6f ||
      std::fabs(rap - font_cache.ratio) > 1.0e-6f) {
    driver::put_line("/" + std::string(fontes.fontps[static_cast<std::size_t>(number - 1)].trimmed()) +
                     " findfont [" + common::format_f(body * rap, 7, 2) + " 0 0 " +
                     common::format_f(body, 7, 2) + " 0 0 ] makefont setfont");
  }
  font_cache = {number, body, rap};
  sdrcom.lc = 0;
}

}  // namespace peltalib
