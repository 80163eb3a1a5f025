// The fields the plotter takes from fixed positions of the field-line file
// name (quantity letter, tilt sign and angle, activity label) and the name of
// the PostScript output written beside the input file.
#include <string>
#include <vector>

#include "common/fixed_text.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "grid/fieldmodel.hpp"
#include "plotter/fieldplot.hpp"

namespace fieldplot {
namespace {

// Fills NameFields either from a typed file name, by character position, or from values a host
// passes directly, and words the warnings about a name that strays from the pattern. Paths and
// names are blank-padded to this length, so the fixed positions up to 24 can be read however short
// the name is. parse_name_fields reads the tilt digits, applies the sign letter and derives the
// output name; name_field_warnings then works on the filled fields and rejects nothing.
constexpr std::size_t kNameLength = 255;

// Characters 19-20 read as a two-column integer field: blanks count as
// nothing, two blanks read as 0.
bool read_two_column_integer(char c1, char c2, std::int32_t& value) {
  // Dropping blanks makes " 5" and "5 " both read as 5.
  std::string digits;
  for (char c : {c1, c2})
    if (c != ' ') digits += c;
  if (digits.empty()) {
    value = 0;
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    i = 1;
  }
  // A sign without a digit is refused, unlike two blanks, which read as 0.
  if (i == digits.size()) return false;
  std::int32_t v = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    v = v * 10 + (digits[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

// When the tilt digits cannot be read, the path, name, letters and label are already set, but the
// tilt, its text and the output name are not.
bool parse_name_fields(std::string_view typed, NameFields& f, std::string& error) {
  const std::string_view cut = typed.substr(0, std::min(typed.size(), kNameLength));
  f.flpath = common::padded(cut, kNameLength);
  const std::size_t slash = f.flpath.rfind('/');
  f.flname =
      common::padded(slash == std::string::npos ? std::string_view(f.flpath)
                                                : std::string_view(f.flpath).substr(slash + 1),
                     kNameLength);
  // Positions count from 1 within flname, so the directory part of a path does not shift them.
  auto at = [&](std::size_t position) { return f.flname[position - 1]; };
  f.bj = at(4);
  f.pm = at(18);
  f.ckp = std::string{at(22), at(23), at(24)};
  if (!read_two_column_integer(at(19), at(20), f.idta)) {
    error = "characters 19-20 of the file name, \"" + std::string{at(19), at(20)} +
            "\", are not the tilt angle in whole degrees";
    return false;
  }
  // Only 'm' negates; any other letter leaves the number as read. 'm' with "10" gives -10.
  // Negating the integer before the conversion keeps "m00" at 0 rather than a negative zero.
  f.dta = f.pm == 'm' ? static_cast<float>(-f.idta) : static_cast<float>(f.idta);
  f.valdip = common::format_f(f.dta, 5, 1);
  f.psfile = output_beside(f.flpath, ".ps");
  return true;
}

std::string output_beside(std::string_view flpath, std::string_view extension) {
  // Padding is left out of the length, or the four characters removed would be blanks.
  // "run/abc.dat" has 11 characters, keeps 7 and becomes "run/abc.ps". The test against 4 keeps
  // the unsigned subtraction from wrapping.
  const std::size_t length = common::trimmed_length(flpath);
  const std::string stem(length < 4 ? std::string_view() : flpath.substr(0, length - 4));
  return common::padded(stem + std::string(extension), kNameLength);
}

bool tilt_in_range(float tilt) {
  const auto most = static_cast<float>(fieldmodel::kMaxDipoleTilt);
  // Both comparisons are false for NaN, so it counts as out of range.
  return tilt >= -most && tilt <= most;
}

NameFields page_fields(std::string_view document, float tilt, std::string_view label,
                       char quantity) {
  if (document.empty() || document.size() > kNameLength) {
    common::stop_run("the document's name has " + std::to_string(document.size()) +
                     " characters: from 1 to 255");
  }
  if (document.find('\0') != std::string_view::npos) {
    common::stop_run("the document's name holds a NUL byte");
  }
  if (!tilt_in_range(tilt)) {
    std::string shown = common::list_field(tilt);
    shown.erase(0, shown.find_first_not_of(' '));
    common::stop_run("the tilt " + std::string(common::trimmed(shown)) +
                     " is not a tilt in degrees from -90 to 90");
  }
  if (label.size() > 3) {
    common::stop_run("the activity label \"" + std::string(label) +
                     "\" has more than 3 characters");
  }
  NameFields f;
  f.flpath =
      common::padded(document.substr(0, std::min(document.size(), kNameLength)), kNameLength);
  const std::size_t slash = f.flpath.rfind('/');
  f.flname =
      common::padded(slash == std::string::npos ? std::string_view(f.flpath)
                                                : std::string_view(f.flpath).substr(slash + 1),
                     kNameLength);
  f.bj = quantity;
  // The letter follows the sign of the tilt, so 0 gives 'p'. dta already carries the sign and must
  // not be negated again.
  f.pm = tilt < 0.0f ? 'm' : 'p';
  f.dta = tilt;
  // The tilt may have a fraction, which a whole number could not hold; dta is the value to use for
  // these pages.
  f.idta = 0;
  f.ckp = common::padded(label.substr(0, std::min<std::size_t>(label.size(), 3)), 3);
  f.valdip = common::format_f(f.dta, 5, 1);
  // The document's name is used as given, without the change of extension that parse_name_fields
  // makes.
  f.psfile = f.flpath;
  return f;
}

std::vector<std::string> name_field_warnings(const NameFields& f) {
  auto at = [&](std::size_t position) { return f.flname[position - 1]; };
  const auto tilt = static_cast<std::int32_t>(f.dta);
  // A positive tilt gets its plus sign here, while a negative one brings its own minus from
  // to_string.
  const std::string taken = ": the tilt is taken as " + std::string(tilt > 0 ? "+" : "") +
                            std::to_string(tilt) + " degrees";
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::vector<std::string> warnings;
  const std::size_t length = common::trimmed_length(f.flname);
  // A short name gets this one warning and returns, since the tests below would only complain
  // again about padding blanks.
  if (length < 20) {
    warnings.push_back("the file name, " + std::to_string(length) +
                       " characters long, ends before the tilt at characters 18-20 (p or m, then "
                       "two digits)" +
                       taken);
    return warnings;
  }
  if (f.pm != 'p' && f.pm != 'm')
    warnings.push_back("character 18 of the file name, \"" + std::string(1, f.pm) +
                       "\", is not the sign letter p or m" + taken);
  // Stricter than the parser: " 5" or "+5" is accepted there as 5 but is still reported here.
  if (!digit(at(19)) || !digit(at(20)))
    warnings.push_back("characters 19-20 of the file name, \"" + std::string{at(19), at(20)} +
                       "\", are not two digits" + taken);
  return warnings;
}

}  // namespace fieldplot
