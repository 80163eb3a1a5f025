// Opening, paging and closing of the PostScript document, with the run
// report each of them writes to standard output. dopegra_ sets every default
// of the graphics state; the driver routines write the file itself.
#include <string>

#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/units.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// Opens a document, starts its pages and closes it. dopegra_ resets the shared counters, sets the
// defaults, hands the file to sdr_dopegra and starts page 1 through dpagnew_. Each later dpagnew_
// reports the page just ended, adds its counts to the totals and clears them; dclogra_ does the
// reporting and adding for the last page, then prints duration and totals. The opening time and
// file name kept by dopegra_ are read back at close, so it must run first.
std::string time_now() {
  std::string t(8, ' ');
  gditime_(t);
  return t;
}

// The leading blank makes line_of('=', 79) 80 columns wide. n must not be negative: the cast would
// turn it into a huge length.
std::string line_of(char c, int n) { return " " + std::string(static_cast<std::size_t>(n), c); }

// As wide as " PELTALIB ", so the slash of a continuation line falls under the slash of the line
// that names the library.
const std::string kTen(10, ' ');

// Reads the counters of the current page, so it has to run before dpagnew_ clears them. With 3
// moves up and 5 down it prints 8, 3 and 5.
void report_page_counts() {
  common::print_line(kTen + "/ nb vectors    :" + common::format_i(numvec.nbppo + numvec.nbpmo, 8) +
                     common::format_i(numvec.nbppo, 8) + " up," +
                     common::format_i(numvec.nbpmo, 8) + " down");
  common::print_line(kTen + "/ XY min-max    :" + "   " + common::format_f(boupag.xminb, 8, 2) +
                     common::format_f(boupag.xmaxb, 8, 2) + "    " +
                     common::format_f(boupag.yminb, 8, 2) + common::format_f(boupag.ymaxb, 8, 2));
}

}  // namespace

void drecver_() { recver.duplex = 1; }

void gboubox_(float& x1ups, float& x2ups, float& y1ups, float& y2ups, float& upstocm) {
  x1ups = sdrbbo.xmip;
  x2ups = sdrbbo.xmap;
  y1ups = sdrbbo.ymip;
  y2ups = sdrbbo.ymap;
  // 2.54 / 72, centimetres per point: 72 points give 2.54 cm.
  upstocm = 0.035277778f;
}

void dopegra_(std::int32_t ifc, std::string_view psfile) {
  // A name of more than 255 characters stops the run here through uperror_, before sdr_dopegra is
  // reached.
  cchalen_(psfile, statim.nc);
  npsfil.psfil = psfile;

  // Kept in statim because dclogra_ subtracts this time from the closing time to get the duration.
  sys_gdattim(statim.mm1, statim.jj1, statim.ian1, statim.ih1, statim.im1, statim.is1);
  std::string usdate(18, ' ');
  gusdate_(usdate);
  std::string opened(29, ' ');
  gusdati_(opened);
  statim1.datim1 = opened;
  const std::string time = time_now();

  float version = 0;
  gvernum_(version);
  common::print_line(line_of('=', 79));
  common::print_line(" PELTALIB / time " + time + " : Running PELTALIB V " +
                     common::format_f(version, 4, 1) + " " + usdate);
  const std::string kind(driver::format_name(driver::format_for(psfile)));
  common::print_line(std::string(25, ' ') + " : Opening " + kind + " file " +
                     std::string(psfile.substr(0, static_cast<std::size_t>(statim.nc))) +
                     " (unit " + common::format_i(ifc, 2) + ")");
  common::print_line(line_of('-', 79));

  // With the page number at 0, the dpagnew_ call at the end makes it 1 and skips the end-of-page
  // report. Replacing both blocks whole also drops the totals of an earlier document.
  pagnum.npage = 0;
  numvec = numvec_block{};
  boupag = boupag_block{};

  dpagori_(0.8f, 0.8f);
  // The origin is taken off both sides of the sheet: 21.0 - 1.6 = 19.4 cm by 29.7 - 1.6 = 28.1 cm.
  dpagsiz_(21.0f - 2.0f * 0.8f, 29.7f - 2.0f * 0.8f);
  papers.paptyp = "A4";

  fonnum.nufon = 40;
  fonnum.bodfon = 0.3f;

  dfigdef_();
  dfigsiz_(14.0f, 7.0f);
  dfigori_(3.0f, 18.0f);

  dcolmap_("classic022");

  sdr_dopegra(ifc, psfile);
  // A run stopped while the document is open still ends it validly.
  common::set_unit_finisher(ifc, [ifc] {
    // The unit is compared when the finisher runs, so it leaves alone a document that is by then
    // open on another unit.
    if (sdrcom.ifc == ifc) sdr_dclogra();
  });

  // Index 10 is row 11 of the paper table, A4. It is read after sdr_dopegra because papall is
  // filled at open. 595 points give 20.99 cm and 842 give 29.70 cm.
  papers.papsizx = static_cast<float>(papall.papcarx[10]) * 2.54f / 72.0f;
  papers.papsizy = static_cast<float>(papall.papcary[10]) * 2.54f / 72.0f;

  dheafon_("Times-I", 0.3f);
  dheapos_(1, 0.54f);
  dfoofon_("Times-I", 0.3f);
  dfontyp_("Arial");

  dpagnew_();

  sdr_wfilcom("end   dopegra");
  driver::active().comment_line("% -----------------------------------------------");
}

void dpagnew_() {
  sdr_wfilcom("begin dpagnew_");
  std::int32_t nupa = 0;
  sdr_dpagnew(nupa);
  sdr_dfonnab(fonnum.nufon, 1.0f, fonnum.bodfon);
  const std::string time = time_now();
  pagnum.npage += 1;
  // Only from the second call on is there a page to end, and its number is npage - 1.
  if (pagnum.npage > 1) {
    sdr_updbbox();
    common::print_line(" PELTALIB / End of page " + common::format_i(pagnum.npage - 1, 4) + " at " +
                       time);
    report_page_counts();
    common::print_line("");
    // Add before clearing, or the page is lost from the totals: pages with 10 and 4 moves up leave
    // 10 here, and dclogra_ brings it to 14.
    numvec.nbtpo += numvec.nbppo;
    numvec.nbtmo += numvec.nbpmo;
    numvec.nbppo = 0;
    numvec.nbpmo = 0;
    // Inverted extents, so that the first accepted pen position replaces them through fmin and
    // fmax.
    boupag.xminb = boupag.yminb = 1.0e36f;
    boupag.xmaxb = boupag.ymaxb = -1.0e36f;
  }
  common::print_line(" PELTALIB / Begin  page  " + common::format_i(pagnum.npage, 4) + " at " +
                     time);
  sdr_wfilcom("end   dpagnew_");
}

void dclogra_() {
  sdr_updbbox();
  sdr_dclogra();

  std::int32_t mon = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  sys_gdattim(mon, day, year, hour, minute, second);
  std::string closed(29, ' ');
  gusdati_(closed);
  const std::string time = time_now();

  common::print_line(" PELTALIB / time " + time + " : End of page " +
                     common::format_i(pagnum.npage, 5));
  report_page_counts();
  // No dpagnew_ follows the last page, so its counts join the totals here.
  numvec.nbtpo += numvec.nbppo;
  numvec.nbtmo += numvec.nbpmo;
  common::print_line(line_of('-', 79));
  common::print_line(" PELTALIB / Starting plot : " + std::string(statim1.datim1.trimmed()) +
                     " U.T.");
  common::print_line(kTen + "/ Ending   plot : " + std::string(common::trimmed(closed)) + " U.T.");

  std::int32_t soy_open = 0, soy_close = 0;
  cdatsoy_(statim.mm1, statim.jj1, statim.ian1, statim.ih1, statim.im1, statim.is1, soy_open);
  cdatsoy_(mon, day, year, hour, minute, second, soy_close);
  const std::int32_t d = soy_close - soy_open;
  std::int32_t dm = 0, dd = 0, dy = 0, dh = 0, dmin = 0, ds = 0;
  csoydat_(d, dm, dd, dy, dh, dmin, ds);
  const std::string hms = common::format_i(dh, 2) + "h " + common::format_i(dmin, 2) + " m " +
                          common::format_i(ds, 2) + " s";
  // 86400 seconds are one day; a shorter run prints no day or year fields.
  if (d < 86400) {
    common::print_line(kTen + "/ Duration      :" + std::string(21, ' ') + hms);
  } else {
    common::print_line(kTen + "/ Duration      :" + common::format_i(dd, 3) + " j " +
                       common::format_i(dy, 1) + " an" + std::string(5, ' ') + hms);
  }
  common::print_line(kTen + "/ nb pages      :" + common::format_i(pagnum.npage, 8));
  common::print_line(kTen + "/ nb vectors    :" + common::format_i(numvec.nbtpo + numvec.nbtmo, 8) +
                     common::format_i(numvec.nbtpo, 8) + " up," +
                     common::format_i(numvec.nbtmo, 8) + " down");
  const std::string kind(driver::format_name(driver::format_for(npsfil.psfil.view())));
  common::print_line(" PELTALIB / time " + time + " : Close " + kind + " file " +
                     std::string(npsfil.psfil.trimmed()));
  common::print_line(std::string(28, ' ') + "---> Ready to print");
  common::print_line(line_of('=', 79));
}

}  // namespace peltalib
