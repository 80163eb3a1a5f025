#include "common/units.hpp"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

namespace common {
namespace {

struct Unit {
  std::unique_ptr<TextWriter> writer;
  std::unique_ptr<FreeFormReader> reader;
  std::FILE* bytes = nullptr;
  int bytes_error = 0;
  // Byte records: the record the stream stands before and the direction of
  // the last transfer, so that sequential access needs no seek (a seek on a
  // stream empties its buffer) and a change of direction always gets one.
  std::int64_t next_record = 1;
  int last_direction = 0;  // 0 none, 1 read, 2 write
};

// Positions the byte stream before `record` unless it already stands there.
bool seek_record(Unit& u, std::int64_t record, int direction) {
  if (record == u.next_record && u.last_direction == direction) return true;
  u.last_direction = direction;
  u.next_record = 0;
  if (std::fseek(u.bytes, static_cast<long>(record - 1), SEEK_SET) != 0) return false;
  u.next_record = record;
  return true;
}

std::map<int, Unit>& table() {
  static std::map<int, Unit> units;
  return units;
}

int last_error = 0;

}  // namespace

int unit_error() { return last_error; }

bool close_unit(int unit) {
  auto& t = table();
  auto it = t.find(unit);
  if (it == t.end()) return true;
  bool ok = true;
  if (it->second.writer) {
    ok = it->second.writer->close();
    if (!ok) last_error = it->second.writer->error();
  }
  if (it->second.bytes != nullptr) {
    errno = 0;
    if (std::fclose(it->second.bytes) != 0) {
      ok = false;
      last_error = errno != 0 ? errno : EIO;
    }
    if (it->second.bytes_error != 0) {
      ok = false;
      last_error = it->second.bytes_error;
    }
  }
  t.erase(it);
  return ok;
}

TextWriter* open_unit_for_writing(int unit, const std::string& path) {
  close_unit(unit);
  auto writer = std::make_unique<TextWriter>();
  if (!writer->open(path)) {
    last_error = writer->error();
    return nullptr;
  }
  auto& u = table()[unit];
  u.writer = std::move(writer);
  return u.writer.get();
}

FreeFormReader* open_unit_for_reading(int unit, const std::string& path) {
  close_unit(unit);
  auto reader = std::make_unique<FreeFormReader>();
  if (!reader->open(path)) {
    last_error = reader->error();
    return nullptr;
  }
  auto& u = table()[unit];
  u.reader = std::move(reader);
  return u.reader.get();
}

bool open_unit_bytes(int unit, const std::string& path, bool for_writing) {
  close_unit(unit);
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), for_writing ? "w+b" : "rb");
  if (f == nullptr) {
    last_error = errno != 0 ? errno : EIO;
    return false;
  }
  table()[unit].bytes = f;
  return true;
}

bool read_unit_byte(int unit, std::int64_t record, int& value) {
  auto it = table().find(unit);
  if (it == table().end() || it->second.bytes == nullptr || record < 1) return false;
  Unit& u = it->second;
  if (!seek_record(u, record, 1)) return false;
  const int c = std::fgetc(u.bytes);
  if (c == EOF) {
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
  if (!seek_record(u, record, 2) || std::fputc(value & 0xff, u.bytes) == EOF) {
    u.next_record = 0;
    u.bytes_error = errno != 0 ? errno : EIO;
    last_error = u.bytes_error;
    return false;
  }
  u.next_record = record + 1;
  return true;
}

TextWriter* unit_writer(int unit) {
  auto it = table().find(unit);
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

void close_all_units() {
  while (!table().empty()) close_unit(table().begin()->first);
}

}  // namespace common
