// The EPS driver: the PostScript page written whole into memory, then into
// the file behind a header whose bounding box is the extent the page inks.
// That extent comes from the same page recorded by cairo (glyph outlines,
// line joins and widths included); a build without cairo gives the extent
// the library keeps for the page.
#include <cmath>
#include <string>

#include "common/number_format.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/driver/postscript_driver.hpp"
#include "graphics/peltalib.hpp"

#ifdef PELTALIB_WITH_CAIRO
#include "graphics/driver/cairo/cairo_driver.hpp"
#endif

namespace peltalib::driver {
namespace {

// The one line of `text` that starts with `prefix` after position `from`,
// removed or replaced; npos when there is none.
std::size_t replace_line(std::string& text, std::string_view prefix, std::string_view by,
                         std::size_t from = 0) {
  std::size_t at = from;
  while (at < text.size()) {
    if (text.compare(at, prefix.size(), prefix) == 0) {
      const std::size_t end = text.find('\n', at);
      const std::size_t len = end == std::string::npos ? text.size() - at : end + 1 - at;
      text.replace(at, len, by);
      return at;
    }
    const std::size_t next = text.find('\n', at);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return std::string::npos;
}

std::string fixed2(double v) {
  char buffer[48];
  const int n = std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
}

class EpsDriver final : public Driver {
 public:
  void open_document(std::int32_t unit, std::string_view name) override {
    body_.clear();
    ps_.forget_run_state();  // the font command of the page is written in full
    open_sink(unit, std::string(common::trimmed(name)));
    divert_document(&body_);
    ps_.open_document(unit, name);
    if (ink_ != nullptr) ink_->open_document(unit, name);
  }
  void begin_page(std::int32_t number) override {
    if (number > 1)
      uperror_("sps_dpagnew: an EPS file holds one page; name the document .ps or .pdf for more");
    ps_.begin_page(number);
    if (ink_ != nullptr) ink_->begin_page(number);
  }
  void close_document() override;
  bool is_open() const override { return ps_.is_open(); }
  void forget_run_state() override { ps_.forget_run_state(); }
  void routine_comment(std::string_view com) override { ps_.routine_comment(com); }
  void comment_line(std::string_view line) override { ps_.comment_line(line); }
  void paper_type(std::string_view paptyp) override { ps_.paper_type(paptyp); }

  void stroke(bool blank_after) override {
    both([&](Driver& d) { d.stroke(blank_after); });
  }
  void move(float x, float y, bool corner) override {
    both([&](Driver& d) { d.move(x, y, corner); });
  }
  void line(float x, float y) override {
    both([&](Driver& d) { d.line(x, y); });
  }
  void fill() override {
    both([](Driver& d) { d.fill(); });
  }
  bool has_current_point() override {
    // The recording follows the PostScript page's path.
    return ps_.has_current_point();
  }

  void line_width(float w) override {
    both([&](Driver& d) { d.line_width(w); });
  }
  void colour(std::string_view mode, float c1, float c2, float c3) override {
    both([&](Driver& d) { d.colour(mode, c1, c2, c3); });
  }
  void grey(float level) override {
    both([&](Driver& d) { d.grey(level); });
  }
  void dash(float s1, float b1, float s2, float b2) override {
    both([&](Driver& d) { d.dash(s1, b1, s2, b2); });
  }
  void continuous() override {
    both([](Driver& d) { d.continuous(); });
  }
  void font(std::int32_t numfon, float rap, float bodfon) override {
    both([&](Driver& d) { d.font(numfon, rap, bodfon); });
  }
  void text(std::string_view chast, float x, float y, float angle) override {
    both([&](Driver& d) { d.text(chast, x, y, angle); });
  }
  void begin_image_outline() override {
    both([](Driver& d) { d.begin_image_outline(); });
  }
  void image(float x1, float y1, float sizx, float sizy, float apl,
             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
             bool clipped) override {
    both([&](Driver& d) { d.image(x1, y1, sizx, sizy, apl, image, nx, ny, clipped); });
  }

 private:
  template <class F>
  void both(F&& f) {
    f(static_cast<Driver&>(ps_));
    if (ink_ != nullptr) f(*ink_);
  }
  // The extent inked, in points; false for a page left blank.
  bool inked(double& x0, double& y0, double& x1, double& y1);

  PostScriptDriver ps_{true};
#ifdef PELTALIB_WITH_CAIRO
  CairoDriver recorder_{Format::eps};
  CairoDriver* ink_ = &recorder_;
#else
  Driver* ink_ = nullptr;
#endif
  std::string body_;
};

bool EpsDriver::inked(double& x0, double& y0, double& x1, double& y1) {
#ifdef PELTALIB_WITH_CAIRO
  return recorder_.ink_extents(x0, y0, x1, y1);
#else
  if (!(sdrbbo.xmimip <= sdrbbo.xmamap) || !(sdrbbo.ymimip <= sdrbbo.ymamap)) return false;
  x0 = sdrbbo.xmimip;
  y0 = sdrbbo.ymimip;
  x1 = sdrbbo.xmamap;
  y1 = sdrbbo.ymamap;
  return true;
#endif
}

void EpsDriver::close_document() {
  ps_.close_document();
  if (ink_ != nullptr) ink_->close_document();
  divert_document(nullptr);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string box = "%%BoundingBox: 0 0 0 0\n%%HiResBoundingBox: 0.00 0.00 0.00 0.00\n";
  if (inked(x0, y0, x1, y1)) {
    box = "%%BoundingBox: " + std::to_string(static_cast<long>(std::floor(x0))) + " " +
          std::to_string(static_cast<long>(std::floor(y0))) + " " +
          std::to_string(static_cast<long>(std::ceil(x1))) + " " +
          std::to_string(static_cast<long>(std::ceil(y1))) + "\n%%HiResBoundingBox: " + fixed2(x0) +
          " " + fixed2(y0) + " " + fixed2(x1) + " " + fixed2(y1) + "\n";
  }
  replace_line(body_, "%!PS-Adobe-3.0", "%!PS-Adobe-3.0 EPSF-3.0\n");
  replace_line(body_, "%%BoundingBox: (atend)", box);
  // The box is given in the header; an EPS file sets no page device.
  const std::size_t trailer = body_.rfind("%%Trailer");
  if (trailer != std::string::npos) replace_line(body_, "%%BoundingBox: ", "", trailer);
  replace_line(body_, "% Impression recto-verso", "");
  replace_line(body_, "<< /Duplex true >> setpagedevice", "");
  if (ByteSink* sink = document()) sink->write(body_);
  body_.clear();
  close_sink();
}

}  // namespace

Driver& encapsulated_postscript() {
  thread_local EpsDriver driver;
  return driver;
}

}  // namespace peltalib::driver
