// The command line of the small programs beside the plotter. Options are
// read in order; the first fault stops the run with a usage error, and
// "--help" anywhere before it wins over everything that follows.
#include <algorithm>
#include <string>

#include "common/free_form_reader.hpp"
#include "common/stop.hpp"
#include "chain/fieldchain.hpp"

namespace fieldchain {

// Splits argv into operands_ and values_, both in the order given. The names in value_options must
// carry their dashes, since they are compared with the whole text before any "=".
CommandLine::CommandLine(std::string_view program, int argc, char** argv,
                         std::initializer_list<std::string_view> value_options)
    : program_(program) {
  bool options_done = false;
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg(argv[a]);
    // The empty() test has to stand before arg[0], which an empty view does not have. An empty
    // argument and a lone "-" are operands.
    if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
      operands_.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      help_ = true;
      return;
    }
    const std::size_t equals = arg.find('=');
    // "--tilt=-20" gives the name "--tilt"; without "=", equals is npos and substr keeps the whole
    // argument.
    const std::string_view name = arg.substr(0, equals);
    const bool takes_value =
        arg.starts_with("--") &&
        std::find(value_options.begin(), value_options.end(), name) != value_options.end();
    // A negative number as an operand, such as -20, also ends here unless "--" came before it.
    if (!takes_value) fail("unknown option " + std::string(name));
    if (equals != std::string_view::npos) {
      // "--name=" stores an empty value, which differs from the option being absent.
      values_.emplace_back(name, arg.substr(equals + 1));
    } else if (a + 1 < argc) {
      values_.emplace_back(name, argv[++a]);  // may begin with "-": --tilt -20
    } else {
      fail("option " + std::string(name) + " needs a value");
    }
  }
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
  // Searched from the back, so the last of a repeated option wins.
  for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

std::optional<std::int32_t> CommandLine::integer(std::string_view name,
                                                 std::string_view what) const {
  const auto text = value(name);
  if (!text) return std::nullopt;
  std::int32_t v = 0;
  if (!common::parse_int(*text, v)) {
    fail(std::string(name) + ": \"" + *text + "\" is not " + std::string(what));
  }
  return v;
}

std::optional<float> CommandLine::real(std::string_view name, std::string_view what) const {
  // Asking for exactly one number makes a list such as "1,2" a fault here.
  const auto v = reals(name, 1, what);
  if (!v) return std::nullopt;
  return (*v)[0];
}

std::optional<std::vector<float>> CommandLine::reals(std::string_view name, std::size_t count,
                                                     std::string_view what) const {
  const auto text = value(name);
  if (!text) return std::nullopt;
  std::vector<float> v;
  std::string_view rest(*text);
  // Takes one piece per turn. A piece that does not parse and a wrong number of pieces both break
  // out to the single message below.
  for (;;) {
    const std::size_t comma = rest.find(',');
    float x = 0.0f;
    if (!common::parse_real(rest.substr(0, comma), x)) break;
    v.push_back(x);
    if (comma == std::string_view::npos) {
      if (v.size() == count) return v;
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  // No return follows, so this relies on fail() not coming back.
  fail(std::string(name) + ": \"" + *text + "\" is not " + std::string(what));
}

void CommandLine::fail(std::string_view what) const {
  common::stop_run(program_ + ": " + std::string(what) + "\nTry '" + program_ + " --help'.");
}

}  // namespace fieldchain
