// The axis labels and the figure title, placed beyond the graduation values
// that pfiggrax and pfiggray left in grasiz: draw the axes first. A label
// wider than its side is drawn smaller, and the smaller height is kept.
#include <cstdint>

#include "graphics/peltalib.hpp"
#include "graphics/text/blank_text.hpp"

namespace peltalib {

void pfiglabx(std::string_view labelx) {
  if (blank(labelx)) return;
  sdr_wfilcom("begin pfiglabx");
  float w = 0;
  cchawid_(labelx, fonnum.nufon, labsiz.tlax, labsiz.tlax, w);
  if (w > figsiz.rx) {
    labsiz.tlax = figsiz.rx * labsiz.tlax / w;
    w = figsiz.rx;
  }
  float x = figori.xz + figsiz.rx / 2.0f - w / 2.0f;
  if (labpos.iplabx == -1)
    x = figori.xz;
  else if (labpos.iplabx == 1)
    x = figori.xz + figsiz.rx - w;
  labsiz.dlxax = grasiz.dgxax + grasiz.tgrax + labsiz.tlax;
  const float y = grapos.ipgrax == 0 ? figori.yz - labsiz.dlxax - labsiz.tlax
                                     : figori.yz + figsiz.ry + labsiz.dlxax;
  ppagcha_(x, y, -1, labsiz.tlax, labsiz.tlax, 0.0f, labelx);
  sdr_wfilcom("end   pfiglabx");
}

void pfiglaby(std::string_view labely) {
  if (blank(labely)) return;
  sdr_wfilcom("begin pfiglaby");
  float w = 0;
  cchawid_(labely, fonnum.nufon, labsiz.tlay, labsiz.tlay, w);
  if (w > figsiz.ry) {
    labsiz.tlay = figsiz.ry * labsiz.tlay / w;
    w = figsiz.ry;
  }
  // Room for the values: as many characters as they hold, plus one.
  float c = 0;
  cchawid_("1", fonnum.nufon, grasiz.tgray, grasiz.tgray, c);
  labsiz.dlyay = static_cast<float>(grasiz.ncgray) * c + grasiz.dgyay + c;
  const bool horizontal = labsen.islaby == 1;
  float x = 0;
  if (grapos.ipgray == 0) {
    x = figori.xz - labsiz.dlyay;
    if (horizontal) x = x - w;
  } else {
    x = figori.xz + figsiz.rx + labsiz.dlyay + labsiz.tlay;
  }
  float y = figori.yz + figsiz.ry / 2.0f - w / 2.0f;
  if (labpos.iplaby == -1)
    y = figori.yz;
  else if (labpos.iplaby == 1)
    y = figori.yz + figsiz.ry - w;
  ppagcha_(x, y, -1, labsiz.tlay, labsiz.tlay, horizontal ? 0.0f : 90.0f, labely);
  sdr_wfilcom("end   pfiglaby");
}

void pfiglab_(std::string_view labelx, std::string_view labely) {
  pfiglabx(labelx);
  pfiglaby(labely);
}

void pfigtit_(std::string_view title) {
  if (titsiz.ttit < 1.0e-35f || blank(title)) return;
  sdr_wfilcom("begin pfigtit_");
  float w = 0;
  cchawid_(title, fonnum.nufon, titsiz.ttit, titsiz.ttit, w);
  float h = titsiz.ttit;
  if (w > figsiz.rx) h = figsiz.rx * titsiz.ttit / w;
  // Beyond the x label band when on the side of the x values.
  titsiz.dtax = titpos.ipotit == grapos.ipgrax ? labsiz.dlxax + labsiz.tlax + 1.5f * h : 1.5f * h;
  const float x = figori.xz + figsiz.rx / 2.0f;
  const float y =
      titpos.ipotit == 1 ? figori.yz + figsiz.ry + titsiz.dtax : figori.yz - titsiz.dtax - h;
  ppagcha_(x, y, 0, h, h, 0.0f, title);
  sdr_wfilcom("end   pfigtit_");
}

}  // namespace peltalib
