// The unit table: files are addressed by the caller's unit numbers, as the
// libraries' interfaces expect. The table owns opening, buffering and closing.
// A file written through it takes its name only when closed complete (see
// output_file.hpp); every stop of the run closes the units still open, and a
// written file left open by a failed run is kept under its unfinished name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/free_form_reader.hpp"
#include "common/text_writer.hpp"

namespace common {

// Closes whatever is connected to the unit, then creates the file for
// sequential text output (under a temporary name until it is closed).
// Nullptr on failure; the system error is then in unit_error().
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

// Closes the unit (flushing what was written) and puts a written file in
// place. False when writing the file failed at any point; unit_error() then
// holds the system error and what was written is kept as unfinished.
bool close_unit(int unit);

// The next close of the unit keeps the written file under its unfinished
// name and leaves the target as it was (a document closed after a failure).
void mark_unit_unfinished(int unit);
// Whether the next close of the unit keeps its file as unfinished (after
// mark_unit_unfinished, or at a stop that found it open).
bool unit_marked_unfinished(int unit);

// What finishes the file on the unit validly (a document's trailer) when a
// stop finds it still open; it closes the unit itself.
void set_unit_finisher(int unit, std::function<void()> finisher);

// Closes every unit still open at the end of a run. After a normal end
// (`completed`) each written file is put in place; otherwise each is first
// finished by its finisher, then kept as unfinished. Returns the messages of
// what failed on the way, one per line.
std::vector<std::string> close_all_units(bool completed);

// System error (errno) of the last failed operation on the unit table.
int unit_error();

// Flushes every unit open for writing (used by every stop of the run).
void flush_all_units();

}  // namespace common
