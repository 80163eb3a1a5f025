// Peltalib, the PostScript figure library: pages and figures in centimetres,
// fonts with width tables, colours and colour maps, axes, number formats,
// shapes, symbols and images, written into one document at a time:
// PostScript, or PDF, SVG or PNG when the document's name ends so.
// All state lives in the blocks of state.hpp; every validation failure ends
// the run through uperror_, which first closes the document validly.
//
// Texts read are string_views whose size is the declared length (trailing
// blanks count); texts written are strings whose size on entry is their
// declared length. Arrays are spans, element 1 at index 0.
#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/state.hpp"

namespace peltalib {

// ===== Messages, versions, settings summary =====

// Position of the last non-blank character (0 for a blank text).
void cchalen_(std::string_view chast, std::int32_t& nbcha);
// Fatal error: six lines on standard output, the document closed validly,
// the run stopped (status 1).
[[noreturn]] void uperror_(std::string_view com);
// For a host that goes on after a stop (the Python module): closes validly a
// document the stop left open, makes the fatal path whole again and resets
// the run state (reset_run_state), so that the next dopegra_ starts as in a
// new run.
void recover_after_stop();
// Forgets what the library keeps from one document to the next (the
// driver's font cache), so that the next document is written as the first
// of a run. For hosts that draw one document after another as separate runs
// (the Python module); within a run the cache lives across documents.
void reset_run_state();
void upwarni_(std::string_view com);
void urinbel_();
void gvernum_(float& ver);
void gvercha_(std::string& chaver);
void gpripar_();

// ===== Document lifecycle =====

void dopegra_(std::int32_t ifc, std::string_view psfile);
void sdr_dopegra(std::int32_t ifcps, std::string_view psfile);
void dpagnew_();
void sdr_dpagnew(std::int32_t& nupa);
void dclogra_();
void sdr_dclogra();
void sdr_wfilcom(std::string_view com);
void sdr_updbbox();
void sdr_tcmiups(float pox, float poy, float& opsx, float& opsy);
void gboubox_(float& x1ups, float& x2ups, float& y1ups, float& y2ups, float& upstocm);
void drecver_();

// ----- Output formats and documents in memory -----

// The formats a document can take, as the end of its name chooses them:
// `name` as the plotter's -f takes it ("pdf"), `extension` the one written
// (".pdf"), `available` false when this build cannot write it.
struct OutputFormat {
  std::string_view name;
  std::string_view extension;
  std::string_view description;
  bool available;
};
std::vector<OutputFormat> output_formats();

// While a MemoryDocument lives, the documents its thread opens are written
// into it instead of files (the name still chooses the format): files()
// holds the files of the last one, one for PostScript, EPS and PDF, one per
// page for SVG and PNG. Nested ones: the innermost takes the documents.
class MemoryDocument {
 public:
  MemoryDocument();
  ~MemoryDocument();
  MemoryDocument(const MemoryDocument&) = delete;
  MemoryDocument& operator=(const MemoryDocument&) = delete;
  const std::deque<std::string>& files() const { return files_; }
  // Used by the driver layer: a new document, and its next page's file.
  std::string& begin_document();
  std::string& add_file();

 private:
  std::deque<std::string> files_;
  MemoryDocument* outer_ = nullptr;
};
// The MemoryDocument of the calling thread, nullptr when there is none.
MemoryDocument* memory_document();

// ===== Date and time stamps =====

// The clock: whole seconds since 1970-01-01 00:00:00 UTC. Tests may replace
// it to fix the time; nullptr restores the system clock.
using ClockFunction = std::int64_t (*)();
void set_clock_function(ClockFunction clock);

void gditime_(std::string& time8);
void gdidate_(std::string& date10);
void gusdate_(std::string& date18);
void gusdati_(std::string& dati29);
void gfrdate_(std::string& date17);
void gfrdati_(std::string& dati28);
void gasdati_(std::string& dati26);
void gstdati_(std::string& dati25);
void sys_gdattim(std::int32_t& imon, std::int32_t& id, std::int32_t& iy, std::int32_t& ih,
                 std::int32_t& im, std::int32_t& is);
void gclopar_(std::int32_t& imonth, std::int32_t& iday, std::int32_t& iyear, std::int32_t& ih,
              std::int32_t& im, std::int32_t& is);
void cdatj70_(std::int32_t jd70, std::int32_t& iyear, std::int32_t& imonth, std::int32_t& iday);
void cdatdoy_(std::int32_t idoy, std::int32_t iyear, std::int32_t& imonth, std::int32_t& iday);
void cleayea_(std::int32_t iyear, std::int32_t& ileap);
void ctimmil_(std::int32_t milday, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
              std::int32_t& ims);
void cdatsoy_(std::int32_t imonth, std::int32_t iday, std::int32_t iyear, std::int32_t ih,
              std::int32_t im, std::int32_t is, std::int32_t& isoy);
void csoydat_(std::int32_t isoy, std::int32_t& imonth, std::int32_t& iday, std::int32_t& nbyear,
              std::int32_t& ih, std::int32_t& im, std::int32_t& is);
void cmoncar_(std::int32_t imonth, std::string& cmonth);
void ctimcha_(std::int32_t ih, std::int32_t im, std::int32_t is, std::string& ctime);
void cchatim_(std::string_view ctime, std::int32_t& ih, std::int32_t& im, std::int32_t& is);

// ===== Page pen, paths and fills =====

void ppagpmo_(float tox, float toy);
void sdr_ppagpmo(float pox, float poy);
void dpagppo_(float pox, float poy);
void sdr_dpagppo(float pox, float poy);
void gpagppo_(float& pox, float& poy);
void dfilzon_();
void sdr_dfilzon();
void pfilzon_();
void sdr_pfilzon();
void uporlan(float xp, float yp, float angle, float& x1, float& y1, float& apl);
void uchknan_(float x, std::int32_t& inan);
void dpagsiz_(float pagsix, float pagsiy);
void gpagsiz_(float& pagsix, float& pagsiy);
void dpagori_(float pagorx, float pagory);
void gpagori_(float& pagorx, float& pagory);
void dpagsca_(float scax, float scay);
void gpagsca_(float& scax, float& scay);
void dpagfor_(std::string_view pl);
void gpagfor_(std::string& pl);
void dpaptyp_(std::string_view paptype);
void gpaptyp_(std::string& paptype);
void sdr_dpaptyp(std::string_view paptyp);
void gpapsiz_(float& papsx, float& papsy);
void dpagdef_();
// Resolution of PNG pages, dots per inch (150 unless set; 10 to 2400).
void dpagres_(std::int32_t idpi);
void gpagres_(std::int32_t& idpi);
// What the files of the next documents take beyond the drawing (kept until
// changed): itra = 1 a transparent background on PNG and SVG pages (0: white
// paper); icro = 1 PDF, SVG and PNG pages cropped to the extent inked plus
// 2 mm; a width and height in cm (both above 0) scale the inked extent into
// pages of that size, centred with 2 mm around (0, 0: the paper); the PDF
// Title (blank: the document's name) and the program named as its Creator.
void dpagtra_(std::int32_t itra);
void dpagcro_(std::int32_t icro);
void dpagfit_(float width, float height);
// Whether dpagfit_ takes a page of width x height cm: 1 to 200 cm a side.
bool page_fit_allowed(float width, float height);
void dpagtit_(std::string_view title);
void dpagcre_(std::string_view creator);

// ===== Figure frame and figure-space drawing =====

void dfigsiz_(float figsix, float figsiy);
void gfigsiz_(float& figsix, float& figsiy);
void dfigori_(float figorx, float figory);
void dfigorix(float figorx);
void dfigoriy(float figory);
void gfigori_(float& figorx, float& figory);
void dfiglim_(float xmin, float xmax, float ymin, float ymax);
void dfiglimx(float xmin, float xmax);
void dfiglimy(float ymin, float ymax);
void gfiglim_(float& xmin, float& xmax, float& ymin, float& ymax);
void gfiglimx(float& xmin, float& xmax);
void gfiglimy(float& ymin, float& ymax);
void gfigsca_(float& figscx, float& figscy);
void dfigzat_(float zoatt);
void gfigzat_(float& zoatt);
void dfigdef_();
void dfigrad_(std::int32_t irevx, std::int32_t irevy);
void dfigout_(std::string_view yeno);
void cfigpag_(float fx, float fy, float& px, float& py);
void cpagfig_(float px, float py, float& fx, float& fy);
void cfigout_(float x, float y, std::int32_t& iout);
void ufigbou_(float& xcm, float& ycm);
void dfigppo_(float pox, float poy);
void pfigpmo_(float tox, float toy);
void pfigpmoc(float xfrom, float yfrom, float xto, float yto);

// ===== Line attributes and colour =====

void dlinwid_(std::int32_t iwidth);
void dlinwidr(float width);
void sdr_dlinwid(std::int32_t iwidth);
void sdr_dlinwidr(float width);
void glinwid_(std::int32_t& iwidth);
void glinwidr(float& width);
void dlincol_(std::string_view col);
void dlinrgb_(float r, float g, float b);
void dlinhsb_(float h, float s, float b);
void sdr_dlincol(std::string_view mode, float c1, float c2, float c3);
void glincol_(std::string& col);
void glinrgb_(float& r, float& g, float& b);
void glinhsb_(float& h, float& s, float& b);
void dlindas_(float size1, float blank1, float size2, float blank2);
void sdr_dlindas(float size1, float blank1, float size2, float blank2);
void dlincon_();
void sdr_dlincon();
void sdr_dlingle(float gle);
void crgbhsb_(float r, float g, float b, float& hue, float& sat, float& bri);
void chsbrgb_(float hue, float sat, float bri, float& r, float& g, float& b);
void uhuergb_(float rm1, float rm2, float hue, float& rgb);
void crgbico_(std::int32_t& ir, std::int32_t& ig, std::int32_t& ib, std::int32_t& ico);
void cicorgb_(std::int32_t ico, std::int32_t& ir, std::int32_t& ig, std::int32_t& ib);

// ===== Fonts and text =====

void cfonnum_(std::string_view fontyp, std::int32_t& numfon);
void cfontyp_(std::int32_t numfon, std::string& fontyp);
void dfonnum_(std::int32_t numfon);
void gfonnum_(std::int32_t& numfon);
void dfontyp_(std::string_view fontyp);
void gfontyp_(std::string& fontyp);
void dheafon_(std::string_view fontyp, float fonsiz);
void dfoofon_(std::string_view fontyp, float fonsiz);
void dheapos_(std::int32_t iposhe, float disthe);
void cfonbod_(std::int32_t numfon, float height, float& fonbod);
void sdr_dfonnab(std::int32_t numfon, float rap, float bodfon);
// Width tables: fonwid(code, font) at index (code - 1) + 255 * (font - 1),
// cm at a 10-point body; fonwid holds at least 255 * 43 values.
void sdr_gfonwid(std::span<float> fonwid, std::int32_t& nbfon);
void cchawid_(std::string_view chast, std::int32_t numfon, float sizx, float height, float& width);
void ppagcha_(float orix, float oriy, std::int32_t ipos, float sizx, float height, float angle,
              std::string_view chast);
void pfigcha_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view chast);
void uppagcha(float orix, float oriy, std::int32_t ipos, float width, float height, float angle,
              float& x1, float& y1, float& apl);
void sdr_ppagcha(std::string_view chast, float pox, float poy, float angle);
void ppagstr_(float orix, float oriy, float sizx, float height, float angle,
              std::string_view chast);
void pfigstr_(float orix, float oriy, float sizx, float height, float angle,
              std::string_view chast);
void gchapos_(std::string_view string, std::string_view cha, std::int32_t& ipos);
// txt holds the lines 1..nl; lines beyond its size are not read.
void ppagtxt_(float ox, float oy, float cheight, float twidth, float spac,
              std::span<const std::string_view> txt, std::int32_t nl);
void ppagchav(float x, float y, std::int32_t ipos, float tax, float tay, std::string_view texte);

// ===== Number formats =====

// Format texts: "(" kind width [. decimals] ")", kind i, I, f, F, e or E.
void uverfor_(std::string_view format, std::string_view com);
void udecfor_(std::string_view format, std::string& ifg, std::int32_t& n, std::int32_t& nd);
void uencfor_(std::string& format, std::string_view ifg, std::int32_t n, std::int32_t nd);
void cbesfor_(float x, std::string& format);
void cbesfori(std::int32_t ix, std::string& format);
void ucomfor_(float& xups, float& yups, std::string& fx, std::string& fy);
void cmanexp_(float x, float& rma, std::int32_t& ie);
void csigdig_(float x, std::int32_t& nosd);
void ctenpon_(std::int32_t n, float& power);
void ctwopon_(std::int32_t n, std::int32_t& ipower);
void capowex_(float a, float x, float& apowx);
void cxtouim_(float& x);
void cxtolim_(float& x);
void cxtogpr_(float& x, std::int32_t nosd);
void ppagval_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float value, std::string_view format);
void pfigval_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float value, std::string_view format);
void ppagtav_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view tex, float val, std::string_view format);
void pfigtav_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::string_view tex, float val, std::string_view format);
void ppag10pn(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::int32_t n);

// ===== Axes and graduations =====

void dstipos_(std::string_view stipox, std::string_view stipoy);
void gstipos_(std::string& stipox, std::string& stipoy);
void dstisiz_(float stisil, float stisis);
void gstisiz_(float& stisil, float& stisis);
void dgrasiz_(float grasix, float grasiy);
void dgrasizx(float grasix);
void dgrasizy(float grasiy);
void ggrasiz_(float& grasix, float& grasiy);
void dgrapos_(std::string_view grapox, std::string_view grapoy);
void ggrapos_(std::string& grapox, std::string& grapoy);
void dgrasty_(std::int32_t ilogx, std::int32_t ilogy);
void dgrastyx(std::int32_t ilogx);
void dgrastyy(std::int32_t ilogy);
void dlabsiz_(float rlasix, float rlasiy);
void glabsiz_(float& rlasix, float& rlasiy);
void dlabpos_(std::string_view labpox, std::string_view labpoy);
void glabpos_(std::string& labpox, std::string& labpoy);
void dlabseny(std::string_view labsey);
void dlabdis_(float dilabax, float dilabay);
void dtitpos_(std::string_view titpo);
void gtitpos_(std::string& titpo);
void dtitsiz_(float titsi);
void gtitsiz_(float& titsi);
// Graduated axes on the page, in cm: graduations at xref + k * bgx between
// the values x1 (at ox) and x2 (at ox + rx); tick lengths tgm, tpm (positive:
// down for x, towards +x for y); value height tg at distance dga (positive:
// below for x, left for y); fg a value format, "*" or "(*)" for the best one.
// When the steps leave less than one big interval they are halved, in the
// caller's variables too.
void ppagaxex(float ox, float oy, float rx, float x1, float x2, float xref, float& bgx, float& sgx,
              float tgm, float tpm, float tg, float dga, std::string_view fg);
void ppagaxey(float ox, float oy, float ry, float y1, float y2, float yref, float& bgy, float& sgy,
              float tgm, float tpm, float tg, float dga, std::string_view fg);
// The sides of the current figure as graduated axes, values on the side set
// by dgrapos_; a blank format draws ticks only. The steps are the caller's
// values; the routines work on their own copies of them.
void pfiggrax(float xref, float bgx, float sgx, std::string_view forx);
void pfiggray(float yref, float bgy, float sgy, std::string_view fory);
// Labels and title; draw the axes first, their placement depends on them.
void pfiglabx(std::string_view labelx);
void pfiglaby(std::string_view labely);
void pfiglab_(std::string_view labelx, std::string_view labely);
void pfigtit_(std::string_view title);
// Grid lines: in figure units (clipped at the frame) and in page cm.
void pfiggrix(float x1, float x2, float dx, float y1, float y2);
void pfiggriy(float y1, float y2, float dy, float x1, float x2);
void pfiggri_(float dx, float dy);
void ppaggrix(float x1, float x2, float dx, float y1, float y2);
void ppaggriy(float y1, float y2, float dy, float x1, float x2);
void ppaggri_();

// ===== Lines, curves, circles, arrows and frames =====

// Figure units, clipped at the frame unless dfigout_ switched clipping off.
void pfigcurl(std::span<const float> ax, std::span<const float> ay, std::int32_t n1,
              std::int32_t n2, std::int32_t nstep);
void pfigcur_(std::span<const float> ax, std::span<const float> ay, std::int32_t n);
void pfiglin_(float orix, float oriy, float endx, float endy);
// Figure units, not clipped: x = x1, x1 + dx, ...
void pfigcurd(float x1, float dx, std::span<const float> ay, std::int32_t n);
void pfigculd(float x1, float dx, std::span<const float> ay, std::int32_t n1, std::int32_t n2,
              std::int32_t nstep);
void pfighli_(float y);
void pfigvli_(float x);
// Page centimetres; angles in degrees, counter-clockwise.
void ppaglin_(float orix, float oriy, float endx, float endy);
void ppaghli_(float y);
void ppagvli_(float x);
void ppagcir_(float xc, float yc, float r, float teta1, float teta2, float dteta);
void ppagell_(float xc, float yc, float a, float b, float rincli, float teta1, float teta2,
              float dteta);
void ppagarr_(float orix, float oriy, std::int32_t ipos, float bodyl, float bodyw, float headl,
              float headw, float angle);
void ppagrec_(float orix, float oriy, float sizx, float sizy);
void ppagrco_(float orix, float oriy, float sizx, float sizy, float sizcor);
void ppagrro_(float orix, float oriy, float sizx, float sizy, float radius);
void ppagfra_();
void pfigcir_(float xc, float yc, float r, float teta1, float teta2, float dteta);
void pfigell_(float xc, float yc, float a, float b, float rincli, float teta1, float teta2,
              float dteta);
void pfigarr_(float orix, float oriy, std::int32_t ipos, float bodyl, float bodyw, float headl,
              float headw, float angle);
void pfigfra_();
// Plane and spherical geometry.
void cplarot_(float xc, float yc, float angle, float x1, float y1, float& x2, float& y2);
void cpolcar_(float r, float teta, float& x, float& y);
void ccarpol_(float x, float y, float& r, float& teta);
void csphcar_(float r, float teta, float phi, float& x, float& y, float& z);
void ccarsph_(float x, float y, float z, float& r, float& teta, float& phi);
void cvecmod_(float x, float y, float z, float& rmod);
void ccirarc_(float x1, float y1, float x2, float y2, float r, float& xc, float& yc, float& tet1,
              float& tet2);
void cellarc_(float x1, float y1, float x2, float y2, float a, float b, float& xc, float& yc,
              float& tet1, float& tet2);
void ubounds_(float& x, float x1, float x2);
void uboundi_(std::int32_t& ix, std::int32_t ix1, std::int32_t ix2);

// ===== Colour maps =====

void dcolmap_(std::string_view colmap_name);
// A caller's map of nlevel (1..256) levels.
void dcolmapu(std::string_view colmapu, std::int32_t nlevel, std::span<const float> hue,
              std::span<const float> sat, std::span<const float> bri);
void gcolmap_(std::string& colmap_name, std::int32_t& nlevel);
void gcolmapa(std::span<std::string> colmap_names, std::int32_t& nbmap);
// nlevel: capacity of the arrays on entry, number of levels on return.
void gcolmapv(std::string& colmap_name, std::int32_t& nlevel, std::span<float> hue,
              std::span<float> sat, std::span<float> bri);
void dlincoln(std::int32_t level);
void ccollev_(std::int32_t level, float& hue, float& sat, float& bri);
void cclehsb_(std::int32_t level, float& hue, float& sat, float& bri);
void ppagcmah(float orix, float oriy, float sizx, float sizy, std::int32_t isens);
void ppagcmav(float orix, float oriy, float sizx, float sizy, std::int32_t isens);
// Uses the graduated x axis (pfiggrax) and the automatic steps (cfiggra_).
void ppagcmgh(float orix, float oriy, float sizx, float sizy, float xmin, float xmax, float tgra);

// ===== Symbols and legends =====

// Symbol codes (first 4 characters, exact): "tria", "carr", "plus", "croi",
// "octo", "dode", "diam", "star", "pota", "circ", "hmar", "vmar". ipos 0
// centres the symbol on the origin, any other value puts its lower-left
// corner there; a size <= 0 becomes 0.05 unifig.
void ppagsym_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy,
              std::string_view symb);
void pfigsym_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy,
              std::string_view symb);
void pfigcurs(std::span<const float> ax, std::span<const float> ay, std::int32_t n,
              std::int32_t ipos, float sizx, float sizy, std::string_view symb,
              std::string_view col);
void pfigleg_(float orix, float oriy, std::int32_t ipos, float ssx, float ssy,
              std::string_view symb, std::string_view col, float slx, float sly,
              std::string_view leg);
// Bars of width dx centred on x1, x1 + dx, ... standing on the bottom limit;
// filled in col first unless col is blank.
void pfighis_(float x1, float dx, std::span<const float> ay, std::int32_t n, std::string_view col);
void pfigsta_(float y, float x1, float x2, std::int32_t iwidth, std::string_view col);
void pfigros_(float xc, float yc, float r, float angle);

// ===== Logarithmic and time axes =====

// Decade axes on the page from x1 to x2, both powers of ten, values drawn as
// powers of ten; lengths and signs as for ppagaxex / ppagaxey.
void ppagaxlx(float ox, float oy, float rx, float x1, float x2, float tgm, float tpm, float tg,
              float dga);
void ppagaxly(float ox, float oy, float ry, float y1, float y2, float tgm, float tpm, float tg,
              float dga);
// Decade axes on the sides of the current (logarithmic) figure; igra = 0
// draws no values.
void pfiggrlx(std::int32_t igra);
void pfiggrly(std::int32_t igra);
// Time graduations in hours between t1 and t2 (both may be rounded to the
// minute): nbgma holds the capacity of valgra and titgra on entry, the count
// on return; valdt is the step, nbpma the small steps per big one. Labels
// read "hh:mm:ss", "hh:mm" or " hh".
void cfiggrah(float& t1, float& t2, std::span<float> valgra, std::span<std::string> titgra,
              float& valdt, std::int32_t& nbgma, std::int32_t& nbpma);
// The time axis on the bottom and top sides of the current figure (x in hours).
void pfiggrah(std::span<const float> valgra, std::span<const std::string> titgra, float valdt,
              std::int32_t nbgma, std::int32_t nbpma);

// ===== Images and bitmap files =====

// Images are nx x ny colour codes (65536 r + 256 g + b), x first, row ny at
// the top; the arrays must hold nx x ny codes.
void ppagima_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny);
void pfigima_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny);
// x1, y1: lower-left corner in sheet cm after the landscape rotation.
void sdr_ppagima(float x1, float y1, float sizx, float sizy, float apl,
                 std::span<const std::int32_t> image, std::int32_t nx, std::int32_t ny);
void dimasha_();
void sdr_dimasha();
void rdimbmp_(std::int32_t ifc, std::string_view fichbmp, std::int32_t& nx, std::int32_t& ny);
void rimabmp_(std::int32_t ifc, std::string_view fichbmp, std::span<std::int32_t> imaico,
              std::int32_t nx, std::int32_t ny);
void wimabmp_(std::int32_t ifc, std::string_view fichbmp, std::span<const std::int32_t> ima,
              std::int32_t nx, std::int32_t ny);
void roctfil_(std::int32_t ifc, std::int32_t& io, std::int32_t& numoct);
void coctwor_(std::int32_t& i4, std::int32_t& i3, std::int32_t& i2, std::int32_t& i1,
              std::int32_t& iword);
void cworoct_(std::int32_t iword, std::int32_t& i4, std::int32_t& i3, std::int32_t& i2,
              std::int32_t& i1);
void cdechex_(std::int32_t inu, std::string& hnu);

// ===== Page decorations and quick plots =====

// Header (text, two blanks, date and time of the run) and footer (text, file
// name, " - Page" and the number from page 2 on), cut at 255 characters.
void ppaghea_(std::string_view header);
void ppagfoo_(std::string_view foot);
// Paper type, paper and page sizes and page origin on standard output.
void ppaginfo();
void ppagcor_();
// Corner marks of a rectangle of the figure's size at the page origin.
void pfigcor_();
void ppagpar_(float orix, float oriy, float sizx, float sizy, float angle);
// Leaf outline sx by sy cm with its lower tip at (x0, y0), reaching left
// (ipos -1) or right (1); gleadim_ gives the area inside it for a label.
void ppaglea_(float x0, float y0, float sx, float sy, std::int32_t ipos);
void pfiglea_(float x0, float y0, float sx, float sy, std::int32_t ipos);
void gleadim_(float x0, float y0, float sx, float sy, std::int32_t ipos, float& sxe, float& sye,
              float& x1, float& x2, float& y1, float& y2, float& yt);
// Sun disc of radius rsun with nray (1..100) rays reaching rray; hues and
// saturations 0..1.
void ppagsun_(float ox, float oy, float rsun, float rray, std::int32_t nray, float hues, float sats,
              float huer, float satr);
// The library's logo (368 x 100 pixels) in the colour of hue h, saturation s
// on white, placed like ppagima_.
void ppagptl_(float orix, float oriy, std::int32_t ipos, float sizx, float sizy, float angle,
              float h, float s);
// Quick plots: a figure at (ox, oy) of sx by sy cm with automatic limits and
// graduations, labels, title and the curves of n points (two in red and
// green, three in red, green and blue; the colour is black afterwards).
void ppagfig1(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y,
              std::int32_t n);
void ppagfig2(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y1,
              std::span<const float> y2, std::int32_t n);
void ppagfig3(float ox, float oy, float sx, float sy, std::string_view labx, std::string_view laby,
              std::string_view tit, std::span<const float> x, std::span<const float> y1,
              std::span<const float> y2, std::span<const float> y3, std::int32_t n);

// ===== Automatic graduation steps and limits =====

void dstinum_(std::int32_t nmin, std::int32_t nmax);
void ucgraste(float dx, float& ggx, float& pgx);
void cgraste_(float x1, float x2, float& bgx, float& sgx, float& x1a, float& x2a);
void cgrasts_(float x1, float x2, float& bgx, float& sgx, float& x1a, float& x2a);
// fx: at least 8 characters.
void cgrafor_(float x1, float x2, float bgx, std::string& fx);
void cfiggra_(float xmin, float xmax, float& x1, float& x2, float& bgx, float& sgx,
              std::string& fx);
void cfiggraa(std::span<const float> x, std::int32_t n, float& x1, float& x2, float& bgx,
              float& sgx, std::string& fx);
void cfiggral(float xmin, float xmax, float& x1, float& x2);
// Only reads the array; n may not exceed its size.
void cminmax_(std::span<const float> ax, std::int32_t n, float& axmin, float& axmax);

// ===== Scalar fields to colour images =====

// Fields and images are nx x ny arrays, x fastest.
void cmatlim_(std::span<const float> rma, std::int32_t nx, std::int32_t ny, float& rmamin,
              float& rmamax);
void cmatlimp(std::span<const float> rma, std::int32_t nx, std::int32_t ny, float& rmamin,
              float& rmamax, std::int32_t& ixmi, std::int32_t& iymi, std::int32_t& ixma,
              std::int32_t& iyma);
void cscahis_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float scamin,
              float scamax, std::span<std::int32_t> isto, std::int32_t n);
void cscasli_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float& scamin,
              float& scamax, float pcmin, float pcmax);
void cscalog_(std::span<float> sca, std::int32_t nx, std::int32_t ny, float valzer, float valneg);
void cscamul_(std::span<float> sca, std::int32_t nx, std::int32_t ny, float rmul);
void cscaima_(std::span<const float> sca, std::int32_t nx, std::int32_t ny, float scamin,
              float scamax, std::span<std::int32_t> ima, float sbla, float swhi);
void cimahsy_(std::span<std::int32_t> ima, std::int32_t nx, std::int32_t ny);
// Images held with nxmax columns per row, repacked in place to nx columns.
void cimasizc(std::span<std::string> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny);
void cimasizi(std::span<std::int32_t> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny);
void cimasizr(std::span<float> ima, std::int32_t nxmax, std::int32_t nx, std::int32_t ny);

// ===== Stroke-drawn characters =====

// The first character of cara from the built-in stroke font, in a cell tax
// by tay cm whose reference point is (x, y), turned by angle about it.
void upchael_(std::string_view cara, float x, float y, float tax, float tay, float angle);
// One polyline of design points (ix, iy) 1..in; returns 1.
std::int32_t upcincm_(float x, float y, std::span<const std::int32_t> ix,
                      std::span<const std::int32_t> iy, std::int32_t in, float rmx, float rmy,
                      float a);

// ===== Numeric utilities =====

// nbp must be a power of 2; ind = 1 forward (divided by nbp), else inverse.
void ccpxfft_(std::span<std::complex<float>> sio, std::int32_t nbp, std::int32_t ind);
void cmodpha_(std::complex<float> cbx, float& rmx, float& rpx);
void cranval_(float& ranval);
void csor3ra_(std::span<float> ar0, std::span<float> ar1, std::span<float> ar2, std::int32_t n,
              std::int32_t& n1, std::int32_t n2, std::int32_t isens);

}  // namespace peltalib
