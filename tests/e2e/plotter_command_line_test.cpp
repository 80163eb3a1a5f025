// The plotter's command line as a user runs it: files as arguments drawn
// into the same pages and reports as the dialogue gives, failures reported
// while the other files are still drawn, several processes keeping the
// order of the reports, output names and formats, usage errors (status 2),
// and the progress line on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun run_in(const std::string& dir, const std::string& args, const std::string& input = "") {
  CommandRun r;
  r.status = testing_support::run_command("cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ + " " + args,
                                          input, r.out, r.err);
  return r;
}

using testing_support::kExampleFile;
const std::string kFormatCases = "FL_BXZ_160160160_p15_fmt.dat";

// A directory of its own for the plotter's files (the scratch directory
// also holds the captured output of every command).
std::string work_dir() {
  const std::string dir = testing_support::scratch_dir() + "/work";
  fs::create_directories(dir);
  return dir;
}

// A work directory holding the bundled example and the format fixture.
std::string directory_with_fixtures() {
  const std::string dir = work_dir();
  const std::string source(FIELDPLOT_SOURCE_DIR);
  fs::copy_file(source + "/examples/" + kExampleFile, dir + "/" + kExampleFile,
                fs::copy_options::overwrite_existing);
  fs::copy_file(source + "/tests/e2e/fixtures/" + kFormatCases, dir + "/" + kFormatCases,
                fs::copy_options::overwrite_existing);
  return dir;
}

std::string stem(const std::string& name) { return name.substr(0, name.size() - 4); }

// The dialogue's output without its three prompt lines: what the command
// line reports for the same file.
std::string without_prompt(const std::string& dialogue) {
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = dialogue.find('\n', at) + 1;
  return dialogue.substr(at);
}

std::string golden(const std::string& name) {
  return read_file(std::string(FIELDPLOT_SOURCE_DIR) + "/tests/e2e/golden/" + name);
}

std::string masked(const std::string& text) { return testing_support::mask_clock(text); }

TEST(PlotterCommandLine, FilesGiveTheDialoguesReportsAndPagesAndAFailureStopsOnlyItsFile) {
  const std::string dir = directory_with_fixtures();
  const std::string bad = "FL_BXZ_160160160_p00_bad.dat";
  testing_support::write_file(dir + "/" + bad, "2\n1 0 2 10 0 0\n1 0 x2 10 0 0\n");
  // The failing file's report as the dialogue gives it.
  const CommandRun dialogue = run_in(dir, "", bad + "\n");
  ASSERT_EQ(dialogue.status, 1);

  const CommandRun r = run_in(dir, kExampleFile + " " + bad + " missing.dat " + kFormatCases);
  EXPECT_EQ(r.status, 1);
  const std::string expected_out =
      without_prompt(golden("example.out")) + masked(without_prompt(dialogue.out)) +
      // The missing file is reported up to the attempt to open it.
      masked(without_prompt(run_in(dir, "", "missing.dat\n").out)) +
      without_prompt(golden("fmt.out")) + "drew 2 of 4 files; 2 failed\n";
  EXPECT_EQ(masked(r.out), expected_out);
  // The failing file's messages too, its unfinished page kept aside.
  EXPECT_EQ(dialogue.err,
            "FL_BXZ_160160160_p00_bad.dat, line 3: \"x2\" is not a number\n"
            "the unfinished file is kept as FL_BXZ_160160160_p00_bad.partial.ps\n");
  EXPECT_EQ(
      r.err,
      dialogue.err + "plot_field_lines_xz: missing.dat: cannot open: No such file or directory\n");
  // The pages are those of the dialogue, byte for byte.
  EXPECT_EQ(masked(read_file(dir + "/" + stem(kExampleFile) + ".ps")), golden("example.ps"));
  EXPECT_EQ(masked(read_file(dir + "/" + stem(kFormatCases) + ".ps")), golden("fmt.ps"));
  testing_support::expect_ghostscript_accepts(dir + "/" + stem(kExampleFile) + ".ps");
  EXPECT_FALSE(fs::exists(dir + "/missing.ps"));
}

// Options without a file: the dialogue, its page changed by the options.
TEST(PlotterCommandLine, OptionsWithoutFilesKeepTheDialogue) {
  const std::string dir = directory_with_fixtures();
  const CommandRun r = run_in(dir, "--title 'Run 7' -f ps", kFormatCases + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(masked(r.out), golden("fmt.out"));
  const std::string page = read_file(dir + "/" + stem(kFormatCases) + ".ps");
  EXPECT_NE(page.find("(Run 7)"), std::string::npos);
  EXPECT_EQ(page.find("(" + stem(kFormatCases) + ".ps)"), std::string::npos);
  testing_support::expect_ghostscript_accepts(dir + "/" + stem(kFormatCases) + ".ps");
}

TEST(PlotterCommandLine, EveryFailureNamesItsFile) {
  const std::string dir = work_dir();
  std::string too_many;
  for (int i = 0; i < 5001; ++i) too_many += "1\n0.5 0 0.5 20 0 0\n";
  testing_support::write_file(dir + "/FL_BXZ_160160160_p00_max.dat", too_many);
  testing_support::write_file(dir + "/FL_BXZ_160160160_pab_AKp.dat", "0\n");
  const std::string long_name(300, 'a');
  const CommandRun r =
      run_in(dir, "-q FL_BXZ_160160160_p00_max.dat FL_BXZ_160160160_pab_AKp.dat " + long_name);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "drew 0 of 3 files; 3 failed\n");
  const auto lines = testing_support::split_lines(r.err);
  ASSERT_GE(lines.size(), 3u) << r.err;
  for (const std::string name : {"FL_BXZ_160160160_p00_max.dat", "FL_BXZ_160160160_pab_AKp.dat"}) {
    EXPECT_NE(r.err.find(name), std::string::npos) << name << "\n" << r.err;
  }
  EXPECT_EQ(lines.back(), "plot_field_lines_xz: " + long_name +
                              ": the name is longer than the 255 characters a field-line file "
                              "name may have");
}

// A page named after its own input would empty the input before it is
// read: refused, the file left as it was.
TEST(PlotterCommandLine, PageNeverOverwritesItsInput) {
  const std::string dir = work_dir();
  const std::string content = "1\n1 0 2 10 0 0\n";
  testing_support::write_file(dir + "/lines.pdf", content);
  testing_support::write_file(dir + "/FL.ps", content);
  for (const char* args : {"-f pdf lines.pdf", "-o FL.ps FL.ps", "-o ./FL.ps FL.ps"}) {
    const CommandRun r = run_in(dir, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find(": the page would be written over the field-line file itself\n"),
              std::string::npos)
        << args << "\n"
        << r.err;
  }
  EXPECT_EQ(read_file(dir + "/lines.pdf"), content);
  EXPECT_EQ(read_file(dir + "/FL.ps"), content);
}

// Two files of a batch that would give one page: the first is drawn, the
// second refused naming the first, whatever path reaches the page.
TEST(PlotterCommandLine, TwoFilesNeverShareAPage) {
  const std::string dir = directory_with_fixtures();
  const std::string txt = stem(kFormatCases) + ".txt";
  fs::copy_file(dir + "/" + kFormatCases, dir + "/" + txt);
  const CommandRun r =
      run_in(dir, "-q " + kFormatCases + " ./" + txt + " " + kExampleFile + " " + kFormatCases);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "drew 2 of 4 files; 2 failed\n");
  const std::string page = stem(kFormatCases) + ".ps";
  EXPECT_EQ(r.err, "plot_field_lines_xz: ./" + txt + ": its page ./" + page +
                       " is already the page of " + kFormatCases + "; not drawn\n" +
                       "plot_field_lines_xz: " + kFormatCases + ": its page " + page +
                       " is already the page of " + kFormatCases + "; not drawn\n");
  EXPECT_EQ(masked(read_file(dir + "/" + page)), golden("fmt.ps"));
}

// What a batch says of a file: a warning naming the file does not stand for
// the reason it failed; a file without lines gives its empty page and a
// warning; a page in a directory that does not exist names the directory.
TEST(PlotterCommandLine, MessagesSayWhyAFileFailedAndWhatAFileLacks) {
  const std::string dir = work_dir();
  const std::string tilted = "FL_BXZ_160160160_p01_AKp.dat", empty = "FL_BXZ_160160160_p00_emp.dat";
  testing_support::write_file(dir + "/" + tilted, "2\n1 0 2 10 0 0\n2 0 2 40 0 0\n");
  testing_support::write_file(dir + "/" + empty, "");
  const CommandRun failed = run_in(dir, "-q --tilt 5 -o gone/p.ps " + tilted);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "drew 0 of 1 file; 1 failed\n");
  EXPECT_EQ(failed.err,
            "plot_field_lines_xz: warning: " + tilted +
                ": the name gives a tilt of 1.0 degrees; drawn with --tilt 5.0\n"
                "PELTALIB: cannot create the graphical file gone/p.ps: the directory gone does "
                "not exist\n"
                "plot_field_lines_xz: " +
                tilted + ": not drawn (exit status 1)\n");

  const CommandRun drawn = run_in(dir, "-q " + empty);
  EXPECT_EQ(drawn.status, 0);
  EXPECT_EQ(drawn.err,
            "plot_field_lines_xz: warning: " + empty + ": the file holds no field line\n");
  testing_support::expect_ghostscript_accepts(dir + "/" + stem(empty) + ".ps");
  // The dialogue says the same.
  const CommandRun dialogue = run_in(dir, "", empty + "\n");
  EXPECT_EQ(dialogue.status, 0);
  EXPECT_EQ(dialogue.err, drawn.err);
}

// A solar wind outside the measurements of the fit is drawn, with a warning
// naming the range, once for the whole batch.
TEST(PlotterCommandLine, SolarWindOutsideTheMeasurementsIsDrawnWithAWarning) {
  const std::string dir = directory_with_fixtures();
  const CommandRun r = run_in(dir, "-q --solar-wind 20,-25 " + kFormatCases + " " + kExampleFile);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "drew 2 of 2 files\n");
  EXPECT_EQ(r.err,
            "plot_field_lines_xz: warning: --solar-wind: PDYN 20 nPa lies outside 0.5 to 8.5 nPa, "
            "the range of the measurements the magnetopause of Shue et al. (1998) was fitted to\n"
            "plot_field_lines_xz: warning: --solar-wind: BZ -25 nT lies outside -18 to 15 nT, "
            "the range of the measurements the magnetopause of Shue et al. (1998) was fitted to\n");
  testing_support::expect_ghostscript_accepts(dir + "/" + stem(kExampleFile) + ".ps");
}

TEST(PlotterCommandLine, SeveralProcessesGiveTheSameReportsPagesAndOrder) {
  const std::string dir = directory_with_fixtures();
  // The example first: the smaller files after it finish before it does.
  std::vector<std::string> files = {kExampleFile, kFormatCases, "missing.dat"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "FL_BXZ_160160160_m0" + std::to_string(i) + "_AKp.dat";
    testing_support::write_file(dir + "/" + name, "2\n1 0 2 10 0 0\n2 0 2 40 0 0\n");
    files.push_back(name);
  }
  std::string args;
  for (const auto& f : files) args += " " + f;
  std::vector<CommandRun> runs;
  std::vector<std::vector<std::string>> pages;
  for (const char* jobs : {"-j 1", "-j 2", "--jobs=5"}) {
    runs.push_back(run_in(dir, std::string(jobs) + args));
    std::vector<std::string> p;
    for (const auto& f : files)
      if (f != "missing.dat") p.push_back(masked(read_file(dir + "/" + stem(f) + ".ps")));
    pages.push_back(p);
    for (const auto& f : files) fs::remove(dir + "/" + stem(f) + ".ps");
  }
  for (std::size_t k = 1; k < runs.size(); ++k) {
    EXPECT_EQ(runs[k].status, 1);
    EXPECT_EQ(masked(runs[k].out), masked(runs[0].out)) << k;
    EXPECT_EQ(runs[k].err, runs[0].err) << k;
    EXPECT_EQ(pages[k], pages[0]) << k;
  }
  EXPECT_TRUE(masked(runs[0].out).ends_with("drew 6 of 7 files; 1 failed\n"));
}

// Files that end while an earlier, slower one is still drawn wait to be
// reported without holding a descriptor: a slow file then many small ones
// are all drawn under a small limit of open files.
TEST(PlotterCommandLine, ManyFilesAfterASlowOneUnderALimitOfOpenFiles) {
  const std::string dir = directory_with_fixtures();
  // The example many times over: a first file slower than all the others.
  const std::string slow = "FL_BXZ_160160160_m20_big.dat";
  std::string lines;
  for (int k = 0; k < 16; ++k) lines += read_file(dir + "/" + kExampleFile);
  testing_support::write_file(dir + "/" + slow, lines);
  struct Case {
    std::string first;
    int small, open_files;
  };
  for (const Case& c : {Case{kExampleFile, 120, 32}, Case{slow, 300, 64}}) {
    std::string args = "-q -j 8 " + c.first;
    for (int i = 0; i < c.small; ++i) {
      const std::string name = "FL_BXZ_160160160_m" + std::string(i % 100 < 10 ? "0" : "") +
                               std::to_string(i % 100) + "_n" + std::to_string(100 + i) + ".dat";
      testing_support::write_file(dir + "/" + name, "2\n1 0 2 10 0 0\n2 0 2 40 0 0\n");
      args += " " + name;
    }
    const std::string drawn = std::to_string(c.small + 1);
    CommandRun r;
    r.status = testing_support::run_command("cd '" + dir + "' && sh -c 'ulimit -n " +
                                                std::to_string(c.open_files) + "; exec " +
                                                PLOT_FIELD_LINES_XZ + " " + args + "'",
                                            "", r.out, r.err);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "drew " + drawn + " of " + drawn + " files\n");
    EXPECT_EQ(r.err, "");
  }
  testing_support::expect_ghostscript_accepts(dir + "/" + stem(slow) + ".ps");
  testing_support::expect_ghostscript_accepts(dir + "/FL_BXZ_160160160_m99_n399.ps");
}

TEST(PlotterCommandLine, QuietKeepsOnlyErrorsAndTheSummary) {
  const std::string dir = directory_with_fixtures();
  const CommandRun r = run_in(dir, "--quiet " + kFormatCases + " missing.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "drew 1 of 2 files; 1 failed\n");
  EXPECT_EQ(r.err, "plot_field_lines_xz: missing.dat: cannot open: No such file or directory\n");
  const CommandRun one = run_in(dir, "-q " + kFormatCases);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, "drew 1 of 1 file\n");
  EXPECT_EQ(one.err, "");
}

// The first bytes that tell each format apart.
bool has_signature(const std::string& document, const std::string& format) {
  if (format == "eps") return document.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n");
  if (format == "ps") return document.starts_with("%!PS-Adobe-3.0\n");
  if (format == "pdf") return document.starts_with("%PDF-");
  if (format == "png") return document.starts_with("\x89PNG\r\n\x1a\n");
  return document.find("<svg") != std::string::npos;  // after the XML declaration
}

// The width in pixels a PNG's header gives.
std::uint32_t png_width(const std::string& png) {
  std::uint32_t width = 0;
  for (std::size_t i = 16; i < 20 && i < png.size(); ++i)
    width = width << 8 | static_cast<unsigned char>(png[i]);
  return width;
}

// -o passes the name to the library, whose extension (in any case) chooses
// the format; -f writes beside the input with the format's extension. The
// formats other than PostScript need the library's second driver: until it
// is built in, the library writes PostScript under the name followed by
// ".ps", and these cases are skipped.
TEST(PlotterCommandLine, OutputNameAndFormatChooseTheDocument) {
  const std::string dir = directory_with_fixtures();
  fs::create_directories(dir + "/pages");
  struct Case {
    std::string args, document, format;
  };
  const Case cases[] = {
      {"-o pages/p.ps", "pages/p.ps", "ps"},
      {"-o pages/p.eps", "pages/p.eps", "eps"},
      {"-f eps", stem(kFormatCases) + ".eps", "eps"},
      {"--output=pages/p.pdf", "pages/p.pdf", "pdf"},
      {"-o pages/p.SVG", "pages/p.SVG", "svg"},
      {"-o pages/p.png", "pages/p.png", "png"},
      {"-o pages/p72.PNG --dpi 72", "pages/p72.PNG", "png"},
      {"-f png -o pages/agree.png", "pages/agree.png", "png"},
      {"-f ps", stem(kFormatCases) + ".ps", "ps"},
      {"-f pdf", stem(kFormatCases) + ".pdf", "pdf"},
      {"--format=SVG", stem(kFormatCases) + ".svg", "svg"},
      {"-f png", stem(kFormatCases) + ".png", "png"},
  };
  bool waiting_for_driver = false;
  for (const Case& c : cases) {
    const CommandRun r = run_in(dir, c.args + " " + kFormatCases);
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
    if (c.format != "ps" && !fs::exists(dir + "/" + c.document) &&
        fs::exists(dir + "/" + c.document + ".ps")) {
      waiting_for_driver = true;
      continue;
    }
    const std::string document = read_file(dir + "/" + c.document);
    EXPECT_TRUE(has_signature(document, c.format)) << c.args;
    if (c.format == "ps" || c.format == "eps" || c.format == "pdf") {
      testing_support::expect_ghostscript_accepts(dir + "/" + c.document);
    }
    if (c.args.ends_with("--dpi 72")) {
      // The same page at 72 in place of 150 dots per inch.
      const double ratio = static_cast<double>(png_width(document)) /
                           static_cast<double>(png_width(read_file(dir + "/pages/p.png")));
      EXPECT_NEAR(ratio, 72.0 / 150.0, 0.005) << c.args;
    }
    // Nothing else is written beside the input.
    if (c.args.starts_with("-o") || c.args.starts_with("--output")) {
      EXPECT_FALSE(fs::exists(dir + "/" + stem(kFormatCases) + ".ps")) << c.args;
    }
  }
  // The PostScript page named by -o carries that name as its title.
  EXPECT_NE(read_file(dir + "/pages/p.ps").find("(pages/p.ps)"), std::string::npos);
  EXPECT_EQ(masked(read_file(dir + "/" + stem(kFormatCases) + ".ps")), golden("fmt.ps"));
  if (waiting_for_driver)
    GTEST_SKIP() << "the library writes PostScript whatever the name: "
                    "PDF, SVG and PNG wait for its second driver";
}

TEST(PlotterCommandLine, UsageErrorsHaveStatusTwoAndWriteNothing) {
  const std::string dir = directory_with_fixtures();
  const std::string usage = "\nTry 'plot_field_lines_xz --help'.\n";
  struct Case {
    std::string args, message;
  };
  fs::create_directories(dir + "/pages");
  const Case cases[] = {
      {"--bogus " + kExampleFile, "unknown option --bogus"},
      {"-x " + kExampleFile, "unknown option -x"},
      {kExampleFile + " -o", "option --output needs a value"},
      {"-o a.ps " + kExampleFile + " " + kFormatCases,
       "--output names the page of one file, and 2 files are given"},
      {"-o a.pdf -f png " + kExampleFile, "--format png and --output a.pdf ask for two formats"},
      {"-o a.ps -o b.ps " + kExampleFile, "--output is given 2 times: a page has one name"},
      {"-o page " + kExampleFile,
       "--output: \"page\" does not end in the extension of a format: .ps, .eps, .pdf, .svg or "
       ".png"},
      {"-o page.jpg " + kExampleFile,
       "--output: \"page.jpg\" does not end in the extension of a format: .ps, .eps, .pdf, "
       ".svg or .png"},
      {"-o / " + kExampleFile,
       "--output: \"/\" is a directory: name the page in it, such as /page.pdf"},
      {"-o pages " + kExampleFile,
       "--output: \"pages\" is a directory: name the page in it, such as pages/page.pdf"},
      {"-o /dev/null " + kExampleFile,
       "--output: \"/dev/null\" is not a file: name a file for the page, such as page.ps"},
      {"-o /dev/stdout", "--output /dev/stdout writes the page of a FILE given as argument"},
      {"-o new/ " + kExampleFile,
       "--output: \"new/\" is a directory: name the page in it, such as new/page.pdf"},
      {"-f jpg " + kExampleFile, "--format: \"jpg\" is not one of ps, eps, pdf, svg, png"},
      {"--size 0.5,10 -f pdf " + kExampleFile,
       "--size: \"0.5,10\": W and H must be from 1 to 200 cm"},
      {"--size 10 -f pdf " + kExampleFile, "--size: \"10\" is not two numbers W,H (cm)"},
      {"--crop --size 10,10 -f pdf " + kExampleFile, "--size excludes --crop"},
      {"--dpi 300 " + kExampleFile,
       "--dpi sets the resolution of PNG pages: add -f png or -o NAME.png"},
      {"--dpi 300 -o page.pdf " + kExampleFile,
       "--dpi sets the resolution of PNG pages: add -f png or -o NAME.png"},
      {"--dpi 5 -f png " + kExampleFile,
       "--dpi: \"5\" is not a resolution from 10 to 2400 dots per inch"},
      {"-j 0 " + kExampleFile, "--jobs: \"0\" is not a number of processes from 1 to 256"},
      {"-j two " + kExampleFile, "--jobs: \"two\" is not a number of processes from 1 to 256"},
      {"-q", "--jobs and --quiet apply to files given as arguments"},
      {"-j 2 --legend", "--jobs and --quiet apply to files given as arguments"},
      {"-o '' " + kExampleFile, "--output: \"\" is not a document name of 1 to 255 characters"},
      {"--extent 1,2,3 " + kExampleFile,
       "--extent: \"1,2,3\" is not four numbers XMIN,XMAX,ZMIN,ZMAX (Earth radii)"},
      {"--extent 10,-10,10,-10 " + kExampleFile,
       "--extent: \"10,-10,10,-10\": XMIN must be below XMAX and ZMIN below ZMAX"},
      {"--extent 0,1e-3,0,1e-3 " + kExampleFile,
       "--extent: \"0,1e-3,0,1e-3\" spans less than 0.01 Earth radius"},
      {"--extent=-200,0,-100,100 " + kExampleFile,
       "--extent: \"-200,0,-100,100\" reaches beyond 100 Earth radii"},
      {"--solar-wind 0,-5 " + kExampleFile,
       "--solar-wind: \"0,-5\": the dynamic pressure PDYN must be above 0 nPa"},
      {"--solar-wind 2,-5,1 " + kExampleFile,
       "--solar-wind: \"2,-5,1\": the Mach number MACH must be above 1"},
      {"--solar-wind 2,-5,1e20 " + kExampleFile,
       "--solar-wind: \"2,-5,1e20\": the bow-shock nose is not finite for MACH 1e+20"},
      {"--solar-wind 1e9,-5 " + kExampleFile,
       "--solar-wind: \"1e9,-5\": the magnetopause nose lies at 0.4714945 Earth radii, inside "
       "the Earth"},
      {"--solar-wind 1e-30,-5 " + kExampleFile,
       "--solar-wind: \"1e-30,-5\": the magnetopause flaring alpha is -0.40458468, not above 0: "
       "it would close behind the Earth"},
      {"--solar-wind 2,x " + kExampleFile,
       "--solar-wind: \"2,x\" is not PDYN,BZ or PDYN,BZ,MACH (nPa, nT, magnetosonic Mach "
       "number)"},
      {"--tilt 95 " + kExampleFile, "--tilt: \"95\" is not a tilt in degrees from -90 to 90"},
      {"--title " + std::string(256, 't') + " " + kExampleFile,
       "--title: \"" + std::string(256, 't') + "\" is not a title of at most 255 characters"},
  };
  for (const Case& c : cases) {
    const CommandRun r = run_in(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, "plot_field_lines_xz: " + c.message + usage) << c.args;
  }
  fs::remove(dir + "/pages");
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();
}

TEST(PlotterCommandLine, HelpAndVersion) {
  const std::string dir = work_dir();
  for (const char* flag : {"-h", "--help", "x.dat --help"}) {
    const CommandRun help = run_in(dir, flag);
    EXPECT_EQ(help.status, 0) << flag;
    EXPECT_TRUE(
        help.out.starts_with("Usage: plot_field_lines_xz [OPTIONS] FILE...\n"
                             "  or:  plot_field_lines_xz [OPTIONS]\n"))
        << help.out;
    for (const char* option :
         {"-o, --output PATH", "-f, --format FORMAT", "-j, --jobs N", "-q, --quiet", "--version",
          "--legend", "--extent XMIN,XMAX,ZMIN,ZMAX", "--title TEXT", "--solar-wind PDYN,BZ[,MACH]",
          "--tilt DEG", "--crop", "--size W,H", "--transparent", "eps",
          "drew 339 of 340 files; 1 failed"})
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");
  }
  const CommandRun version = run_in(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("plot_field_lines_xz (fieldplot) ")) << version.out;
  EXPECT_TRUE(fs::is_empty(dir));
}

// The progress line is written to standard error only when it is a
// terminal: here a pseudo-terminal, the reports going to a file.
TEST(PlotterCommandLine, ProgressLineOnATerminalOnly) {
  const std::string dir = directory_with_fixtures();
  const std::string command = "cd '" + dir + "' && " + PLOT_FIELD_LINES_XZ + " " + kFormatCases +
                              " " + kExampleFile + " >report.txt";
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string terminal;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    terminal.append(buffer, static_cast<std::size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(terminal,
            "\r[1/2] " + kFormatCases + "\033[K\r\033[K\r[2/2] " + kExampleFile + "\033[K\r\033[K");
  EXPECT_TRUE(read_file(dir + "/report.txt").ends_with("drew 2 of 2 files\n"));

  // Not a terminal: nothing but the errors.
  const CommandRun plain = run_in(dir, kFormatCases + " " + kExampleFile);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
}

// -o /dev/stdout: the page, complete, on standard output, byte for byte the
// page written beside the file; the reports and the summary on standard
// error; no file written. A file that fails writes nothing there.
TEST(PlotterCommandLine, PageOnStandardOutput) {
  const std::string dir = directory_with_fixtures();
  const CommandRun r = run_in(dir, "-o /dev/stdout " + kExampleFile);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(masked(r.out), golden("example.ps"));
  EXPECT_EQ(masked(r.err), without_prompt(golden("example.out")) + "drew 1 of 1 file\n");
  EXPECT_FALSE(fs::exists(dir + "/" + stem(kExampleFile) + ".ps"));
  testing_support::write_file(dir + "/from-stdout.ps", r.out);
  testing_support::expect_ghostscript_accepts(dir + "/from-stdout.ps");

  const CommandRun quiet = run_in(dir, "-q -f svg -o /dev/stdout " + kFormatCases);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_TRUE(has_signature(quiet.out, "svg"));
  EXPECT_EQ(quiet.err, "drew 1 of 1 file\n");
  EXPECT_FALSE(fs::exists(dir + "/" + stem(kFormatCases) + ".svg"));

  const std::string bad = "FL_BXZ_160160160_p00_bad.dat";
  testing_support::write_file(dir + "/" + bad, "2\n1 0 2 10 0 0\n1 0 x2 10 0 0\n");
  const CommandRun failed = run_in(dir, "-q -o /dev/stdout " + bad);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err, bad + ", line 3: \"x2\" is not a number\ndrew 0 of 1 file; 1 failed\n");
  EXPECT_FALSE(fs::exists(dir + "/" + stem(bad) + ".ps"));
  EXPECT_FALSE(fs::exists(dir + "/" + stem(bad) + ".partial.ps"));
}

}  // namespace
