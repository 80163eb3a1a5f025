// The unit table of a context: what each unit number is connected to. Only
// units.cpp reads or writes it; the context owns it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "common/free_form_reader.hpp"
#include "common/output_file.hpp"
#include "common/text_writer.hpp"

namespace common {

struct Unit {
  std::unique_ptr<TextWriter> writer;
  std::unique_ptr<FreeFormReader> reader;
  std::FILE* bytes = nullptr;  // byte records, read or written
  OutputFile bytes_out;        // the file behind `bytes` when written
  int bytes_error = 0;
  bool unfinished = false;         // the next close keeps the file as unfinished
  std::function<void()> finisher;  // finishes the file validly at a stop
  // Byte records: the record the stream stands before and the direction of
  // the last transfer, so that sequential access needs no seek (a seek on a
  // stream empties its buffer) and a change of direction always gets one.
  std::int64_t next_record = 1;
  int last_direction = 0;  // 0 none, 1 read, 2 write
};

struct UnitTable {
  std::map<int, Unit> units;
  // A context that ends with units open (its thread ended mid-run) lets go
  // of what they read; the written files stay unfinished.
  ~UnitTable() {
    for (auto& [number, u] : units) {
      if (u.bytes != nullptr && !u.bytes_out.is_open()) std::fclose(u.bytes);
    }
  }
};

}  // namespace common
