// Every state block of the graphics library, members in their declared
// order, one instance per thread, and the library's Context that groups
// them. Nothing here is reset at program start beyond zeros and blanks;
// dopegra_ sets the values a document starts with, and the members marked
// "not reset" carry over from one document to the next.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "common/context_scope.hpp"
#include "common/fixed_text.hpp"

namespace peltalib {

using common::FixedText;

// --- Driver blocks (written only by the driver layer) ---

struct sdrcom_block {
  std::int32_t ifc = 0;     // unit number of the graphical file
  std::int32_t lc = 0;      // 1 = a lineto was written outside a fill zone and no stroke followed
  std::int32_t numpag = 0;  // pages begun in the graphical file
  std::int32_t is = 0;  // fill zone: 0 none, 1 opened without vertex, n>=2: n-1 pen-up moves made
};
inline thread_local sdrcom_block sdrcom;

struct sdrbbo_block {
  float xmip = 0, xmap = 0, ymip = 0, ymap = 0;          // current page extents, points
  float xmimip = 0, xmamap = 0, ymimip = 0, ymamap = 0;  // whole-document extents, points
};
inline thread_local sdrbbo_block sdrbbo;

struct recver_block {
  std::int32_t duplex = 0;  // 1: documents opened from now on ask for two-sided printing
};
inline thread_local recver_block recver;

// --- Document and page blocks ---

struct npsfil_block {
  FixedText<255> psfil;  // name of the graphical file as given to dopegra_
};
inline thread_local npsfil_block npsfil;

struct pagnum_block {
  std::int32_t npage = 0;  // pages begun in the document
};
inline thread_local pagnum_block pagnum;

struct numvec_block {
  std::int32_t nbppo = 0;  // pen-up moves and text strings on the current page
  std::int32_t nbpmo = 0;  // pen-down moves on the current page
  std::int32_t nbtpo = 0;  // nbppo summed over finished pages
  std::int32_t nbtmo = 0;  // nbpmo summed over finished pages
};
inline thread_local numvec_block numvec;

struct boupag_block {
  float xminb = 0, xmaxb = 0, yminb = 0, ymaxb = 0;  // drawn extents of the page, sheet cm
};
inline thread_local boupag_block boupag;

struct pagsiz_block {
  float tpx = 0, tpy = 0;  // drawable page size, cm, in the page's own orientation
};
inline thread_local pagsiz_block pagsiz;

struct pagori_block {
  float popagx = 0, popagy = 0;  // page origin inside the sheet's lower-left corner, cm
};
inline thread_local pagori_block pagori;

struct pagsca_block {
  float zomx = 0, zomy = 0;  // page scale factors, stored only (not reset)
};
inline thread_local pagsca_block pagsca;

struct pagfor_block {
  std::int32_t iorpag = 0;  // 0 portrait, 1 landscape (not reset)
};
inline thread_local pagfor_block pagfor;

struct pagres_block {
  std::int32_t idpi = 150;  // dots per inch of PNG pages, set by dpagres_ (not reset)
};
inline thread_local pagres_block pagres;

struct papers_block {
  FixedText<9> paptyp;   // name of the current paper type
  FixedText<3> padding;  // filler, never used
  float papsizx = 0;     // sheet width, cm
  float papsizy = 0;     // sheet height, cm
};
inline thread_local papers_block papers;

struct papall_block {
  std::array<FixedText<9>, 36> papcara;    // paper type names (slots 1..34 used)
  std::array<std::int32_t, 34> papcarx{};  // sheet widths, points
  std::array<std::int32_t, 34> papcary{};  // sheet heights, points
  std::int32_t npap = 34;                  // number of paper types
};
inline thread_local papall_block papall;

struct penpos_block {
  float pepox = 0, pepoy = 0;  // last pen position, sheet cm; (0, 0) after a text (not reset)
};
inline thread_local penpos_block penpos;

struct statim_block {
  std::int32_t jj1 = 0, mm1 = 0, ian1 = 0;  // day, month, year of the opening (UTC)
  std::int32_t ih1 = 0, im1 = 0, is1 = 0;   // hour, minute, second of the opening
  std::int32_t ims1 = 0;                    // milliseconds of the opening, never written
  std::int32_t nc = 0;                      // meaningful length of the file name
};
inline thread_local statim_block statim;

struct statim1_block {
  FixedText<29> datim1;  // opening date and time in the layout of gusdati_
};
inline thread_local statim1_block statim1;

// --- Line, font and colour blocks ---

struct linwid_block {
  std::int32_t iwid = 0;  // last width given to dlinwid_, units of 0.24 point (not reset)
  float rwid = 0;         // last width given to dlinwidr, same unit (not reset)
};
inline thread_local linwid_block linwid;

struct lincol_block {
  float rc = 0, gc = 0, bc = 0;     // current colour as red, green, blue (not reset)
  float hue = 0, sat = 0, bri = 0;  // the same as hue, saturation, brightness (not reset)
  std::int32_t icol = 0;  // last named colour: 1 r 2 g 3 b 4 c 5 m 6 y 7 p 8 w, 0 black/none
};
inline thread_local lincol_block lincol;

struct fonnum_block {
  std::int32_t nufon = 0;  // current font number, 1..43
  float bodfon = 0;        // font body re-issued at the start of every page
};
inline thread_local fonnum_block fonnum;

struct fontes_block {
  std::array<FixedText<36>, 43> fontps;  // PostScript names of the fonts
  std::int32_t nbfont = 0;               // number of fonts (0 until a document is opened)
  std::array<FixedText<36>, 43> alias;   // short names callers choose fonts by
  fontes_block();                        // the font table is initialised data
};
inline thread_local fontes_block fontes;

struct heafon_block {
  std::int32_t ifonh = 0;  // font number of the page header
  float hfonh = 0;         // character height of the page header, cm
};
inline thread_local heafon_block heafon;

struct heapos_block {
  std::int32_t ipohea = 0;  // header alignment: -1 left, 0 centred, 1 right
  float dishea = 0;         // header drawn at y = tpy - dishea, cm
};
inline thread_local heapos_block heapos;

struct foofon_block {
  std::int32_t ifonf = 0;  // font number of the page footer
  float hfonf = 0;         // character height of the page footer, cm
};
inline thread_local foofon_block foofon;

struct colmap_block {
  std::array<float, 256> hueu{};  // levels of the current colour map: hue
  std::array<float, 256> satu{};  // saturation
  std::array<float, 256> briu{};  // brightness
  std::int32_t nbcolu = 0;        // number of levels in use
};
inline thread_local colmap_block colmap;

struct colmac_block {
  FixedText<10> comapu;  // name of the current colour map
};
inline thread_local colmac_block colmac;

struct allmapc_block {
  std::array<FixedText<10>, 25> comaps;  // names of the built-in colour maps
};
inline thread_local allmapc_block allmapc;

struct allmapn_block {
  std::int32_t nbcmap = 0;  // number of built-in colour maps
};
inline thread_local allmapn_block allmapn;

// --- Figure and axis blocks ---

struct figsiz_block {
  float rx = 0, ry = 0;  // size of the figure frame, cm
};
inline thread_local figsiz_block figsiz;

struct figori_block {
  float xz = 0, yz = 0;  // lower-left corner of the frame, page cm
};
inline thread_local figori_block figori;

struct figlim_block {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // user-unit limits: left, right, bottom, top (not reset)
};
inline thread_local figlim_block figlim;

struct figsca_block {
  float ex = 0, ey = 0;  // user units (decades on a log axis) per cm (not reset)
};
inline thread_local figsca_block figsca;

struct figout_block {
  std::int32_t ifigout = 0;  // 1: drawing may leave the frame; 0: clipped (not reset)
};
inline thread_local figout_block figout;

struct figrev_block {
  std::int32_t irevax = 0, irevay = 0;  // 1 = axis reversed (not reset)
  float sensx = 0, sensy = 0;           // +1 normal, -1 reversed (not reset)
};
inline thread_local figrev_block figrev;

struct grasty_block {
  std::int32_t logstx = 0, logsty = 0;  // graduation style: 0 linear, 1 logarithmic (not reset)
};
inline thread_local grasty_block grasty;

struct biggra_block {
  float diafig = 0;  // diagonal of the figure frame, cm
  float unifig = 0;  // zofiat * diafig: unit of the default decoration sizes, cm
  float zofiat = 0;  // zoom factor of the default sizes
};
inline thread_local biggra_block biggra;

struct grasiz_block {
  float tgrax = 0, tgray = 0;           // height of the graduation values, cm
  float dgxax = 0, dgyay = 0;           // distance of the values from the axis, cm (set when drawn)
  std::int32_t ncgrax = 0, ncgray = 0;  // characters per value (set when drawn)
};
inline thread_local grasiz_block grasiz;

struct grapos_block {
  std::int32_t ipgrax = 0;  // x values: 0 below ("b"), 1 above ("t")
  std::int32_t ipgray = 0;  // y values: 0 left ("l"), 1 right ("r")
};
inline thread_local grapos_block grapos;

struct stipos_block {
  // tick marks on the bottom, top, left, right sides: 1 inside, -1 outside, 0 none
  std::int32_t ipmabx = 0, ipmahx = 0, ipmagy = 0, ipmady = 0;
};
inline thread_local stipos_block stipos;

struct stisiz_block {
  float tgm = 0, tpm = 0;  // length of the big and small tick marks, cm
};
inline thread_local stisiz_block stisiz;

struct n_marques_block {
  std::int32_t n_tick_min = 0, n_tick_max = 0;  // bounds on big graduation intervals (not reset)
};
inline thread_local n_marques_block n_marques;

struct labsiz_block {
  float tlax = 0, tlay = 0;    // height of the x and y axis labels, cm
  float dlxax = 0, dlyay = 0;  // distance of the labels from the axes, cm
};
inline thread_local labsiz_block labsiz;

struct labpos_block {
  std::int32_t iplabx = 0;  // x label: -1 left, 0 centred, 1 right
  std::int32_t iplaby = 0;  // y label: -1 bottom, 0 centred, 1 top
};
inline thread_local labpos_block labpos;

struct labsen_block {
  std::int32_t islaby = 0;  // y label direction: 0 vertical, 1 horizontal
};
inline thread_local labsen_block labsen;

struct titsiz_block {
  float ttit = 0;  // height of the figure title, cm
  float dtax = 0;  // distance of the title from the frame, cm (set when drawn)
};
inline thread_local titsiz_block titsiz;

struct titpos_block {
  std::int32_t ipotit = 0;  // 1 title above the frame, 0 below
};
inline thread_local titpos_block titpos;

// --- Image block (BMP reading) ---

struct ima_bmp_block {
  std::int32_t noff = 0;    // byte offset of the pixel data in the BMP file
  std::int32_t numoct = 0;  // number of the last byte read or written
  std::int32_t nbbits = 0;  // bits per pixel
};
inline thread_local ima_bmp_block ima_bmp;

// --- The library's own run state ---

struct random_state_block {
  std::int32_t idum = -2;                  // seed of crandom_; -2 before the first call
  std::int32_t iff = 0;                    // 0 until the shuffle table is filled
  std::int32_t ix1 = 0, ix2 = 0, ix3 = 0;  // states of the three congruential generators
  std::array<float, 97> r{};               // shuffle table
};
inline thread_local random_state_block random_state;

struct fatal_path_block {
  bool in_fatal_error = false;  // uperror_ is closing the document: a failure then stops at once
};
inline thread_local fatal_path_block fatal_path;

// --- The context ---

// A complete set of the library's state: a document, its figure and its
// settings. Each thread starts on its own state; a ScopedContext makes a
// Context the current one for a scope (common/context_scope.hpp), so that a
// thread can keep several documents' settings apart. The driver, its font
// cache and the open document belong to the thread: a document is opened and
// closed within one context.
struct Context {
  static constexpr const char* kName = "peltalib::ScopedContext";

  sdrcom_block sdrcom;
  sdrbbo_block sdrbbo;
  recver_block recver;
  npsfil_block npsfil;
  pagnum_block pagnum;
  numvec_block numvec;
  boupag_block boupag;
  pagsiz_block pagsiz;
  pagori_block pagori;
  pagsca_block pagsca;
  pagfor_block pagfor;
  pagres_block pagres;
  papers_block papers;
  papall_block papall;
  penpos_block penpos;
  statim_block statim;
  statim1_block statim1;
  linwid_block linwid;
  lincol_block lincol;
  fonnum_block fonnum;
  fontes_block fontes;
  heafon_block heafon;
  heapos_block heapos;
  foofon_block foofon;
  colmap_block colmap;
  colmac_block colmac;
  allmapc_block allmapc;
  allmapn_block allmapn;
  figsiz_block figsiz;
  figori_block figori;
  figlim_block figlim;
  figsca_block figsca;
  figout_block figout;
  figrev_block figrev;
  grasty_block grasty;
  biggra_block biggra;
  grasiz_block grasiz;
  grapos_block grapos;
  stipos_block stipos;
  stisiz_block stisiz;
  n_marques_block n_marques;
  labsiz_block labsiz;
  labpos_block labpos;
  labsen_block labsen;
  titsiz_block titsiz;
  titpos_block titpos;
  ima_bmp_block ima_bmp;
  random_state_block random_state;
  fatal_path_block fatal_path;

  std::atomic<bool> in_use{false};  // current on a thread

  // Exchanges every block with the calling thread's instance.
  void exchange_with_thread() {
    using std::swap;
    swap(sdrcom, peltalib::sdrcom);
    swap(sdrbbo, peltalib::sdrbbo);
    swap(recver, peltalib::recver);
    swap(npsfil, peltalib::npsfil);
    swap(pagnum, peltalib::pagnum);
    swap(numvec, peltalib::numvec);
    swap(boupag, peltalib::boupag);
    swap(pagsiz, peltalib::pagsiz);
    swap(pagori, peltalib::pagori);
    swap(pagsca, peltalib::pagsca);
    swap(pagfor, peltalib::pagfor);
    swap(pagres, peltalib::pagres);
    swap(papers, peltalib::papers);
    swap(papall, peltalib::papall);
    swap(penpos, peltalib::penpos);
    swap(statim, peltalib::statim);
    swap(statim1, peltalib::statim1);
    swap(linwid, peltalib::linwid);
    swap(lincol, peltalib::lincol);
    swap(fonnum, peltalib::fonnum);
    swap(fontes, peltalib::fontes);
    swap(heafon, peltalib::heafon);
    swap(heapos, peltalib::heapos);
    swap(foofon, peltalib::foofon);
    swap(colmap, peltalib::colmap);
    swap(colmac, peltalib::colmac);
    swap(allmapc, peltalib::allmapc);
    swap(allmapn, peltalib::allmapn);
    swap(figsiz, peltalib::figsiz);
    swap(figori, peltalib::figori);
    swap(figlim, peltalib::figlim);
    swap(figsca, peltalib::figsca);
    swap(figout, peltalib::figout);
    swap(figrev, peltalib::figrev);
    swap(grasty, peltalib::grasty);
    swap(biggra, peltalib::biggra);
    swap(grasiz, peltalib::grasiz);
    swap(grapos, peltalib::grapos);
    swap(stipos, peltalib::stipos);
    swap(stisiz, peltalib::stisiz);
    swap(n_marques, peltalib::n_marques);
    swap(labsiz, peltalib::labsiz);
    swap(labpos, peltalib::labpos);
    swap(labsen, peltalib::labsen);
    swap(titsiz, peltalib::titsiz);
    swap(titpos, peltalib::titpos);
    swap(ima_bmp, peltalib::ima_bmp);
    swap(random_state, peltalib::random_state);
    swap(fatal_path, peltalib::fatal_path);
  }
};

using ScopedContext = common::ContextScope<Context>;

// The context of the calling thread's innermost ScopedContext; nullptr while
// the thread works on its own state.
inline Context* current_context() { return ScopedContext::current(); }

}  // namespace peltalib
