// The PostScript driver: the document as a DSC-conforming PostScript file
// written through the unit table, one method per driver command. Its parts
// live in the driver files beside this one (document, paths, attributes,
// text, images); ps_output.hpp holds what they share.
#pragma once

#include <vector>

#include "graphics/driver/driver.hpp"

namespace peltalib::driver {

class PostScriptDriver final : public Driver {
 public:
  // An encapsulated page keeps the name it is given (.eps).
  explicit PostScriptDriver(bool encapsulated = false) : encapsulated_(encapsulated) {}
  void open_document(std::int32_t unit, std::string_view name) override;
  void begin_page(std::int32_t number) override;
  void close_document() override;
  bool is_open() const override;
  void forget_run_state() override { font_cache_ = {}; }
  void routine_comment(std::string_view com) override;
  void comment_line(std::string_view line) override;
  void paper_type(std::string_view paptyp) override;

  void stroke(bool blank_after) override;
  void move(float pox, float poy, bool corner) override;
  void line(float pox, float poy) override;
  void fill() override;
  bool has_current_point() override { return current_point_; }

  void line_width(float width) override;
  void colour(std::string_view mode, float c1, float c2, float c3) override;
  void grey(float level) override;
  void dash(float size1, float blank1, float size2, float blank2) override;
  void continuous() override;

  void font(std::int32_t numfon, float rap, float bodfon) override;
  void text(std::string_view chast, float pox, float poy, float angle) override;

  void begin_image_outline() override;
  void image(float x1, float y1, float sizx, float sizy, float apl,
             std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny,
             bool clipped) override;

 private:
  // Whether the document has a current point: a lineto without one is a
  // PostScript error. Set by moveto, lineto and text; cleared by stroke,
  // fill, newpath and a new page; a gsave keeps it and its grestore gives it
  // back (saved_points_ holds one entry per gsave still open on the page).
  bool current_point_ = false;
  std::vector<bool> saved_points_;
  bool encapsulated_ = false;

  // The font command is written only when the font, body or ratio differs
  // from the last one written; the cache lives for the whole run, across
  // pages and documents.
  struct FontCache {
    std::int32_t number = 0;
    float body = 0;
    float ratio = 0;
  };
  FontCache font_cache_;
};

}  // namespace peltalib::driver
