// What the three command lines share, built on CLI11: the help text laid out
// as GNU tools lay theirs out (so that help2man makes the manual pages from
// it), the usage errors (status 2), and the checks that turn the text of an
// option into a value with the message "--name: "<text>" is not <what>".
// Values are kept as text by CLI11 and converted here, so that numbers read
// as in the programs' files (no octal, no hexadecimal).
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

// One program's command line: its name, the usage line after "Usage: ",
// the prose before the options and the text after them (examples).
class ProgramOptions {
 public:
  ProgramOptions(std::string program, std::string usage, std::string description,
                 std::string footer);

  CLI::App& app() { return app_; }
  const std::string& program() const { return program_; }

  // Parses the arguments. --help and --version print their text and end the
  // run (status 0); a fault of CLI11's own (a missing value, a value refused
  // by its check, options that exclude each other) is a usage error.
  void parse(int argc, char** argv);

  // Arguments CLI11 did not take: an option that begins with "-" is refused
  // as unknown ("--" is skipped).
  void refuse_unknown_options() const;

  // Stops the run with status 2: "<program>: <what>" and the pointer to
  // --help on standard error.
  [[noreturn]] void usage_error(std::string_view what) const;

 private:
  std::string program_;
  CLI::App app_;
};

// Checks of an option's text; each refuses with "\"<text>\" is not <what>".
CLI::Validator whole_number(std::int32_t low, std::int32_t high, std::string what);
CLI::Validator real_number(std::function<bool(float)> accept, std::string what);
// From `low` to `high` reals separated by commas.
CLI::Validator real_list(std::size_t low, std::size_t high,
                         std::function<bool(const std::vector<float>&)> accept,
                         std::string what);
CLI::Validator text_where(std::function<bool(const std::string&)> accept, std::string what);
// A check that says itself what is wrong: `fault` returns the message after
// "--name: ", or nothing when the text is right.
CLI::Validator checked(std::function<std::string(const std::string&)> fault);

// The values of texts that passed those checks.
std::int32_t integer_value(const std::string& text);
float real_value(const std::string& text);
// The reals of a text separated by commas; empty when one is not a number.
std::vector<float> real_values(const std::string& text);

}  // namespace command_line
