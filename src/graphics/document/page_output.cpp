// What the files of a document take beyond the drawing: a transparent
// background, pages cropped to the ink or fitted to a size, the PDF Title
// and Creator. The driver layer keeps them for the thread.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {

void dpagtra_(std::int32_t itra) { driver::page_output().transparent = itra == 1; }

void dpagcro_(std::int32_t icro) { driver::page_output().crop = icro == 1; }

// A page of at least 1 cm and at most 2 m a side (A0 is 84.1 x 118.9 cm).
bool page_fit_allowed(float width, float height) {
  return width >= 1.0f && width <= 200.0f && height >= 1.0f && height <= 200.0f;
}

void dpagfit_(float width, float height) {
  const bool off = width == 0.0f && height == 0.0f;
  if (!off && !page_fit_allowed(width, height)) {
    common::list_print("*** dpagfit_: width, height=", width, height);
    uperror_("dpagfit_: width and height must be GE 1 and LE 200 cm, or both 0");
  }
  driver::page_output().fit_width = off ? 0.0f : width;
  driver::page_output().fit_height = off ? 0.0f : height;
}

void dpagtit_(std::string_view title) {
  driver::page_output().title = std::string(common::trimmed(title));
}

void dpagcre_(std::string_view creator) {
  driver::page_output().creator = std::string(common::trimmed(creator));
}

namespace driver {

PageOutput& page_output() {
  thread_local PageOutput output;
  return output;
}

FramedPage framed_page(double ink_width, double ink_height) {
  const PageOutput& output = page_output();
  const double m = kCropMarginPoints;
  FramedPage page{ink_width + 2 * m, ink_height + 2 * m, 1.0};
  if (output.fit_width > 0.0f) {
    page.width = output.fit_width * 72.0 / 2.54;
    page.height = output.fit_height * 72.0 / 2.54;
    if (ink_width > 0 && ink_height > 0)
      page.scale = std::min((page.width - 2 * m) / ink_width, (page.height - 2 * m) / ink_height);
  }
  return page;
}

}  // namespace driver
}  // namespace peltalib
