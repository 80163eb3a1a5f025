// The format table: every format a document can take, the one list that the
// document-name rule, the programs' options and help, the Python module and
// the tests read.
#include <array>
#include <cctype>

#include "common/fixed_text.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/driver/svg/svg_driver.hpp"

#ifdef PELTALIB_WITH_CAIRO
#include "graphics/driver/cairo/cairo_driver.hpp"
#endif

namespace peltalib::driver {
namespace {

Driver* make_postscript() { return &postscript(); }
Driver* make_eps() { return &encapsulated_postscript(); }
// SVG pages are written by a driver of their own, with or without cairo.
Driver* make_svg() { return &svg_driver(); }
#ifdef PELTALIB_WITH_CAIRO
Driver* make_pdf() { return &cairo_driver(Format::pdf); }
Driver* make_png() { return &cairo_driver(Format::png); }
#else
Driver* make_pdf() { return nullptr; }
Driver* make_png() { return nullptr; }
#endif

// PostScript first: it is what a name of no other format gets.
constexpr std::array<FormatEntry, 5> kTable = {{
    {Format::postscript, "ps", "PostScript", ".ps",
     "PostScript, every page of the document in one file", make_postscript},
    {Format::eps, "eps", "EPS", ".eps",
     "Encapsulated PostScript of one page, its bounding box the extent inked", make_eps},
    {Format::pdf, "pdf", "PDF", ".pdf", "PDF, every page in one file, fonts embedded", make_pdf},
    {Format::svg, "svg", "SVG", ".svg", "SVG, one file per page", make_svg},
    {Format::png, "png", "PNG", ".png", "PNG, one file per page", make_png},
}};

bool ends_with_extension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  const std::string_view end = name.substr(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != ext[i]) return false;
  return true;
}

}  // namespace

std::span<const FormatEntry> format_table() { return kTable; }

const FormatEntry& format_entry(Format format) {
  for (const FormatEntry& e : kTable)
    if (e.format == format) return e;
  return kTable[0];
}

Format format_for(std::string_view name) {
  const std::string_view n = common::trimmed(name);
  for (const FormatEntry& e : kTable)
    if (e.format != Format::postscript && ends_with_extension(n, e.extension)) return e.format;
  return Format::postscript;
}

std::optional<Format> format_of_extension(std::string_view name) {
  const std::string_view n = common::trimmed(name);
  for (const FormatEntry& e : kTable)
    if (ends_with_extension(n, e.extension)) return e.format;
  return std::nullopt;
}

std::string_view format_name(Format format) { return format_entry(format).report_name; }

}  // namespace peltalib::driver

namespace peltalib {

std::vector<OutputFormat> output_formats() {
  std::vector<OutputFormat> list;
  list.reserve(driver::kTable.size());
  for (const driver::FormatEntry& e : driver::kTable)
    list.push_back({e.name, e.extension, e.description, e.make() != nullptr});
  return list;
}

}  // namespace peltalib
