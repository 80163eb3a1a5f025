// The unit table: files are addressed by the caller's unit numbers, as the
// libraries' interfaces expect. The table owns opening, buffering and closing;
// every stop of the run flushes the units that are still open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/free_form_reader.hpp"
#include "common/text_writer.hpp"

namespace common {

// Closes whatever is connected to the unit, then creates (or truncates) the
// file for sequential text output. Nullptr on failure; the system error is
// then in unit_error().
TextWriter* open_unit_for_writing(int unit, const std::string& path);

// Closes whatever is connected to the unit, then opens an existing file for
// free-form reading. Nullptr on failure (unit_error() tells why).
FreeFormReader* open_unit_for_reading(int unit, const std::string& path);

// Closes whatever is connected to the unit, then opens the file for access by
// byte records (record n is byte n, from 1): for reading an existing file, or
// for writing a new or replaced one. False on failure (unit_error()).
bool open_unit_bytes(int unit, const std::string& path, bool for_writing);
// Reads record `record`; false on a read error or past the end.
bool read_unit_byte(int unit, std::int64_t record, int& value);
// Writes record `record`; false on a write error.
bool write_unit_byte(int unit, std::int64_t record, int value);

// The writer or reader connected to the unit, nullptr when there is none.
TextWriter* unit_writer(int unit);
FreeFormReader* unit_reader(int unit);

// Closes the unit (flushing what was written). False when writing the file
// failed at any point; unit_error() then holds the system error.
bool close_unit(int unit);

// System error (errno) of the last failed operation on the unit table.
int unit_error();

// Flushes every unit open for writing (used by every stop of the run).
void flush_all_units();

// Closes every unit, flushing what was written. A host that goes on after a
// stop (the Python module) starts again from an empty table, so that no
// file of the stopped call stays open or half-buffered.
void close_all_units();

}  // namespace common
