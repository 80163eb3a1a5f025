// What the three command lines share, built on CLI11: the help text laid out
// as GNU tools lay theirs out (so that help2man makes the manual pages from
// it), the usage errors (status 2), and the checks that turn the text of an
// option into its typed value with the message "--name: "<text>" is not
// <what>". Each value is read once, by its reader, so that numbers read as
// in the programs' files (no octal, no hexadecimal).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

  // Makes `option` and each of `others` exclude each other, CLI11's refusal
  // ("--a excludes --b") said as `why`.
  void excludes(CLI::Option* option, const std::vector<CLI::Option*>& others,
                const std::string& why);

 private:
  std::string program_;
  CLI::App app_;
  std::map<std::string, std::string> reworded_;  // CLI11's message -> ours
};

// How an option's text becomes its value: the text is read once, by the
// project's own rules (numbers as in the programs' files: no octal, no
// hexadecimal, no "inf"), into the value; the reader returns what is wrong,
// the text after "--name: ", or nothing when the value was set.
template <class T>
using Reader = std::function<std::string(const std::string& text, T& value)>;

// "--output" of "-o,--output".
std::string long_name(const std::string& names);

// Defines a typed option once: its names, the value it sets, its text in
// --help, the name of its value there and its reader. A fault of the reader
// is CLI11's ValidationError, so a usage error "--name: <fault>".
template <class T>
CLI::Option* add_value(CLI::App& app, const std::string& names, T& value,
                       const std::string& description, const std::string& type_name,
                       Reader<T> read) {
  const std::string name = long_name(names);
  return app
      .add_option(
          names,
          [&value, name, read = std::move(read)](const CLI::results_t& results) {
            const std::string fault = read(results.back(), value);
            if (!fault.empty()) throw CLI::ValidationError(name, fault);
            return true;
          },
          description)
      ->type_name(type_name)
      ->type_size(1)
      ->expected(1);
}

// The same for an optional value: set only when the option is given.
template <class T>
CLI::Option* add_value(CLI::App& app, const std::string& names, std::optional<T>& value,
                       const std::string& description, const std::string& type_name,
                       Reader<T> read) {
  return add_value<std::optional<T>>(
      app, names, value, description, type_name,
      [read = std::move(read)](const std::string& text, std::optional<T>& v) {
        T given{};
        std::string fault = read(text, given);
        if (fault.empty()) v = std::move(given);
        return fault;
      });
}

// Readers of whole numbers from `low` to `high`, and of reals that `accept`
// takes, refusing with "\"<text>\" is not <what>".
Reader<std::int32_t> whole_number_in(std::int32_t low, std::int32_t high, std::string what);
Reader<float> real_number_in(std::function<bool(float)> accept, std::string what);
// Reals separated by commas, from `low` to `high` of them, that `accept`
// takes (all of them when it is empty).
Reader<std::vector<float>> real_list_of(std::size_t low, std::size_t high, std::string what,
                                        std::function<bool(const std::vector<float>&)> accept = {});
// A text judged by `accept`.
Reader<std::string> text_that(std::function<bool(const std::string&)> accept, std::string what);

// The tilt of the dipole in whole degrees, in the one range of every
// program: "from -90 to 90", and its reader.
std::string tilt_range();
Reader<std::int32_t> tilt_reader();

// The uniform interplanetary field of the models: three numbers BX,BY,BZ (nT).
Reader<std::vector<float>> imf_reader();

// The programs' one wording of a value refused: "\"<text>\" is not <what>".
std::string refusal(const std::string& text, const std::string& what);

// The reals of a text separated by commas; empty when one is not a number.
std::vector<float> real_values(const std::string& text);

}  // namespace command_line
