// The command lines' shared parts: a help layout in the GNU style (usage
// line, prose, "Options:" with "-s, --long VALUE" and the text wrapped in a
// second column, then the examples), usage errors with status 2, and the
// checks and conversions of option values.
#include "command_line/program_options.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/free_form_reader.hpp"
#include "common/stop.hpp"
#include "grid/fieldmodel.hpp"

#ifndef FIELDPLOT_VERSION
// Has to be a string literal, as the constructor joins it to the literal before it in the version
// text.
#define FIELDPLOT_VERSION "unknown"
#endif

namespace command_line {
namespace {

// Applies to the option texts alone; usage, description and footer are printed with their own line
// breaks.
constexpr std::size_t kLineWidth = 79;

// Appends `text` wrapped at kLineWidth, every line indented by `indent`
// (the first continuing a line already `column` characters long).
void append_wrapped(std::string& out, std::string_view text, std::size_t column,
                    std::size_t indent) {
  // `at` is the length of the current line. line_empty starts true even though the line already
  // holds the option's names: the caller has padded it, so the first word needs no space before
  // it.
  std::size_t at = column;
  bool line_empty = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\n') {  // a break asked for
      out += '\n';
      out.append(indent, ' ');
      at = indent;
      line_empty = true;
      ++pos;
      continue;
    }
    // Blanks just separate words: a run of them shrinks to the one space added before the next
    // word.
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::string_view word = text.substr(pos, end - pos);
    // The 1 is the space before the word: at 70 characters a word of 8 still fits (79), one of 9
    // goes to the next line. A word too long for any line is written whole, since an empty line is
    // not broken again.
    if (!line_empty && at + 1 + word.size() > kLineWidth) {
      out += '\n';
      out.append(indent, ' ');
      at = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    line_empty = false;
    pos = end;
  }
}

// The help of a program, laid out as GNU tools do.
class HelpLayout : public CLI::FormatterBase {
 public:
  HelpLayout(std::string usage, std::string description, std::string footer)
      : usage_(std::move(usage)),
        description_(std::move(description)),
        footer_(std::move(footer)) {}

  // Replaces the help of CLI11 entirely; the program name and mode it passes are ignored, as the
  // usage line was given to the constructor.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
    std::string out = "Usage: " + usage_ + "\n\n" + description_ + "\nOptions:\n";
    // Leaves out operands and options with an empty group, which is how a program hides an entry
    // from the list.
    std::vector<const CLI::Option*> options = app->get_options(
        [](const CLI::Option* o) { return !o->get_positional() && !o->get_group().empty(); });
    // Help and version close the list.
    std::stable_partition(options.begin(), options.end(), [](const CLI::Option* o) {
      // True sorts to the front. The partition is stable, so the other options keep the order
      // CLI11 returns them in.
      return !o->check_lname("help") && !o->check_lname("version");
    });
    const std::size_t column = get_column_width();
    for (const CLI::Option* o : options) {
      std::string names;
      for (const std::string& s : o->get_snames()) names += (names.empty() ? "-" : ", -") + s;
      for (const std::string& l : o->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
      if (o->get_type_size() != 0) names += " " + o->get_type_name();
      std::string line = "  " + names;
      // At least two blanks must separate names and text: with a column of 22, a line of 20
      // characters is padded by 2, and one of 21 has its text start on the next line.
      if (line.size() + 2 > column) {
        line += '\n';
        line.append(column, ' ');
      } else {
        line.append(column - line.size(), ' ');
      }
      // Both arguments are the column: the padding has brought the line exactly there, and wrapped
      // lines return to it.
      append_wrapped(line, o->get_description(), column, column);
      out += line + '\n';
    }
    if (!footer_.empty()) out += "\n" + footer_;
    return out;
  }

 private:
  std::string usage_, description_, footer_;
};

}  // namespace

// `what` must read on from "is not": "a whole number from 2 to 400" gives "\"x\" is not a whole
// number from 2 to 400".
std::string refusal(const std::string& text, const std::string& what) {
  return "\"" + text + "\" is not " + what;
}

// app_ is built from program_, as the parameter has been moved from by then; program_ must
// therefore stay declared before app_ in the class.
ProgramOptions::ProgramOptions(std::string program, std::string usage, std::string description,
                               std::string footer)
    : program_(std::move(program)), app_("", program_) {
  auto layout =
      std::make_shared<HelpLayout>(std::move(usage), std::move(description), std::move(footer));
  // A starting width, which a program may replace through app().get_formatter() before it parses.
  layout->column_width(22);
  app_.formatter(layout);
  app_.set_help_flag("-h,--help", "show this help and exit");
  app_.set_version_flag("--version", program_ + " (fieldplot) " FIELDPLOT_VERSION,
                        "show the version and exit");
  // A later option of the same name overrides an earlier one; what CLI11
  // does not know is examined by refuse_unknown_options().
  app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app_.allow_extras();
}

// Comes back only when the command line was parsed; the other outcomes go to end_run() or
// usage_error(). The handlers for help, version and a missing value must stay ahead of ParseError,
// the base class that would catch them all.
void ProgramOptions::parse(int argc, char** argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const std::string help = app_.help();
    std::fwrite(help.data(), 1, help.size(), stdout);
    common::end_run();
  } catch (const CLI::CallForVersion& version) {
    std::fputs(version.what(), stdout);
    std::fputc('\n', stdout);
    common::end_run();
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 says "--jobs: 1 required N missing"; users read better the
    // old message of these programs.
    const std::string what = e.what();
    // "--jobs: 1 required N missing" becomes "option --jobs needs a value"; a mismatch worded
    // otherwise is shown as CLI11 gives it.
    const std::size_t colon = what.find(": 1 required ");
    if (colon != std::string::npos && what.ends_with(" missing")) {
      usage_error("option " + what.substr(0, colon) + " needs a value");
    }
    usage_error(what);
  } catch (const CLI::ParseError& e) {
    // Looked up by the full text of the message, so a pair recorded by excludes() is found only if
    // its key matches the wording of CLI11 exactly.
    const auto ours = reworded_.find(e.what());
    usage_error(ours != reworded_.end() ? ours->second : e.what());
  }
}

void ProgramOptions::refuse_unknown_options() const {
  for (const std::string& arg : app_.remaining()) {
    if (arg == "--") continue;
    // The size test lets a lone "-" through, which is not an option name.
    if (arg.size() > 1 && arg[0] == '-') usage_error("unknown option " + arg);
  }
}

// Writes the error as "PROGRAM: what" and a second line pointing to --help, and stops with status
// 2. Callers go on as if it does not return, for example to index the operands they have just
// checked.
void ProgramOptions::usage_error(std::string_view what) const {
  common::stop_run(program_ + ": " + std::string(what) + "\nTry '" + program_ + " --help'.", 2);
}

// Call before parse(), which reads the messages recorded here. `why` replaces the message for each
// pair of `option` and one of `others`; the others may still be given together.
void ProgramOptions::excludes(CLI::Option* option, const std::vector<CLI::Option*>& others,
                              const std::string& why) {
  for (CLI::Option* other : others) {
    option->excludes(other);
    // CLI11 names first the option defined first.
    reworded_[option->get_name() + " excludes " + other->get_name()] = why;
    reworded_[other->get_name() + " excludes " + option->get_name()] = why;
  }
}

// "-o,--output" gives "--output"; without a long name the first one is returned, so "-q" gives
// "-q".
std::string long_name(const std::string& names) {
  std::string first;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = names.find(',', at);
    std::string name = names.substr(at, comma == std::string::npos ? comma : comma - at);
    if (name.starts_with("--")) return name;
    if (first.empty()) first = name;
    if (comma == std::string::npos) return first;
    at = comma + 1;
  }
}

// Both bounds are accepted. The phrase is moved into the reader, which outlives this call.
Reader<std::int32_t> whole_number_in(std::int32_t low, std::int32_t high, std::string what) {
  return [low, high, what = std::move(what)](const std::string& text, std::int32_t& value) {
    if (common::parse_int(text, value) && value >= low && value <= high) return std::string();
    return refusal(text, what);
  };
}

Reader<float> real_number_in(std::function<bool(float)> accept, std::string what) {
  return
      [accept = std::move(accept), what = std::move(what)](const std::string& text, float& value) {
        if (common::parse_real(text, value) && accept(value)) return std::string();
        return refusal(text, what);
      };
}

// `accept` may be empty, so it is tested before it is called. With `low` at 1 or more, the empty
// list that real_values() returns for an unreadable number is refused by the count. The target
// changes only once all tests have passed.
Reader<std::vector<float>> real_list_of(std::size_t low, std::size_t high, std::string what,
                                        std::function<bool(const std::vector<float>&)> accept) {
  return [low, high, what = std::move(what), accept = std::move(accept)](
             const std::string& text, std::vector<float>& values) {
    std::vector<float> v = real_values(text);
    if (v.size() < low || v.size() > high || (accept && !accept(v))) return refusal(text, what);
    values = std::move(v);
    return std::string();
  };
}

Reader<std::string> text_that(std::function<bool(const std::string&)> accept, std::string what) {
  return [accept = std::move(accept), what = std::move(what)](const std::string& text,
                                                              std::string& value) {
    if (!accept(text)) return refusal(text, what);
    value = text;
    return std::string();
  };
}

// Built from the same constant as the bounds of tilt_reader(), so the help, the message and the
// check move together.
std::string tilt_range() {
  return "from " + std::to_string(-fieldmodel::kMaxDipoleTilt) + " to " +
         std::to_string(fieldmodel::kMaxDipoleTilt);
}

Reader<std::int32_t> tilt_reader() {
  return whole_number_in(-fieldmodel::kMaxDipoleTilt, fieldmodel::kMaxDipoleTilt,
                         "a whole number of degrees " + tilt_range());
}

Reader<std::vector<float>> imf_reader() {
  return real_list_of(3, 3, "three numbers BX,BY,BZ (nT)");
}

// All or nothing: "0,0,-5" gives three values, but one unreadable field gives an empty list, which
// callers notice by its size.
std::vector<float> real_values(const std::string& text) {
  std::vector<float> values;
  std::string_view rest(text);
  for (;;) {
    const std::size_t comma = rest.find(',');
    float x = 0.0f;
    // Without a comma left, substr(0, npos) takes the rest as the last field. After a trailing
    // comma that field is empty, and parse_real() decides on it.
    if (!common::parse_real(rest.substr(0, comma), x)) return {};
    values.push_back(x);
    if (comma == std::string_view::npos) return values;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace command_line
