// Initialised data of the state blocks: the font table is part of the
// program's data from the start, although its names can only be looked up
// once a document is opened (nbfont stays 0 until then).
#include "graphics/state.hpp"

#include "graphics/document/paper_and_font_tables.hpp"

namespace peltalib {

fontes_block::fontes_block() {
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    fontps[i] = kFonts[i].postscript_name;
    alias[i] = kFonts[i].alias;
  }
}

}  // namespace peltalib
