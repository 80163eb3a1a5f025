// The run of plot_field_lines_xz: the dialogue, the file-name fields, the
// document, the reading, selection and drawing phases with their banners and
// counts. Every input error stops the run with a message naming the file,
// and a document already opened is first closed so that it stays valid.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boundaries/boundaries.hpp"
#include "common/fixed_text.hpp"
#include "common/free_form_reader.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/signals.hpp"
#include "common/stop.hpp"
#include "graphics/peltalib.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot {
namespace {

constexpr std::int32_t kDocumentUnit = 17;

void banner(std::string_view title) {
  common::list_print("---------");
  common::list_print(title);
  common::list_print("---------");
}

// The tilt given on the command line in place of the name's, with a
// warning when the name gives another one.
void use_tilt(NameFields& f, float tilt) {
  const bool name_has_tilt = f.flname[18] != ' ' || f.flname[19] != ' ';
  if (name_has_tilt && tilt != f.dta) {
    auto degrees = [](float v) {
      const std::string text = common::format_f(v, 5, 1);
      return text.substr(text.find_first_not_of(' '));
    };
    const std::string warning =
        "plot_field_lines_xz: warning: " + std::string(common::trimmed(f.flname)) +
        ": the name gives a tilt of " + degrees(f.dta) + " degrees; drawn with --tilt " +
        degrees(tilt);
    common::print_warning(warning);
  }
  f.dta = tilt;
  f.valdip = common::format_f(tilt, 5, 1);
}

// The complete page, drawn in memory, written to standard output whole.
void write_to_standard_output(const peltalib::MemoryDocument& memory) {
  for (const std::string& file : memory.files()) {
    if (std::fwrite(file.data(), 1, file.size(), stdout) != file.size()) break;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int error = errno;
    std::clearerr(stdout);
    common::stop_run(
        std::string("plot_field_lines_xz: cannot write the page to standard output: ") +
        std::strerror(error));
  }
}

}  // namespace

void plot_field_lines_xz(const PageOptions& options) {
  common::list_print(std::string(74, 'x'));
  common::list_print();
  common::list_print("FL file name? ex: Field_Lines/FL_BXZ_160160160_p00_AKp.dat");

  std::string typed;
  if (!common::stdin_reader().read_line(typed))
    common::stop_run("plot_field_lines_xz: no field-line file name on standard input");
  plot_field_line_file(typed, options);
}

void plot_field_line_file(std::string_view typed, const PageOptions& options) {
  NameFields f;
  std::string error;
  const bool name_ok = parse_name_fields(typed, f, error);
  common::list_print(f.flpath);
  common::list_print("flname=", common::trimmed(f.flname));
  if (!name_ok)
    common::stop_run("plot_field_lines_xz: " + std::string(common::trimmed(f.flname)) + ": " +
                     error);
  f.psfile = common::padded(page_name(typed, options), 255);
  if (options.tilt) use_tilt(f, *options.tilt);

  if (common::trimmed_length(f.flpath) == 0)
    common::stop_run("plot_field_lines_xz: no field-line file name was given");

  const std::string dashes(66, '-');
  common::list_print(dashes);
  common::list_print("flname= ", common::trimmed(f.flname), "  dta=", f.dta, " kp=", f.ckp);
  common::list_print(dashes);
  common::list_print("valdip=", f.valdip);

  // The field-line file is checked and opened before anything is created.
  const std::string path(common::trimmed(f.flpath));
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    common::stop_run("plot_field_lines_xz: " + path +
                     (S_ISDIR(st.st_mode) ? ": is a directory" : ": is not a regular file") +
                     ", not a field-line file");
  }
  common::FreeFormReader reader;
  if (!reader.open(path))
    common::stop_run("plot_field_lines_xz: " + path +
                     ": cannot open: " + std::strerror(reader.error()));
  // With --tilt the name's tilt is not used: use_tilt has said what differs.
  for (const auto& warning : options.tilt ? std::vector<std::string>{} : name_field_warnings(f)) {
    common::print_warning(
        "plot_field_lines_xz: warning: " + std::string(common::trimmed(f.flname)) + ": " + warning);
  }

  // A name given on the command line may name the input itself (-f pdf on
  // "x.pdf"): it would be emptied before it is read.
  const bool to_standard_output = page_to_standard_output(options);
  std::error_code same_error;
  if (!to_standard_output &&
      std::filesystem::equivalent(path, std::string(common::trimmed(f.psfile)), same_error)) {
    common::stop_run("plot_field_lines_xz: " + path +
                     ": the page would be written over the field-line file itself");
  }
  std::optional<peltalib::MemoryDocument> memory;
  if (to_standard_output) memory.emplace();
  open_page(f, options);

  common::list_print("---------");
  common::list_print("read field lines", f.dta);
  common::list_print("---------");
  FieldLineStore store;
  std::string read_error;
  // A stop closes the document begun with its trailer and keeps it under its
  // unfinished name, leaving any earlier page of that name untouched.
  if (!read_field_lines(reader, path, store, read_error)) common::stop_run(read_error);
  common::list_print("nb lus    =", store.size());
  if (store.size() == 0) {
    common::print_warning("plot_field_lines_xz: warning: " + path +
                          ": the file holds no field line");
  }
  finish_page(f, store, options);
  if (memory) write_to_standard_output(*memory);
}

bool page_to_standard_output(const PageOptions& options) {
  return options.output == kStandardOutputPage;
}

std::string page_name(std::string_view typed, const PageOptions& options) {
  if (!options.output.empty() && !page_to_standard_output(options)) return options.output;
  const std::string beside =
      output_beside(common::padded(typed.substr(0, std::min<std::size_t>(typed.size(), 255)), 255),
                    options.extension);
  return std::string(common::trimmed(beside));
}

void open_page(const NameFields& f, const PageOptions& options) {
  // Every front comes here: a wind without drawable boundaries is refused
  // before the document is opened.
  if (const auto& wind = options.solar_wind) {
    const std::string fault = boundaries::solar_wind_fault(wind->pdyn, wind->bz, wind->mach);
    if (!fault.empty()) common::stop_run("plot_field_lines_xz: solar wind: " + fault);
  }
  const Extent extent = options.extent.value_or(Extent{-20.0f, 20.0f, -20.0f, 20.0f});
  auto& g = fieldmodel::dim_grid;
  g.x1 = extent.xmin;
  g.x2 = extent.xmax;
  g.y1 = extent.zmin;
  g.y2 = extent.zmax;
  g.z1 = extent.zmin;
  g.z2 = extent.zmax;
  reset_line_hue();
  peltalib::reset_run_state();
  if (options.dpi) peltalib::dpagres_(*options.dpi);
  peltalib::dpagtra_(options.transparent ? 1 : 0);
  peltalib::dpagcro_(options.crop ? 1 : 0);
  if (options.size)
    peltalib::dpagfit_(options.size->first, options.size->second);
  else
    peltalib::dpagfit_(0.0f, 0.0f);
  peltalib::dpagtit_(options.title.value_or(""));
  peltalib::dpagcre_(options.creator);
  peltalib::dopegra_(kDocumentUnit, f.psfile);
  set_up_figure(options);
  draw_fixed_parts_before_lines(f, options);
}

void finish_page(const NameFields& f, FieldLineStore& store, const PageOptions& options) {
  const std::int32_t nl = store.size();
  banner("select field lines");
  const float seuil = 0.6f;
  std::int32_t nbeli = 0;
  std::vector<std::int32_t> iplot;
  select_field_lines(store, seuil, iplot, nbeli);
  common::list_print("nb elimine=", nbeli);

  banner("plot field lines");
  peltalib::dlinwid_(1);
  if (f.bj == 'J') store.scale_magnitudes(50.0f);
  std::int32_t nbplo = 0;
  for (std::int32_t n = 0; n < nl; ++n) {
    common::stop_if_interrupted();
    sablier(nl, n + 1);
    // Every kept line is counted; one without points has nothing to draw.
    if (iplot[static_cast<std::size_t>(n)] == 1) {
      nbplo += 1;
      if (store.count(n) < 1) continue;
      if (options.inside_frame_only()) {
        plot_line_in_frame(store.x(n), store.z(n), store.b0(n), store.count(n));
      } else {
        plot_line(store.x(n), store.z(n), store.b0(n), store.count(n));
      }
    }
  }

  common::list_print();
  common::list_print("nb lus    =", nl);
  common::list_print("nb elimine=", nbeli);
  common::list_print("nb plot   =", nbplo);

  draw_fixed_parts_after_lines(options);
  peltalib::dclogra_();
}

std::string extent_fault(const Extent& e) {
  for (const float v : {e.xmin, e.xmax, e.zmin, e.zmax}) {
    if (!(std::fabs(v) <= 100.0f)) return " reaches beyond 100 Earth radii";
  }
  if (!(e.xmin < e.xmax) || !(e.zmin < e.zmax)) {
    return ": XMIN must be below XMAX and ZMIN below ZMAX";
  }
  const float width = e.xmax - e.xmin, height = e.zmax - e.zmin;
  if (width < 0.01f || height < 0.01f) return " spans less than 0.01 Earth radius";
  return "";
}

std::string solar_wind_fault(const SolarWind& w) {
  const std::string fault = boundaries::solar_wind_fault(w.pdyn, w.bz, w.mach);
  return fault.empty() ? fault : ": " + fault;
}

}  // namespace fieldplot
