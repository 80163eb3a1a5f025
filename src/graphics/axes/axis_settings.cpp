// The decoration settings of a figure (tick sides and lengths, graduation
// sides, heights and styles, labels, title) with their getters. Letters are
// stored as small integer codes; an invalid letter or a negative size is
// fatal. dfigdef_ puts all of them back to their defaults.
#include <string>

#include "common/fixed_text.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

// An empty string reads as a blank, which dstipos_ accepts as "no ticks" but the other letter
// setters reject.
char first(std::string_view s) { return s.empty() ? ' ' : s[0]; }
char second(std::string_view s) { return s.size() < 2 ? ' ' : s[1]; }

// "i" inside 1, "o" outside -1, blank none 0; anything else -2 (invalid).
std::int32_t stick_code(char c) { return c == 'i' ? 1 : c == 'o' ? -1 : c == ' ' ? 0 : -2; }

void put_letter(std::string& out, char c) { common::assign_padded(out, std::string(1, c)); }

}  // namespace

// The first letter sets the bottom or left side, the second the top or right, so "i" alone leaves
// the opposite side at 0. figure_axis multiplies tick lengths by the sign of these codes, and -1
// on the value side also widens the gap before the values from 0.5 to 1.5 big ticks: 0.45 instead
// of 0.15 cm for a 0.3 cm tick.
void dstipos_(std::string_view stipox, std::string_view stipoy) {
  const std::int32_t bottom = stick_code(first(stipox));
  const std::int32_t top = stick_code(second(stipox));
  const std::int32_t left = stick_code(first(stipoy));
  const std::int32_t right = stick_code(second(stipoy));
  if (bottom == -2) uperror_("dstipos_: stipox(1:1)=\"i\",\"o\" or \" \" only");
  if (top == -2) uperror_("dstipos_: stipox(2:2)=\"i\",\"o\" or \" \" only");
  if (left == -2) uperror_("dstipos_: stipoy(1:1)=\"i\",\"o\" or \" \" only");
  if (right == -2) uperror_("dstipos_: stipoy(2:2)=\"i\",\"o\" or \" \" only");
  stipos.ipmabx = bottom;
  stipos.ipmahx = top;
  stipos.ipmagy = left;
  stipos.ipmady = right;
}

void gstipos_(std::string& stipox, std::string& stipoy) {
  auto letter = [](std::int32_t code) { return code == 1 ? 'i' : 'o'; };
  common::assign_padded(stipox, std::string{letter(stipos.ipmabx), letter(stipos.ipmahx)});
  common::assign_padded(stipoy, std::string{letter(stipos.ipmagy), letter(stipos.ipmady)});
}

// Zero is accepted, but a zero big tick makes page_axis return at once, so the axis line and its
// values vanish too.
void dstisiz_(float stisil, float stisis) {
  if (stisil < 0) uperror_("dstisiz_: taille des grandes marques negative");
  if (stisis < 0) uperror_("dstisiz_: taille des petites marques negative");
  stisiz.tgm = stisil;
  stisiz.tpm = stisis;
}

void gstisiz_(float& stisil, float& stisis) {
  stisil = stisiz.tgm;
  stisis = stisiz.tpm;
}

void dgrasiz_(float grasix, float grasiy) {
  dgrasizx(grasix);
  dgrasizy(grasiy);
}

// pfiglabx adds this height to the label distance, so changing it between drawing the axis and its
// label shifts the label.
void dgrasizx(float grasix) {
  if (grasix < 0) uperror_("dgrasizx: taille des graduations X negative");
  grasiz.tgrax = grasix;
}

void dgrasizy(float grasiy) {
  if (grasiy < 0) uperror_("dgrasizy: taille des graduations Y negative");
  grasiz.tgray = grasiy;
}

void ggrasiz_(float& grasix, float& grasiy) {
  grasix = grasiz.tgrax;
  grasiy = grasiz.tgray;
}

// pfigtit_ compares ipgrax directly with ipotit, so both must keep 1 for the top and 0 for the
// bottom.
void dgrapos_(std::string_view grapox, std::string_view grapoy) {
  const char x = first(grapox), y = first(grapoy);
  if (x != 't' && x != 'b') uperror_("dgrapos_: grapox=b or t only");
  if (y != 'r' && y != 'l') uperror_("dgrapos_: grapoy=l or r only");
  grapos.ipgrax = x == 't' ? 1 : 0;
  grapos.ipgray = y == 'r' ? 1 : 0;
}

void ggrapos_(std::string& grapox, std::string& grapoy) {
  put_letter(grapox, grapos.ipgrax == 1 ? 't' : 'b');
  put_letter(grapoy, grapos.ipgray == 1 ? 'r' : 'l');
}

void dgrasty_(std::int32_t ilogx, std::int32_t ilogy) {
  dgrastyx(ilogx);
  dgrastyy(ilogy);
}

// Choosing a style also resets the value height, so call dgrasizx afterwards to keep another one.
// With unifig at 18 the height becomes 0.6 for log and 0.3 for linear.
void dgrastyx(std::int32_t ilogx) {
  if (ilogx != 0 && ilogx != 1) uperror_("dgrastyx: only 0 (lin) or 1 (log)");
  grasty.logstx = ilogx;
  dgrasizx(ilogx == 1 ? biggra.unifig / 30.0f : biggra.unifig / 60.0f);
}

void dgrastyy(std::int32_t ilogy) {
  if (ilogy != 0 && ilogy != 1) uperror_("dgrastyy: only 0 (lin) or 1 (log)");
  grasty.logsty = ilogy;
  dgrasizy(ilogy == 1 ? biggra.unifig / 30.0f : biggra.unifig / 60.0f);
}

void dlabsiz_(float rlasix, float rlasiy) {
  if (rlasix < 0) uperror_("dlabsiz_: taille du label X negative");
  if (rlasiy < 0) uperror_("dlabsiz_: taille du label Y negative");
  labsiz.tlax = rlasix;
  labsiz.tlay = rlasiy;
}

// These can be smaller than the heights given to dlabsiz_, because pfiglabx and pfiglaby store the
// reduced height of a label that was too wide: 0.6 becomes 0.45 for a label 24 cm wide on an 18 cm
// side.
void glabsiz_(float& rlasix, float& rlasiy) {
  rlasix = labsiz.tlax;
  rlasiy = labsiz.tlay;
}

void dlabpos_(std::string_view labpox, std::string_view labpoy) {
  const char x = first(labpox), y = first(labpoy);
  // The code 2 marks a bad letter, since -1, 0 and 1 are all valid positions.
  const std::int32_t ix = x == 'l' ? -1 : x == 'c' ? 0 : x == 'r' ? 1 : 2;
  const std::int32_t iy = y == 'b' ? -1 : y == 'c' ? 0 : y == 't' ? 1 : 2;
  if (ix == 2) uperror_("dlabpos_: labpox=l,c or r only");
  if (iy == 2) uperror_("dlabpos_: labpoy=b,c or t only");
  labpos.iplabx = ix;
  labpos.iplaby = iy;
}

void glabpos_(std::string& labpox, std::string& labpoy) {
  const std::int32_t x = labpos.iplabx, y = labpos.iplaby;
  put_letter(labpox, x == -1 ? 'l' : x == 0 ? 'c' : x == 1 ? 'r' : '?');
  put_letter(labpoy, y == -1 ? 'b' : y == 0 ? 'c' : y == 1 ? 't' : '?');
}

void dlabseny(std::string_view labsey) {
  const char c = first(labsey);
  if (c != 'v' && c != 'h') uperror_("dlabseny: labsey= v or h only");
  labsen.islaby = c == 'h' ? 1 : 0;
}

// pfiglabx and pfiglaby overwrite these distances whenever they draw a label. A value set here for
// X therefore reaches pfigtit_ only if no X label is drawn in between.
void dlabdis_(float dilabax, float dilabay) {
  labsiz.dlxax = dilabax;
  labsiz.dlyay = dilabay;
}

void dtitpos_(std::string_view titpo) {
  const char c = first(titpo);
  if (c != 't' && c != 'b') uperror_("dtitpos_:  titpo t or b only");
  titpos.ipotit = c == 't' ? 1 : 0;
}

void gtitpos_(std::string& titpo) { put_letter(titpo, titpos.ipotit == 1 ? 't' : 'b'); }

// A zero height turns the title off, as pfigtit_ then returns before drawing.
void dtitsiz_(float titsi) {
  if (titsi < 0) uperror_("dtitsiz_: taille du titre negative");
  titsiz.ttit = titsi;
}

// Gives the height as set even after a wide title was drawn smaller, because pfigtit_ shrinks only
// a local copy.
void gtitsiz_(float& titsi) { titsi = titsiz.ttit; }

}  // namespace peltalib
