/*
 * Maps unit numbers to open files, one map per context, and takes each file through opening,
 * transfer and closing. Opening a unit first closes what it held, and close_unit decides whether a
 * written file is put in place or kept unfinished. System errors met while opening, writing bytes
 * or closing go to the context's unit_error, next to the false or null result. Byte reads and
 * writes share one position and direction per unit, so sequential access does not seek.
 */
#include "common/units.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "common/context.hpp"
#include "common/output_file.hpp"
#include "common/stop.hpp"
#include "common/unit_table.hpp"

namespace common {
namespace {

// Positions the byte stream before `record` unless it already stands there.
bool seek_record(Unit& u, std::int64_t record, int direction) {
  // The direction must match too, as C requires a repositioning between reading and writing one
  // stream. A new unit has direction 0, so its first access seeks.
  if (record == u.next_record && u.last_direction == direction) return true;
  u.last_direction = direction;
  // Callers refuse records below 1, so 0 matches no request: if the seek fails, the next access
  // seeks again.
  u.next_record = 0;
  if (std::fseek(u.bytes, static_cast<long>(record - 1), SEEK_SET) != 0) return false;
  u.next_record = record;
  return true;
}

std::map<int, Unit>& table() { return context().units->units; }

}  // namespace

int unit_error() { return context().unit_error; }

bool close_unit(int unit) {
  auto& t = table();
  auto it = t.find(unit);
  if (it == t.end()) return true;
  Unit& u = it->second;
  bool ok = true;
  if (u.writer) {
    if (u.unfinished) {
      u.writer->close_unfinished();
    } else {
      ok = u.writer->close();
      if (!ok) context().unit_error = u.writer->error();
    }
  }
  // bytes_out owns this stream, so it is closed through bytes_out and not by the fclose below,
  // which serves files opened for reading.
  if (u.bytes_out.is_open()) {
    errno = 0;
    // Buffered bytes can fail as late as this flush, so it comes before the commit. An earlier
    // write error skips it and keeps its own errno.
    if (u.bytes_error != 0 || std::fflush(u.bytes) != 0) {
      if (u.bytes_error == 0) u.bytes_error = errno != 0 ? errno : EIO;
      u.bytes_out.keep_unfinished();
    } else if (u.unfinished) {
      u.bytes_out.keep_unfinished();
    } else if (!u.bytes_out.commit()) {
      u.bytes_error = u.bytes_out.error();
    }
    if (u.bytes_error != 0) {
      ok = false;
      context().unit_error = u.bytes_error;
    }
  } else if (u.bytes != nullptr) {
    errno = 0;
    if (std::fclose(u.bytes) != 0) {
      ok = false;
      context().unit_error = errno != 0 ? errno : EIO;
    }
  }
  // Destroys the Unit with its writer, reader, finisher and mark: pointers handed out for this
  // unit are dead from here on.
  t.erase(it);
  return ok;
}

TextWriter* open_unit_for_writing(int unit, const std::string& path) {
  close_unit(unit);
  auto writer = std::make_unique<TextWriter>();
  if (!writer->open(path)) {
    context().unit_error = writer->error();
    return nullptr;
  }
  // The table gets its entry only after a successful open, so a failed one leaves the unit
  // unconnected.
  auto& u = table()[unit];
  u.writer = std::move(writer);
  return u.writer.get();
}

FreeFormReader* open_unit_for_reading(int unit, const std::string& path) {
  close_unit(unit);
  auto reader = std::make_unique<FreeFormReader>();
  if (!reader->open(path)) {
    context().unit_error = reader->error();
    return nullptr;
  }
  auto& u = table()[unit];
  u.reader = std::move(reader);
  return u.reader.get();
}

bool open_unit_bytes(int unit, const std::string& path, bool for_writing) {
  close_unit(unit);
  if (for_writing) {
    auto& u = table()[unit];
    if (!u.bytes_out.open(path, true)) {
      context().unit_error = u.bytes_out.error();
      // Here the entry had to exist before the open, so a failure removes it again.
      table().erase(unit);
      return false;
    }
    u.bytes = u.bytes_out.stream();
    return true;
  }
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    context().unit_error = errno != 0 ? errno : EIO;
    return false;
  }
  table()[unit].bytes = f;
  return true;
}

void mark_unit_unfinished(int unit) {
  auto it = table().find(unit);
  if (it != table().end()) it->second.unfinished = true;
}

bool unit_marked_unfinished(int unit) {
  auto it = table().find(unit);
  return it != table().end() && it->second.unfinished;
}

void set_unit_finisher(int unit, std::function<void()> finisher) {
  auto it = table().find(unit);
  if (it != table().end()) it->second.finisher = std::move(finisher);
}

std::vector<std::string> close_all_units(bool completed) {
  std::vector<std::string> messages;
  std::vector<int> open;
  // The numbers are copied first because closing erases entries from the map being walked.
  for (const auto& [number, u] : table()) open.push_back(number);
  for (const int number : open) {
    auto it = table().find(number);
    if (it == table().end()) continue;
    std::string name;
    // Taken now, since the writer is gone by the time a message needs its path.
    if (it->second.writer) name = it->second.writer->path();
    if (!completed) {
      // Set before the finisher runs, so that the close_unit it calls already keeps the file as
      // unfinished.
      it->second.unfinished = true;
      // Moved out of the table because closing the unit erases the entry, which would destroy the
      // function while it is running.
      if (auto finisher = std::move(it->second.finisher)) {
        // The finisher closes the unit; a failure on its way stops nothing
        // more, its message joins the others.
        try {
          finisher();
        } catch (const RunStopped& stop) {
          if (*stop.what() != '\0') messages.emplace_back(stop.what());
        }
      }
    }
    // The finisher has usually closed the unit already, hence the new lookup. close_unit runs in
    // both cases, but its failure is reported only after a completed run.
    if (table().count(number) != 0 && !close_unit(number) && completed) {
      messages.push_back("cannot write " +
                         (name.empty() ? "unit " + std::to_string(number) : name) + ": " +
                         std::strerror(context().unit_error));
    }
  }
  return messages;
}

bool read_unit_byte(int unit, std::int64_t record, int& value) {
  auto it = table().find(unit);
  if (it == table().end() || it->second.bytes == nullptr || record < 1) return false;
  Unit& u = it->second;
  if (!seek_record(u, record, 1)) return false;
  const int c = std::fgetc(u.bytes);
  if (c == EOF) {
    // After a failed read the position is not relied on; 0 forces a seek next time. value is left
    // untouched.
    u.next_record = 0;
    return false;
  }
  u.next_record = record + 1;
  value = c;
  return true;
}

bool write_unit_byte(int unit, std::int64_t record, int value) {
  auto it = table().find(unit);
  if (it == table().end() || it->second.bytes == nullptr || record < 1) return false;
  Unit& u = it->second;
  errno = 0;
  // Only the low eight bits are written: 256 becomes 0 and -1 becomes 255.
  if (!seek_record(u, record, 2) || std::fputc(value & 0xff, u.bytes) == EOF) {
    u.next_record = 0;
    // Kept in the unit as well, so that close_unit later refuses to put the file in place even if
    // the following writes succeed.
    u.bytes_error = errno != 0 ? errno : EIO;
    context().unit_error = u.bytes_error;
    return false;
  }
  u.next_record = record + 1;
  return true;
}

TextWriter* unit_writer(int unit) {
  auto it = table().find(unit);
  // Null also when the unit is connected for reading or for bytes. The table keeps ownership of
  // the writer.
  return it == table().end() ? nullptr : it->second.writer.get();
}

FreeFormReader* unit_reader(int unit) {
  auto it = table().find(unit);
  return it == table().end() ? nullptr : it->second.reader.get();
}

void flush_all_units() {
  for (auto& [number, unit] : table()) {
    if (unit.writer) unit.writer->flush();
    if (unit.bytes != nullptr) std::fflush(unit.bytes);
  }
}

}  // namespace common
