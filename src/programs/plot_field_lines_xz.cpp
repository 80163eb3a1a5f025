// plot_field_lines_xz: draws a file of traced magnetic field lines in the
// X-Z plane of the GSM frame as one page (PostScript, or PDF, SVG, PNG).
#include <cstdio>
#include <string>
#include <string_view>

#include "common/stop.hpp"
#include "plotter/fieldplot.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: plot_field_lines_xz [-f ps|pdf|svg|png]\n"
    "Asks for a field-line file name on standard input and draws its lines in\n"
    "the X-Z plane of the GSM frame, on a page written beside the file (its\n"
    "name with the last four characters replaced by the format's extension).\n"
    "\n"
    "  -f, --format FORMAT  format of the page: ps (default), pdf, svg or png\n"
    "  -h, --help           this text\n";

}  // namespace

int main(int argc, char** argv) {
  std::string extension = ".ps";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((arg == "-f" || arg == "--format") && i + 1 < argc) {
      const std::string_view format = argv[++i];
      if (format == "ps" || format == "pdf" || format == "svg" || format == "png") {
        extension = "." + std::string(format);
        continue;
      }
      std::fprintf(stderr, "plot_field_lines_xz: unknown format \"%s\" (ps, pdf, svg or png)\n%s",
                   argv[i], kUsage);
      return 2;
    }
    std::fprintf(stderr, "plot_field_lines_xz: unexpected argument \"%s\"\n%s", argv[i], kUsage);
    return 2;
  }
  return common::run_program([&] {
    fieldplot::plot_field_lines_xz(extension);
    return 0;
  });
}
