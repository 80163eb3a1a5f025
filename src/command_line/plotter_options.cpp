// The command line of plot_field_lines_xz. Without arguments the program
// keeps its dialogue on standard input; with files it draws each of them
// (plotter_batch.cpp), with the options of the output and the page.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "boundaries/boundaries.hpp"
#include "command_line/command_line.hpp"
#include "command_line/plotter_batch.hpp"
#include "command_line/program_options.hpp"
#include "common/list_output.hpp"
#include "graphics/driver/driver.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"

namespace command_line {
namespace {

// Printed after "Usage: ", whose seven characters match the seven of "  or:  ", so the two forms
// line up.
constexpr const char* kUsage =
    "plot_field_lines_xz [OPTIONS] FILE...\n  or:  plot_field_lines_xz [OPTIONS]";

// HelpLayout prints this text as it stands, without wrapping, so its line breaks are those on the
// screen. The newline at its end and the one before "Options:" make the blank line between them.
constexpr const char* kPlotterDescription =
    R"(Draws each FILE, a file of magnetic field lines traced in the GSM frame, as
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

N files are drawn at once with -j N, on threads of one process, each as a
run of its own would draw it; the reports keep the order of the files. A file that cannot be drawn is reported with its name and the
reason, and the others are still drawn; of two files that would give one
page, only the first is drawn. The run ends with a summary line
such as "drew 339 of 340 files; 1 failed". With several files and a
terminal on standard error, a progress line shows the file being drawn.

The page can say more than the dialogue's page does: --legend adds the
colour bar of the field strengths, --extent shows another region,
--solar-wind shapes the boundaries from the solar wind, --title and --tilt
replace what the name gives. With --legend, --extent or --solar-wind,
everything is drawn inside the frame only.

With -o /dev/stdout and one FILE, the page is written to standard output
(in the format of --format, PostScript by default) once it is complete,
and the reports and the summary go to standard error; the page is the one
written beside FILE otherwise, title included, and no file is written.

Without FILE, the program asks for one file name on standard input and
draws it with the options given; with no argument at all, the report and
the page are those of the original tool.
)";

// Statuses 0 and 1 are what draw_files() returns; 2 is what usage_error() passes on. Change them
// together.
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

namespace driver = peltalib::driver;

// "ps, eps, pdf, svg, png" or ".ps, .eps, .pdf, .svg or .png": the formats
// of the library's table.
std::string format_list(bool extensions, std::string_view last_separator) {
  // The last separator goes before the final entry alone: three entries a, b, c with " or " give
  // "a, b or c", while ", " gives a plain list.
  const auto table = driver::format_table();
  std::string list;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) list += i + 1 == table.size() ? last_separator : ", ";
    list += extensions ? table[i].extension : table[i].name;
  }
  return list;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Like the other readers here, returns an empty string when the text is accepted and the message
// to show when it is not. What it stores is the extension, not the name typed: "PDF" matches the
// entry pdf and stores ".pdf". A refused text leaves the extension as it was.
std::string read_format(const std::string& text, std::string& extension) {
  for (const driver::FormatEntry& entry : driver::format_table()) {
    if (entry.name == lower(text)) {
      extension = entry.extension;
      return "";
    }
  }
  return quoted(text) + " is not one of " + format_list(false, ", ");
}

// The name of one page: its extension must choose a format, and it must not
// name a directory (the page would become DIR.ps, or /.ps).
std::string read_output(const std::string& text, std::string& output) {
  if (text.empty() || text.size() > 255) {
    return quoted(text) + " is not a document name of 1 to 255 characters";
  }
  // The word struct is required, since stat is also the name of the function called below.
  struct stat st {};
  // A trailing slash is refused even if no such directory exists yet. A stat that fails is no
  // refusal, because the page normally does not exist before it is written. The name suggested
  // gets a slash only if it lacks one: both "out" and "out/" give "out/page.pdf".
  if (text.back() == '/' || (::stat(text.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    return quoted(text) + " is a directory: name the page in it, such as " +
           (text.back() == '/' ? text : text + "/") + "page.pdf";
  }
  // Standard output takes the whole page once complete, the reports going
  // elsewhere; any other device would take it in place.
  if (text == fieldplot::kStandardOutputPage) {
    // Accepted before the two tests below, either of which would refuse it: the name begins with
    // /dev/ and has no extension to choose a format by.
    output = text;
    return "";
  }
  if (text.starts_with("/dev/") || text.starts_with("/proc/")) {
    return quoted(text) + " is not a file: name a file for the page, such as page.ps";
  }
  // After this test, a name kept in options.output either is standard output or has an extension
  // that gives a format, which the comparison with --format and the --dpi check in
  // plot_field_lines_xz() count on.
  if (!driver::format_of_extension(text)) {
    return quoted(text) +
           " does not end in the extension of a format: " + format_list(true, " or ");
  }
  output = text;
  return "";
}

std::string read_extent(const std::string& text, fieldplot::Extent& extent) {
  // real_values() returns an empty list when a number cannot be read, so the test of the count
  // refuses "-10,10,x,10" as well as a list of three.
  const std::vector<float> v = real_values(text);
  if (v.size() != 4) return quoted(text) + " is not four numbers XMIN,XMAX,ZMIN,ZMAX (Earth radii)";
  // Built apart and copied to the target after the check, so a refused region does not replace the
  // one already there.
  const fieldplot::Extent asked{v[0], v[1], v[2], v[3]};
  // The fault is joined straight to the quoted text, so it has to bring its own separator;
  // read_solar_wind() adds the colon itself.
  if (const std::string fault = fieldplot::extent_fault(asked); !fault.empty()) {
    return quoted(text) + fault;
  }
  extent = asked;
  return "";
}

// A page of W x H cm.
std::string read_size(const std::string& text, std::pair<float, float>& size) {
  const std::vector<float> v = real_values(text);
  if (v.size() != 2) return quoted(text) + " is not two numbers W,H (cm)";
  // The library decides; the limits of 1 and 200 cm in the message are written by hand and must
  // follow any change of page_fit_allowed().
  if (!peltalib::page_fit_allowed(v[0], v[1])) {
    return quoted(text) + ": W and H must be from 1 to 200 cm";
  }
  size = std::make_pair(v[0], v[1]);
  return "";
}

// The boundaries library judges whether the wind gives boundaries at all.
std::string read_solar_wind(const std::string& text, fieldplot::SolarWind& wind) {
  const std::vector<float> v = real_values(text);
  if (v.size() != 2 && v.size() != 3) {
    return quoted(text) + " is not PDYN,BZ or PDYN,BZ,MACH (nPa, nT, magnetosonic Mach number)";
  }
  // "4,-5" gives a pressure of 4, a BZ of -5 and the Mach number 8. The default is repeated in the
  // help text of --solar-wind.
  wind = fieldplot::SolarWind{v[0], v[1], v.size() == 3 ? v[2] : 8.0f};
  const std::string fault = boundaries::solar_wind_fault(wind.pdyn, wind.bz, wind.mach);
  // An empty fault means the wind is accepted, and is returned unchanged: putting the quoted text
  // before it would turn the acceptance into a refusal.
  return fault.empty() ? fault : quoted(text) + ": " + fault;
}

}  // namespace

int plot_field_lines_xz(int argc, char** argv) {
  // Handled before any option is set up: the dialogue without arguments takes no PageOptions from
  // here, unlike the one further down.
  if (argc <= 1) {
    fieldplot::plot_field_lines_xz();
    return 0;
  }
  ProgramOptions cl("plot_field_lines_xz", kUsage, kPlotterDescription, kFooter);
  CLI::App& app = cl.app();
  cl.app().get_formatter()->column_width(24);
  fieldplot::PageOptions options;
  BatchSettings settings;
  // Kept apart from options.extension, so that the default there stays until --format is known to
  // have been given and to agree with --output.
  std::string format_extension;
  std::vector<std::string> files;
  // The pointers kept from add_value() serve to count uses after parsing: the stored values alone
  // do not tell a default from the same value typed.
  CLI::Option* output_option = add_value<std::string>(
      app, "-o,--output", options.output,
      "write the page of the one FILE to PATH; its extension chooses the format: " +
          format_list(true, " or ") +
          "; /dev/stdout writes the page to standard output (format of --format), the reports "
          "to standard error",
      "PATH", read_output);
  CLI::Option* format_option = add_value<std::string>(
      app, "-f,--format", format_extension,
      "format of the pages written beside the files: " + format_list(false, " or ") +
          " (ps, the default); the last four characters of FILE are replaced by the extension "
          "(with -o, the same format as its extension)",
      "FORMAT", read_format);
  // Stored whatever the page's format is; whether it has any effect can be judged only after
  // parsing, once --output and --format are both known.
  CLI::Option* dpi_option = add_value<std::int32_t>(
      app, "--dpi", options.dpi, "resolution of PNG pages in dots per inch (default 150)", "N",
      whole_number_in(10, 2400, "a resolution from 10 to 2400 dots per inch"));
  app.add_flag("-q,--quiet", settings.quiet, "write only the errors and the summary line");
  CLI::Option* jobs_option = add_value<std::int32_t>(
      app, "-j,--jobs", settings.jobs, "draw N files at once, on N threads (default 1)", "N",
      whole_number_in(1, 256, "a number of processes from 1 to 256"));
  app.add_flag("--legend", options.legend,
               "add a colour bar of the field-strength bands and their bounds in nT beside "
               "the figure (made smaller), and the units to the axis titles");
  add_value<fieldplot::Extent>(
      app, "--extent", options.extent,
      "show the region from XMIN to XMAX and ZMIN to ZMAX (Earth radii, at most 100 out, at "
      "least 0.01 across) in place of -20..20, with graduations to match; a region that is not "
      "square keeps equal scales, its frame shortened; the arrows are sized to the region; "
      "everything is drawn inside the frame only",
      "XMIN,XMAX,ZMIN,ZMAX", read_extent);
  add_value<std::string>(
      app, "--title", options.title,
      "the title above the figure in place of the page's name, and the Title of a PDF document",
      "TEXT",
      text_that([](const std::string& t) { return t.size() <= 255; },
                "a title of at most 255 characters"));
  // The template argument names the type that read_solar_wind() fills. The target itself is tested
  // further down, and the warnings are skipped when no wind was given.
  add_value<fieldplot::SolarWind>(
      app, "--solar-wind", options.solar_wind,
      "draw the magnetopause of Shue et al. (1998) for the dynamic pressure PDYN (nPa) and the "
      "interplanetary BZ (nT), and the bow shock at its stand-off for the magnetosonic Mach "
      "number MACH (default 8); the caption under the figure gives the model and its inputs. "
      "A wind whose boundaries cannot be drawn is refused; one outside the measurements of the "
      "fit is drawn with a warning",
      "PDYN,BZ[,MACH]", read_solar_wind);
  // The variable hides the function of the same name from its own declaration on, so the call has
  // to be qualified.
  const std::string tilt_range = command_line::tilt_range();
  add_value<float>(app, "--tilt", options.tilt,
                   "the dipole tilt in degrees (" + tilt_range +
                       ") in place of the one the file's name gives (a warning says when they "
                       "differ)",
                   "DEG",
                   real_number_in(
                       [](float t) {
                         // The limit is the one tilt_range() prints, so check and message agree.
                         // Both ends are accepted, fractions too, unlike the whole degrees of
                         // tilt_reader(); a NaN would fail the comparisons and be refused.
                         const auto most = static_cast<float>(fieldmodel::kMaxDipoleTilt);
                         return t >= -most && t <= most;
                       },
                       "a tilt in degrees " + tilt_range));
  app.add_flag("--transparent", options.transparent,
               "a transparent background on PNG and SVG pages in place of white paper");
  // --size first: of the two, its message names it first.
  CLI::Option* size_option = add_value<std::pair<float, float>>(
      app, "--size", options.size,
      "scale what is inked into PDF, SVG and PNG pages of W x H cm, centred with 2 mm around "
      "(e.g. 25.4,14.29 for a 16:9 slide)",
      "W,H", read_size);
  // The exclusion is set on the CLI11 option directly, not through ProgramOptions::excludes(), so
  // no wording of ours is recorded and parse() shows the message of CLI11.
  app.add_flag("--crop", options.crop,
               "make PDF, SVG and PNG pages the extent inked plus 2 mm, not the sheet")
      ->excludes(size_option);
  // TakeAll is what makes a list of files possible: under the TakeLast default of ProgramOptions,
  // "a.dat b.dat" would leave b.dat alone.
  app.add_option("FILE", files)->group("")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cl.parse(argc, argv);
  // Done before the files are counted: the value after a mistyped option, as in "--titel x
  // FL.dat", ends up among the files, and the errors below would speak of two files instead of the
  // option.
  cl.refuse_unknown_options();

  // TakeLast would quietly keep the last name, but count() still counts the earlier ones, so "-o
  // a.ps -o b.ps" is refused here.
  if (output_option->count() > 1) {
    cl.usage_error("--output is given " + std::to_string(output_option->count()) +
                   " times: a page has one name");
  }
  if (!options.output.empty() && files.size() > 1) {
    cl.usage_error("--output names the page of one file, and " + std::to_string(files.size()) +
                   " files are given");
  }
  // Taken once, for the three checks below that treat standard output apart: its name gives no
  // format, so --format or the default does.
  const bool to_standard_output = fieldplot::page_to_standard_output(options);
  if (format_option->count() > 0) {
    // "-o page.pdf -f pdf" passes and "-o page.pdf -f svg" is refused. In the message, substr(1)
    // drops the dot, turning ".svg" back into the name svg.
    if (!options.output.empty() && !to_standard_output &&
        driver::format_for(options.output) != driver::format_for(format_extension)) {
      cl.usage_error("--format " + format_extension.substr(1) + " and --output " + options.output +
                     " ask for two formats");
    }
    // Must precede the --dpi check, which reads the extension when --output names no file.
    options.extension = format_extension;
  }
  // Only a PNG page has a resolution: a --dpi that changes nothing is a
  // mistake worth saying.
  if (dpi_option->count() > 0 && driver::format_for(options.output.empty() || to_standard_output
                                                        ? options.extension
                                                        : options.output) != driver::Format::png) {
    // "-f png --dpi 300" passes, also with "-o /dev/stdout"; "-o page.pdf --dpi 300" is refused,
    // as the extension of a named page decides.
    cl.usage_error("--dpi sets the resolution of PNG pages: add -f png or -o NAME.png");
  }
  // Warned about here, once for the whole run, since the same wind applies to all the files.
  if (const auto& wind = options.solar_wind) {
    for (const std::string& warning :
         boundaries::solar_wind_warnings(wind->pdyn, wind->bz, wind->mach)) {
      common::print_warning("plot_field_lines_xz: warning: --solar-wind: " + warning);
    }
  }
  // The version is joined to the name as an adjacent literal, so the macro must expand to a string
  // literal.
  options.creator = "plot_field_lines_xz " FIELDPLOT_VERSION;
  // Options alone, such as "--legend", lead here: argc is above 1 but no file was named.
  if (files.empty()) {
    // The dialogue, with the options of the page.
    if (jobs_option->count() > 0 || settings.quiet) {
      // The count is tested rather than the value, so "-j 1" is refused too, though 1 is the
      // default.
      cl.usage_error("--jobs and --quiet apply to files given as arguments");
    }
    // The dialogue's prompt and reports are on standard output.
    if (to_standard_output) {
      cl.usage_error("--output " + options.output + " writes the page of a FILE given as argument");
    }
    fieldplot::plot_field_lines_xz(options);
    return 0;
  }
  return draw_files(files, options, settings);
}

}  // namespace command_line
