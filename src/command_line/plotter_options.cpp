// The command line of plot_field_lines_xz. Without arguments the program
// keeps its dialogue on standard input; with files it draws each of them
// (plotter_batch.cpp), with the options of the output and the page.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "command_line/plotter_batch.hpp"
#include "command_line/program_options.hpp"
#include "graphics/peltalib.hpp"
#include "plotter/fieldplot.hpp"

namespace command_line {
namespace {

constexpr const char* kUsage =
    "plot_field_lines_xz [OPTIONS] FILE...\n  or:  plot_field_lines_xz [OPTIONS]";

constexpr const char* kDescription = R"(Draws each FILE, a file of magnetic field lines traced in the GSM frame, as
one page of the X-Z plane: the lines coloured by field strength, the
magnetosphere shaded inside a model magnetopause, the magnetopause and the
bow shock, the Earth, graduated axes, the dipole-axis and equator arrows and
a caption with the tilt angle. The page is written beside FILE, the last
four characters of its name (normally .dat) replaced by .ps, or by the
extension of --format; the report of each file goes to standard output.

The name of FILE carries, counted from 1: the quantity letter at position 4
(J multiplies the magnitudes by 50), the sign of the tilt at position 18
(m: negative), the dipole tilt in whole degrees at positions 19-20 and an
activity label at positions 22-24. FILE holds field lines one after the
other: a point count, then X Y Z (Earth radii) BX BY BZ (nT) for each point.

Each file is drawn in a process of its own; the reports keep the order of
the files. A file that cannot be drawn is reported with its name and the
reason, and the others are still drawn. The run ends with a summary line
such as "drew 339 of 340 files; 1 failed". With several files and a
terminal on standard error, a progress line shows the file being drawn.

The page can say more than the dialogue's page does: --legend adds the
colour bar of the field strengths, --extent shows another region,
--solar-wind shapes the boundaries from the solar wind, --title and --tilt
replace what the name gives. With --legend, --extent or --solar-wind,
everything is drawn inside the frame only.

Without FILE, the program asks for one file name on standard input and
draws it with the options given; with no argument at all, the report and
the page are those of the original tool.
)";

constexpr const char* kFooter = R"(Exit status:
  0  every file was drawn
  1  a file could not be drawn (the others were)
  2  usage error: an unknown option, a missing or wrong value

Examples:
  $ plot_field_lines_xz -f pdf -j 2 runs/*.dat
  $ plot_field_lines_xz -o page.pdf FL_BXZ_160160160_m20_AKp.dat
  $ plot_field_lines_xz --legend --extent -10,10,-10,10 --solar-wind 4,-5 FL.dat
  $ echo FL_BXZ_160160160_m20_AKp.dat | plot_field_lines_xz
)";

// The formats of the figure library's table, "ps, eps, pdf, svg or png"
// (with `prefix` before each: ".ps").
std::string format_list(const std::string& prefix, const std::string& last_joint) {
  const std::vector<peltalib::OutputFormat> formats = peltalib::output_formats();
  std::string list;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) list += i + 1 == formats.size() ? last_joint : ", ";
    list += prefix + std::string(formats[i].name);
  }
  return list;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool is_format(const std::string& text) {
  const std::vector<peltalib::OutputFormat> formats = peltalib::output_formats();
  return std::any_of(formats.begin(), formats.end(),
                     [&](const peltalib::OutputFormat& f) { return f.name == lower(text); });
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string extent_fault(const std::string& text) {
  const std::vector<float> v = real_values(text);
  if (v.size() != 4) return quoted(text) + " is not four numbers XMIN,XMAX,ZMIN,ZMAX (Earth radii)";
  for (const float e : v) {
    if (std::fabs(e) > 100.0f) return quoted(text) + " reaches beyond 100 Earth radii";
  }
  if (!(v[0] < v[1]) || !(v[2] < v[3])) {
    return quoted(text) + ": XMIN must be below XMAX and ZMIN below ZMAX";
  }
  const float width = v[1] - v[0], height = v[3] - v[2];
  if (width < 0.01f || height < 0.01f) return quoted(text) + " spans less than 0.01 Earth radius";
  return "";
}

std::string size_fault(const std::string& text) {
  const std::vector<float> v = real_values(text);
  if (v.size() != 2) return quoted(text) + " is not two numbers W,H (cm)";
  if (!peltalib::page_fit_allowed(v[0], v[1]))
    return quoted(text) + ": W and H must be from 1 to 200 cm";
  return "";
}

std::string solar_wind_fault(const std::string& text) {
  const std::vector<float> v = real_values(text);
  if (v.size() != 2 && v.size() != 3) {
    return quoted(text) + " is not PDYN,BZ or PDYN,BZ,MACH (nPa, nT, magnetosonic Mach number)";
  }
  if (!(v[0] > 0.0f)) return quoted(text) + ": the dynamic pressure PDYN must be above 0 nPa";
  if (v.size() == 3 && !(v[2] > 1.0f)) {
    return quoted(text) + ": the Mach number MACH must be above 1";
  }
  return "";
}

}  // namespace

int plot_field_lines_xz(int argc, char** argv) {
  if (argc <= 1) {
    fieldplot::plot_field_lines_xz();
    return 0;
  }
  ProgramOptions cl("plot_field_lines_xz", kUsage, kDescription, kFooter);
  CLI::App& app = cl.app();
  cl.app().get_formatter()->column_width(24);
  std::string output, format, jobs = "1", dpi;
  bool quiet = false;
  std::vector<std::string> files;
  CLI::Option* output_option =
      app.add_option("-o,--output", output,
                     "write the page of the one FILE to PATH; its extension chooses the "
                     "format: " + format_list(".", " or "))
          ->type_name("PATH")
          ->check(text_where(
              [](const std::string& p) { return !p.empty() && p.size() <= 255; },
              "a document name of 1 to 255 characters"));
  app.add_option("-f,--format", format,
                 "format of the pages written beside the files: " + format_list("", " or ") +
                     " (ps, the default); the last four characters of FILE are replaced by "
                     "the extension")
      ->type_name("FORMAT")
      ->check(text_where(is_format, "one of " + format_list("", ", ")))
      ->excludes(output_option);
  CLI::Option* dpi_option =
      app.add_option("--dpi", dpi, "resolution of PNG pages in dots per inch (default 150)")
          ->type_name("N")
          ->check(whole_number(10, 2400, "a resolution from 10 to 2400 dots per inch"));
  app.add_flag("-q,--quiet", quiet, "write only the errors and the summary line");
  CLI::Option* jobs_option =
      app.add_option("-j,--jobs", jobs,
                     "draw N files at once, each in a process of its own (default 1)")
          ->type_name("N")
          ->check(whole_number(1, 256, "a number of processes from 1 to 256"));
  bool legend = false;
  std::string extent, title, solar_wind, tilt;
  app.add_flag("--legend", legend,
               "add a colour bar of the field-strength bands and their bounds in nT beside "
               "the figure (made smaller), and the units to the axis titles");
  app.add_option("--extent", extent,
                 "show the region from XMIN to XMAX and ZMIN to ZMAX (Earth radii, at most 100 "
                 "out, at least 0.01 across) in place of -20..20, with graduations to match; a "
                 "region that is not square keeps equal scales, its frame shortened; the arrows "
                 "are sized to the region; everything is drawn inside the frame only")
      ->type_name("XMIN,XMAX,ZMIN,ZMAX")
      ->check(checked(extent_fault));
  CLI::Option* title_option =
      app.add_option("--title", title, "the title above the figure in place of the page's name, and the "
                     "Title of a PDF document")
          ->type_name("TEXT")
          ->check(text_where([](const std::string& t) { return t.size() <= 255; },
                             "a title of at most 255 characters"));
  app.add_option("--solar-wind", solar_wind,
                 "draw the magnetopause of Shue et al. (1998) for the dynamic pressure PDYN "
                 "(nPa) and the interplanetary BZ (nT), and the bow shock at its stand-off "
                 "for the magnetosonic Mach number MACH (default 8); the caption under the "
                 "figure gives the model and its inputs")
      ->type_name("PDYN,BZ[,MACH]")
      ->check(checked(solar_wind_fault));
  CLI::Option* tilt_option =
      app.add_option("--tilt", tilt,
                     "the dipole tilt in degrees in place of the one the file's name gives "
                     "(a warning says when they differ)")
          ->type_name("DEG")
          ->check(real_number([](float t) { return t >= -90.0f && t <= 90.0f; },
                              "a tilt in degrees from -90 to 90"));
  bool transparent = false, crop = false;
  std::string size;
  app.add_flag("--transparent", transparent,
               "a transparent background on PNG and SVG pages in place of white paper");
  CLI::Option* crop_option = app.add_flag(
      "--crop", crop, "make PDF, SVG and PNG pages the extent inked plus 2 mm, not the sheet");
  app.add_option("--size", size,
                 "scale what is inked into PDF, SVG and PNG pages of W x H cm, centred with "
                 "2 mm around (e.g. 25.4,14.29 for a 16:9 slide)")
      ->type_name("W,H")
      ->check(checked(size_fault))
      ->excludes(crop_option);
  app.add_option("FILE", files)->group("")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  cl.refuse_unknown_options();

  if (!output.empty() && files.size() > 1) {
    cl.usage_error("--output names the page of one file, and " + std::to_string(files.size()) +
                   " files are given");
  }
  fieldplot::PageOptions options;
  options.output = output;
  if (!format.empty()) options.extension = "." + lower(format);
  if (dpi_option->count() > 0) {
    // Only a PNG page has a resolution: a --dpi that changes nothing is a
    // mistake worth saying.
    const std::string name = lower(output);
    const bool png = output.empty() ? options.extension == ".png" : name.ends_with(".png");
    if (!png) cl.usage_error("--dpi sets the resolution of PNG pages: add -f png or -o NAME.png");
    options.dpi = integer_value(dpi);
  }
  options.legend = legend;
  if (!extent.empty()) {
    const std::vector<float> e = real_values(extent);
    options.extent = fieldplot::Extent{e[0], e[1], e[2], e[3]};
  }
  if (title_option->count() > 0) options.title = title;
  if (!solar_wind.empty()) {
    const std::vector<float> w = real_values(solar_wind);
    options.solar_wind = fieldplot::SolarWind{w[0], w[1], w.size() == 3 ? w[2] : 8.0f};
  }
  if (tilt_option->count() > 0) options.tilt = real_value(tilt);
  options.transparent = transparent;
  options.crop = crop;
  if (!size.empty()) {
    const std::vector<float> wh = real_values(size);
    options.size = std::make_pair(wh[0], wh[1]);
  }
  options.creator = "plot_field_lines_xz " FIELDPLOT_VERSION;
  if (files.empty()) {
    // The dialogue, with the options of the page.
    if (jobs_option->count() > 0 || quiet) {
      cl.usage_error("--jobs and --quiet apply to files given as arguments");
    }
    fieldplot::plot_field_lines_xz(options);
    return 0;
  }
  BatchSettings settings;
  settings.jobs = integer_value(jobs);
  settings.quiet = quiet;
  return draw_files(files, options, settings);
}

}  // namespace command_line
