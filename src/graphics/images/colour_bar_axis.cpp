// The graduated colour bar: the current map as a horizontal bar, reversed so
// that it reads like a field image from cscaima_ (low values on the left),
// framed, and made the current figure with an x axis from xmin to xmax on
// its bottom side. The figure settings are left as the bar set them.
#include <string>

#include "graphics/peltalib.hpp"

namespace peltalib {

void ppagcmgh(float orix, float oriy, float sizx, float sizy, float xmin, float xmax, float tgra) {
  ppagcmah(orix, oriy, sizx, sizy, 1);
  ppagrec_(orix, oriy, sizx, sizy);
  float x1 = 0, x2 = 0, bgx = 0, sgx = 0;
  std::string fx(8, ' ');
  cfiggra_(xmin, xmax, x1, x2, bgx, sgx, fx);
  dfigori_(orix, oriy);
  dfigsiz_(sizx, sizy);
  dfiglimx(xmin, xmax);
  dstipos_("o ", "ii");
  dstisiz_(sizy / 5.0f, sizy / 10.0f);
  dgrasiz_(tgra, tgra);
  // Graduations referred to the rounded lower limit, a multiple of the step.
  pfiggrax(x1, bgx, sgx, fx);
}

}  // namespace peltalib
