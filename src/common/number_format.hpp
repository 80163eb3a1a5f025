// Every number this code base writes as text goes through these functions:
// the I, F, E and ES fields of formatted output and the fields of free-form
// (list-directed) output. They follow the Fortran runtime's rules exactly,
// with the decimal value correctly rounded from the binary one (ties to even).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Iw: right-aligned integer, w asterisks when it does not fit.
std::string format_i(std::int64_t value, int w);

// Iw.m: at least m digits (leading zeros), right-aligned in w.
std::string format_i(std::int64_t value, int w, int m);

// Fw.d: fixed point with d decimals; the zero before the point only when
// there is room; a negative value that rounds to zero keeps its sign.
std::string format_f(double value, int w, int d);

// Ew.d: 0.ddddE+xx, the leading zero dropped when there is no room.
std::string format_e(double value, int w, int d);

// ESw.d (also 1PEw.d): d.ddddE+xx.
std::string format_es(double value, int w, int d);

// Free-form fields, without the separator blank that precedes a number.
// Integer: right-aligned in 11 columns.
std::string list_field(std::int32_t value);
// Single-precision real: nine significant digits in 16 columns.
std::string list_field(float value);
// Double-precision real: seventeen significant digits.
std::string list_field(double value);

// Appends a single-precision value with two decimals, without padding, as
// std::to_chars(fixed, 2) writes it ("-0.00" for a small negative value),
// for |value| below 1e12; the hot path of the document writer.
void append_fixed2(std::string& out, float value);

// Appends the digits of a non-negative integer zero-padded to `width`.
void append_zero_padded(std::string& out, std::int64_t value, int width);

}  // namespace common
