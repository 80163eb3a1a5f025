// The fixed parts of the figure around the field lines.
#include "common/fixed_text.hpp"
#include "common/list_output.hpp"
#include "fieldplot.hpp"

namespace fieldplot {

void draw_fixed_parts_before_lines(const NameFields& fields) {
  common::list_print("magnetopause KV");
  common::list_print("bow shock");
  const std::string bid = " theta=" + fields.valdip;
  common::list_print(common::trimmed(bid));
}

void draw_fixed_parts_after_lines() {}

}  // namespace fieldplot
