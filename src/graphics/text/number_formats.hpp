// Writing a value with a decoded format, the last step of the format
// language whose public routines (checking, decoding, choosing formats) are
// in peltalib.hpp. Internal: the value-drawing routines call it.
#pragma once

#include <cstdint>
#include <string>

namespace peltalib {

// The field of `value` written with a decoded format: kind letter, width n,
// decimals nd. Integer kinds round first, halves away from zero; a value that
// does not fit, lies beyond the 4-byte integer range for an integer kind, or
// meets an exponent kind without decimals, gives n asterisks.
std::string write_formatted(float value, char kind, std::int32_t n, std::int32_t nd);

}  // namespace peltalib
