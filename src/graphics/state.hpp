// Every state block of the graphics library, one process-wide instance each,
// members in their declared order. Nothing here is reset at program start
// beyond zeros and blanks; dopegra_ sets the values a document starts with,
// and the members marked "not reset" carry over from one document to the next.
#pragma once

#include <array>
#include <cstdint>

#include "common/fixed_text.hpp"

namespace peltalib {

using common::FixedText;

// --- Driver blocks (written only by the driver layer) ---

struct sdrcom_block {
  std::int32_t ifc = 0;     // unit number of the graphical file
  std::int32_t lc = 0;      // 1 = a lineto was written outside a fill zone and no stroke followed
  std::int32_t numpag = 0;  // pages begun in the graphical file
  std::int32_t is = 0;      // fill zone: 0 none, 1 opened without vertex, n>=2: n-1 pen-up moves made
};
inline sdrcom_block sdrcom;

struct sdrbbo_block {
  float xmip = 0, xmap = 0, ymip = 0, ymap = 0;          // current page extents, points
  float xmimip = 0, xmamap = 0, ymimip = 0, ymamap = 0;  // whole-document extents, points
};
inline sdrbbo_block sdrbbo;

struct recver_block {
  std::int32_t duplex = 0;  // 1: documents opened from now on ask for two-sided printing
};
inline recver_block recver;

// --- Document and page blocks ---

struct npsfil_block {
  FixedText<255> psfil;  // name of the graphical file as given to dopegra_
};
inline npsfil_block npsfil;

struct pagnum_block {
  std::int32_t npage = 0;  // pages begun in the document
};
inline pagnum_block pagnum;

struct numvec_block {
  std::int32_t nbppo = 0;  // pen-up moves and text strings on the current page
  std::int32_t nbpmo = 0;  // pen-down moves on the current page
  std::int32_t nbtpo = 0;  // nbppo summed over finished pages
  std::int32_t nbtmo = 0;  // nbpmo summed over finished pages
};
inline numvec_block numvec;

struct boupag_block {
  float xminb = 0, xmaxb = 0, yminb = 0, ymaxb = 0;  // drawn extents of the page, sheet cm
};
inline boupag_block boupag;

struct pagsiz_block {
  float tpx = 0, tpy = 0;  // drawable page size, cm, in the page's own orientation
};
inline pagsiz_block pagsiz;

struct pagori_block {
  float popagx = 0, popagy = 0;  // page origin inside the sheet's lower-left corner, cm
};
inline pagori_block pagori;

struct pagsca_block {
  float zomx = 0, zomy = 0;  // page scale factors, stored only (not reset)
};
inline pagsca_block pagsca;

struct pagfor_block {
  std::int32_t iorpag = 0;  // 0 portrait, 1 landscape (not reset)
};
inline pagfor_block pagfor;

struct pagres_block {
  std::int32_t idpi = 150;  // dots per inch of PNG pages, set by dpagres_ (not reset)
};
inline pagres_block pagres;

struct papers_block {
  FixedText<9> paptyp;    // name of the current paper type
  FixedText<3> padding;   // filler, never used
  float papsizx = 0;      // sheet width, cm
  float papsizy = 0;      // sheet height, cm
};
inline papers_block papers;

struct papall_block {
  std::array<FixedText<9>, 36> papcara;     // paper type names (slots 1..34 used)
  std::array<std::int32_t, 34> papcarx{};   // sheet widths, points
  std::array<std::int32_t, 34> papcary{};   // sheet heights, points
  std::int32_t npap = 34;                   // number of paper types
};
inline papall_block papall;

struct penpos_block {
  float pepox = 0, pepoy = 0;  // last pen position, sheet cm; (0, 0) after a text (not reset)
};
inline penpos_block penpos;

struct statim_block {
  std::int32_t jj1 = 0, mm1 = 0, ian1 = 0;  // day, month, year of the opening (UTC)
  std::int32_t ih1 = 0, im1 = 0, is1 = 0;   // hour, minute, second of the opening
  std::int32_t ims1 = 0;                    // milliseconds of the opening, never written
  std::int32_t nc = 0;                      // meaningful length of the file name
};
inline statim_block statim;

struct statim1_block {
  FixedText<29> datim1;  // opening date and time in the layout of gusdati_
};
inline statim1_block statim1;

// --- Line, font and colour blocks ---

struct linwid_block {
  std::int32_t iwid = 0;  // last width given to dlinwid_, units of 0.24 point (not reset)
  float rwid = 0;         // last width given to dlinwidr, same unit (not reset)
};
inline linwid_block linwid;

struct lincol_block {
  float rc = 0, gc = 0, bc = 0;      // current colour as red, green, blue (not reset)
  float hue = 0, sat = 0, bri = 0;   // the same as hue, saturation, brightness (not reset)
  std::int32_t icol = 0;             // last named colour: 1 r 2 g 3 b 4 c 5 m 6 y 7 p 8 w, 0 black/none
};
inline lincol_block lincol;

struct fonnum_block {
  std::int32_t nufon = 0;  // current font number, 1..43
  float bodfon = 0;        // font body re-issued at the start of every page
};
inline fonnum_block fonnum;

struct fontes_block {
  std::array<FixedText<36>, 43> fontps;  // PostScript names of the fonts
  std::int32_t nbfont = 0;               // number of fonts (0 until a document is opened)
  std::array<FixedText<36>, 43> alias;   // short names callers choose fonts by
  fontes_block();                        // the font table is initialised data
};
inline fontes_block fontes;

struct heafon_block {
  std::int32_t ifonh = 0;  // font number of the page header
  float hfonh = 0;         // character height of the page header, cm
};
inline heafon_block heafon;

struct heapos_block {
  std::int32_t ipohea = 0;  // header alignment: -1 left, 0 centred, 1 right
  float dishea = 0;         // header drawn at y = tpy - dishea, cm
};
inline heapos_block heapos;

struct foofon_block {
  std::int32_t ifonf = 0;  // font number of the page footer
  float hfonf = 0;         // character height of the page footer, cm
};
inline foofon_block foofon;

struct colmap_block {
  std::array<float, 256> hueu{};  // levels of the current colour map: hue
  std::array<float, 256> satu{};  // saturation
  std::array<float, 256> briu{};  // brightness
  std::int32_t nbcolu = 0;        // number of levels in use
};
inline colmap_block colmap;

struct colmac_block {
  FixedText<10> comapu;  // name of the current colour map
};
inline colmac_block colmac;

struct allmapc_block {
  std::array<FixedText<10>, 25> comaps;  // names of the built-in colour maps
};
inline allmapc_block allmapc;

struct allmapn_block {
  std::int32_t nbcmap = 0;  // number of built-in colour maps
};
inline allmapn_block allmapn;

// --- Figure and axis blocks ---

struct figsiz_block {
  float rx = 0, ry = 0;  // size of the figure frame, cm
};
inline figsiz_block figsiz;

struct figori_block {
  float xz = 0, yz = 0;  // lower-left corner of the frame, page cm
};
inline figori_block figori;

struct figlim_block {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // user-unit limits: left, right, bottom, top (not reset)
};
inline figlim_block figlim;

struct figsca_block {
  float ex = 0, ey = 0;  // user units (decades on a log axis) per cm (not reset)
};
inline figsca_block figsca;

struct figout_block {
  std::int32_t ifigout = 0;  // 1: drawing may leave the frame; 0: clipped (not reset)
};
inline figout_block figout;

struct figrev_block {
  std::int32_t irevax = 0, irevay = 0;  // 1 = axis reversed (not reset)
  float sensx = 0, sensy = 0;           // +1 normal, -1 reversed (not reset)
};
inline figrev_block figrev;

struct grasty_block {
  std::int32_t logstx = 0, logsty = 0;  // graduation style: 0 linear, 1 logarithmic (not reset)
};
inline grasty_block grasty;

struct biggra_block {
  float diafig = 0;  // diagonal of the figure frame, cm
  float unifig = 0;  // zofiat * diafig: unit of the default decoration sizes, cm
  float zofiat = 0;  // zoom factor of the default sizes
};
inline biggra_block biggra;

struct grasiz_block {
  float tgrax = 0, tgray = 0;           // height of the graduation values, cm
  float dgxax = 0, dgyay = 0;           // distance of the values from the axis, cm (set when drawn)
  std::int32_t ncgrax = 0, ncgray = 0;  // characters per value (set when drawn)
};
inline grasiz_block grasiz;

struct grapos_block {
  std::int32_t ipgrax = 0;  // x values: 0 below ("b"), 1 above ("t")
  std::int32_t ipgray = 0;  // y values: 0 left ("l"), 1 right ("r")
};
inline grapos_block grapos;

struct stipos_block {
  // tick marks on the bottom, top, left, right sides: 1 inside, -1 outside, 0 none
  std::int32_t ipmabx = 0, ipmahx = 0, ipmagy = 0, ipmady = 0;
};
inline stipos_block stipos;

struct stisiz_block {
  float tgm = 0, tpm = 0;  // length of the big and small tick marks, cm
};
inline stisiz_block stisiz;

struct n_marques_block {
  std::int32_t n_tick_min = 0, n_tick_max = 0;  // bounds on big graduation intervals (not reset)
};
inline n_marques_block n_marques;

struct labsiz_block {
  float tlax = 0, tlay = 0;    // height of the x and y axis labels, cm
  float dlxax = 0, dlyay = 0;  // distance of the labels from the axes, cm
};
inline labsiz_block labsiz;

struct labpos_block {
  std::int32_t iplabx = 0;  // x label: -1 left, 0 centred, 1 right
  std::int32_t iplaby = 0;  // y label: -1 bottom, 0 centred, 1 top
};
inline labpos_block labpos;

struct labsen_block {
  std::int32_t islaby = 0;  // y label direction: 0 vertical, 1 horizontal
};
inline labsen_block labsen;

struct titsiz_block {
  float ttit = 0;  // height of the figure title, cm
  float dtax = 0;  // distance of the title from the frame, cm (set when drawn)
};
inline titsiz_block titsiz;

struct titpos_block {
  std::int32_t ipotit = 0;  // 1 title above the frame, 0 below
};
inline titpos_block titpos;

// --- Image block (BMP reading) ---

struct ima_bmp_block {
  std::int32_t noff = 0;    // byte offset of the pixel data in the BMP file
  std::int32_t numoct = 0;  // number of the last byte read or written
  std::int32_t nbbits = 0;  // bits per pixel
};
inline ima_bmp_block ima_bmp;

}  // namespace peltalib
