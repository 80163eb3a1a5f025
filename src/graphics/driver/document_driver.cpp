// The driver side of the document: header, prolog with the re-encoded fonts,
// setup, page boundaries, trailer and bounding boxes. These are the only
// routines that write document structure; what they write is fixed text.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/document/paper_and_font_tables.hpp"
#include "graphics/driver/postscript_driver.hpp"
#include "graphics/driver/ps_output.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

using driver::put_line;

// Writes the fixed structure of a PostScript document and keeps the bounding boxes in points.
// begin_document_state resets the shared state before a document of any format is opened;
// PostScriptDriver::open_document then writes header, prolog and setup, begin_page finishes the
// page before it starts the next, and close_document finishes the last page and writes the
// trailer. The boxes come from shared extents that sdr_updbbox converts from centimetres, so it
// has to run before a page is finished.
const std::string kDashes57 = "% " + std::string(57, '-');
const std::string kDashes47 = "% " + std::string(47, '-');

// The integer a bounding-box field receives, kept within 7 characters
// whatever the extents hold, so that the 8-character field always starts
// with the blank that separates it from the one before.
std::int64_t box_integer(float v, bool upper) {
  // The comparisons are negated so that a NaN fails the first one and becomes -999999. The upper
  // limit leaves room for the 1 added below: 9999998 + 1 still has 7 digits.
  float c = v;
  if (!(c > -999999.0f)) c = -999999.0f;
  if (!(c < 9999998.0f)) c = 9999998.0f;
  // The cast drops the fraction and an upper bound then moves one further, so 120.4 and 120.0 both
  // give 121.
  return static_cast<std::int64_t>(c) + (upper ? 1 : 0);
}

std::string box_line(std::string_view label, float xlo, float ylo, float xhi, float yhi) {
  std::string s(label);
  // Extents still at their starting values, 1.0e9 for the minimum and 0 for the maximum, are
  // caught here, and so is a NaN, which fails either comparison.
  if (!(xlo <= xhi) || !(ylo <= yhi)) {
    // Nothing was drawn: an empty box.
    for (int i = 0; i < 4; ++i) s += common::format_i(0, 8);
    return s;
  }
  // Corners 10.7, 20.2 and 100.5, 200.9 are written as 10, 20, 101, 201, each right-aligned in 8
  // characters.
  s += common::format_i(box_integer(xlo, false), 8);
  s += common::format_i(box_integer(ylo, false), 8);
  s += common::format_i(box_integer(xhi, true), 8);
  s += common::format_i(box_integer(yhi, true), 8);
  return s;
}

// Box of the page being finished: empty when nothing widened its extents.
std::string page_box_line() {
  // The test reads the page's extents in centimetres, while the box is printed from those in
  // points. The arguments 1, 1, 0, 0 are an inverted box, which box_line writes as four zeros.
  if (boupag.xminb > boupag.xmaxb || boupag.yminb > boupag.ymaxb)
    return box_line("%%PageBoundingBox: ", 1, 1, 0, 0);
  return box_line("%%PageBoundingBox: ", sdrbbo.xmip, sdrbbo.ymip, sdrbbo.xmap, sdrbbo.ymap);
}

// Prints 27 lines of 5 names, 135 in all, which the PostScript interpreter leaves on its operand
// stack. The astore written after them takes the last 128 for codes 128..255, so the order of the
// list decides which byte shows which glyph.
void write_glyph_list() {
  for (std::size_t line = 0; line < 27; ++line) {
    std::string s;
    for (std::size_t k = 0; k < 5; ++k) {
      std::string name = "/" + std::string(kExtendedGlyphs[line * 5 + k]);
      // Pads to a column of 16 and would also cut a longer entry, so a name may have at most 15
      // characters after its slash.
      name.resize(16, ' ');
      s += name;
    }
    put_line(s);
  }
}

void write_lines(std::initializer_list<std::string_view> lines) {
  for (auto l : lines) put_line(l);
}

}  // namespace

// One centimetre is 72 / 2.54 points, so 21 cm become about 595.28.
void sdr_tcmiups(float pox, float poy, float& opsx, float& opsy) {
  opsx = 28.346457f * pox;
  opsy = 28.346457f * poy;
}

// Replaces the page's box with the current extents in points, then widens the document's box to
// include it. fmin and fmax pass over a NaN operand, so such an extent does not spoil the
// document's box.
void sdr_updbbox() {
  sdrbbo.xmip = 28.346457f * boupag.xminb;
  sdrbbo.xmap = 28.346457f * boupag.xmaxb;
  sdrbbo.ymip = 28.346457f * boupag.yminb;
  sdrbbo.ymap = 28.346457f * boupag.ymaxb;
  sdrbbo.xmimip = std::fmin(sdrbbo.xmimip, sdrbbo.xmip);
  sdrbbo.xmamap = std::fmax(sdrbbo.xmamap, sdrbbo.xmap);
  sdrbbo.ymimip = std::fmin(sdrbbo.ymimip, sdrbbo.ymip);
  sdrbbo.ymamap = std::fmax(sdrbbo.ymamap, sdrbbo.ymap);
}

}  // namespace peltalib

namespace peltalib::driver {

void begin_document_state(std::int32_t unit) {
  fontes.nbfont = 43;
  for (std::size_t i = 0; i < kPaperLines.size(); ++i) {
    // The paper lines have fixed columns: the name in the first 9 characters, then two numbers of
    // up to 5 characters at offsets 10 and 16. open_document prints the same lines in the header,
    // so a change of layout affects both.
    const std::string_view line = kPaperLines[i];
    papall.papcara[i] = line.substr(0, 9);
    papall.papcarx[i] = std::stoi(std::string(line.substr(10, 5)));
    papall.papcary[i] = std::stoi(std::string(line.substr(16, 5)));
  }
  // Minima start high and maxima at 0, so the first extents replace the minima, and a box left
  // untouched is inverted and prints as empty.
  sdrbbo.xmip = sdrbbo.ymip = sdrbbo.xmimip = sdrbbo.ymimip = 1.0e9f;
  sdrbbo.xmap = sdrbbo.ymap = sdrbbo.xmamap = sdrbbo.ymamap = 0.0f;
  sdrcom.ifc = unit;
  // Front::new_page adds 1 before it calls begin_page, so the first page is number 1.
  sdrcom.numpag = 0;
}

// One driver per thread, alive as long as the thread; its address can therefore be kept by the
// front between documents.
Driver& postscript() {
  thread_local PostScriptDriver driver;
  return driver;
}

void PostScriptDriver::routine_comment(std::string_view com) {
  // A comment starting with "begin" gets a blank line before it. Taking the first five characters
  // is also valid for a shorter or empty text.
  if (com.substr(0, 5) == "begin") put_line("");
  put_line(std::string("%PELTALIB: ") + std::string(com));
}

void PostScriptDriver::open_document(std::int32_t ifcps, std::string_view psfile) {
  std::string name(common::trimmed(psfile));
  // The length is tested first so that size() - 3 cannot wrap. The comparison minds case: "plot"
  // becomes "plot.ps", and "plot.PS" becomes "plot.PS.ps". Encapsulated documents keep their name
  // as given.
  if (!encapsulated_ && (name.size() < 3 || name.compare(name.size() - 3, 3, ".ps") != 0)) {
    upwarni_("name of graphical file must be a .ps file, suffix .ps added");
    name += ".ps";
  }
  // The driver outlives its documents, so path state left by an earlier one is cleared here.
  current_point_ = false;
  saved_points_.clear();
  // The sink has to be open before the first put_line below; the name it gets already has its
  // suffix.
  open_sink(ifcps, name);

  std::string created(29, ' ');
  gusdati_(created);
  float version = 0;
  gvernum_(version);
  const std::string v4 = common::format_f(version, 4, 1);

  put_line("%!PS-Adobe-3.0");
  put_line("%%Creator: PELTALIB V" + v4 + " PostScript figure library");
  put_line("%%CreationDate: " + created);
  put_line("%%Title: " + name);
  // The box and the page count are known only at the end, so the header defers both to the trailer
  // that close_document writes.
  put_line("%%BoundingBox: (atend)");
  put_line("%%DocumentMedia: " + std::string(kPaperLines[0]) + " 0 () ()");
  for (std::size_t i = 1; i < kPaperLines.size(); ++i)
    put_line("%%+              " + std::string(kPaperLines[i]) + " 0 () ()");
  write_lines({"%%PageOrder: Ascend", "%%Pages: (atend)", "%%LanguageLevel: 2", "%%EndComments", "",
               "%%BeginDefaults", "%%PageOrientation: Portrait", "%%PageMedia: A4", "%%EndDefaults",
               "", "%%Peltalib postscript file is always in Portrait format",
               "%%Lansdscape  is monitored by Peltalib software"});
  put_line(kDashes57);
  put_line("% PostScript file created by PELTALIB V" + v4 + " software");
  write_lines({"% PELTALIB: a library of scientific figures written in PostScript,",
               "%           pages and figures in centimetres, axes, fonts, colour maps,",
               "%           images, symbols and shapes.", "% Version history:",
               "%   V10.0  C++ edition: one buffered output layer, bounding boxes",
               "%          checked for pages left empty."});
  put_line(kDashes57);
  write_lines({" ", "%%BeginProlog", " "});
  if (recver.duplex == 1)
    write_lines({"% Impression recto-verso", "<< /Duplex true >> setpagedevice", " "});
  write_lines({"%%BeginResource: new fonts for extra ascii characters (128-255)",
               "%                allowing accented characters.",
               "%                serial Quillon_sdfont",
               "%                codes 128-255 follow ISO 8859-1 from code 164 on", " ",
               "%NewCodes ", "/NewCodes 256 array def ", "NewCodes 0 ", "StandardEncoding ",
               "0 128 getinterval ", "putinterval ", " "});
  // The names must come between the code that creates NewCodes and the astore that follows, which
  // collects them from the stack.
  write_glyph_list();
  // CopyDictionary copies a font without its FID entry, which definefont supplies anew. Recode
  // acts only on a name with the Quillon_ prefix: (Quillon_Helvetica) finds Helvetica, gives the
  // copy the NewCodes encoding and defines it under the full name. A name without the prefix is
  // just popped and keeps its built-in encoding.
  write_lines({" ",
               "NewCodes 128 128 getinterval astore pop ",
               " ",
               "%CopyDictionary ",
               "/CopyDictionary { ",
               "   dup maxlength dict ",
               "   /NF exch def ",
               "   {1 index /FID ne ",
               "       {NF 3 1 roll put} ",
               "       {pop pop} ",
               "    ifelse ",
               "    } forall ",
               "    NF ",
               "} def ",
               " ",
               "%recode a font with new encoding vector ",
               "/Recode { ",
               "    dup cvn /NewName exch def ",
               "    (Quillon_) anchorsearch ",
               "        {pop ",
               "        findfont CopyDictionary ",
               "        dup /Encoding NewCodes put ",
               "        NewName exch definefont ",
               "    } if ",
               "    pop ",
               "} def ",
               " ",
               "%RecodeFont - create newly recoded font ",
               "/RecodeFont { ",
               "    dup FontDirectory exch known ",
               "        {pop} ",
               "        {Recode} ",
               "    ifelse ",
               "} def ",
               " ",
               "%NewFont ready to use "});
  for (const auto& f : kFonts) put_line("  (" + std::string(f.postscript_name) + ") RecodeFont");
  write_lines(
      {" ", "%%EndResource - 11 new ascii extended font ready to use ", " ", "%%EndProlog"});
  put_line(kDashes47);
  // MTRS uses its operands from the top of the stack down: point, angle, string, then a second
  // angle that must undo the first rotation. STP rounds in device space and adds a quarter, so a
  // device coordinate of 100.6 becomes 101.25 before it is turned back into user space.
  write_lines({" ",
               "%%BeginSetup",
               " ",
               "% PSCM: conv. cm. en unite PS ",
               " /PSCM {gsave 28.3465 28.3465 scale grestore} def",
               " ",
               "% MTS: moveto and show ",
               "% optimisation pour ecriture de texte, nov. 1998",
               " /MTS {moveto show} bind def",
               " ",
               "% MTRS: moveto rotate and show ",
               "% ecriture de texte incline, nov. 1998",
               " /MTRS {moveto rotate show rotate} bind def",
               " ",
               "% STP=SnapToPixel fit vers le pixel le + proche ",
               " /STP {",
               "       transform",
               "       round .25 add",
               "       exch",
               "       round .25 add",
               "       exch",
               "       itransform",
               "     } bind def",
               " ",
               "%%EndSetup"});
  put_line(kDashes47);
}

void PostScriptDriver::comment_line(std::string_view line) { put_line(line); }

// Front::close_document asks this first and does nothing when no document is open.
bool PostScriptDriver::is_open() const { return document() != nullptr; }

void PostScriptDriver::begin_page(std::int32_t number) {
  // From the second page on, the page before is finished first. Its box must be written now,
  // because Front::new_page resets the page extents as soon as this returns.
  if (number > 1) {
    put_line(page_box_line());
    write_lines({"restore", "showpage", "%%PageTrailer", ""});
  }
  put_line("");
  put_line("%%Page: " + common::format_i(number, 4) + " " + common::format_i(number, 4));
  // The save is matched by the restore of the next begin_page or of close_document, so widths,
  // colours and fonts set on one page do not carry over to the next.
  write_lines({"%%PageBoundingBox: (atend)", "save", "", "0 setlinejoin", "0 setlinecap"});
  current_point_ = false;  // showpage, or the page's save before any drawing
  saved_points_.clear();
}

void PostScriptDriver::close_document() {
  // This restore answers the save of the last begin_page, so a page must have been begun.
  write_lines({"", "% PELTALIB / sps_dclogra : system_postscript_close_graphical_file", "restore",
               "showpage", "%%PageTrailer"});
  put_line(page_box_line());
  write_lines({"", "%%Trailer"});
  // The document's box covers what sdr_updbbox gathered over the pages, unlike the page box above,
  // which covers the last page only.
  put_line(box_line("%%BoundingBox: ", sdrbbo.xmimip, sdrbbo.ymimip, sdrbbo.xmamap, sdrbbo.ymamap));
  put_line("%%Pages: " + common::format_i(sdrcom.numpag, 8));
  put_line("%%EOF");
  // Comes last, since the trailer lines above still go through the sink.
  close_sink();
}

}  // namespace peltalib::driver
