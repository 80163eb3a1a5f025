#include "fieldplot.hpp"

namespace fieldplot {

void plot_field_lines_xz() {}

}  // namespace fieldplot
