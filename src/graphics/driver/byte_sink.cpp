// The byte sink of a document: the file on the document's unit, written
// through the unit table, or memory while a MemoryDocument is alive on the
// thread. The file is looked up on the unit at every write, so that a unit
// closed behind the driver's back drops the output instead of dangling.
#include <cstring>
#include <optional>

#include "common/missing_directory.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "graphics/driver/driver.hpp"

namespace peltalib {
namespace {

thread_local MemoryDocument* innermost = nullptr;

// The memory file of the open document, nullptr when it goes to a file.
thread_local std::string* memory_file = nullptr;
thread_local std::optional<driver::ByteSink> current;
thread_local std::string* diverted = nullptr;

}  // namespace

MemoryDocument::MemoryDocument() : outer_(innermost) { innermost = this; }

MemoryDocument::~MemoryDocument() {
  innermost = outer_;
  // A document still open in this memory writes nowhere from now on.
  memory_file = nullptr;
}

std::string& MemoryDocument::begin_document() {
  files_.clear();
  return files_.emplace_back();
}

std::string& MemoryDocument::add_file() { return files_.emplace_back(); }

MemoryDocument* memory_document() { return innermost; }

namespace driver {

std::string& ByteSink::buffer() { return memory_ != nullptr ? *memory_ : writer_->buffer(); }

void ByteSink::maybe_flush() {
  if (writer_ != nullptr) writer_->maybe_flush();
}

void ByteSink::write(std::string_view bytes) {
  if (memory_ != nullptr)
    memory_->append(bytes);
  else
    writer_->write(bytes);
}

void ByteSink::line(std::string_view text) {
  if (memory_ != nullptr) {
    memory_->append(text);
    memory_->push_back('\n');
  } else {
    writer_->line(text);
  }
}

std::int64_t ByteSink::offset() const {
  return memory_ != nullptr ? static_cast<std::int64_t>(memory_->size()) : writer_->position();
}

bool ByteSink::rewritable() const { return memory_ != nullptr || writer_->rewritable(); }

bool ByteSink::rewrite(std::int64_t at, std::string_view bytes) {
  if (memory_ == nullptr) return writer_->rewrite(at, bytes);
  if (at < 0 || static_cast<std::size_t>(at) + bytes.size() > memory_->size()) return false;
  memory_->replace(static_cast<std::size_t>(at), bytes.size(), bytes);
  return true;
}

void cannot_create(const std::string& path, int error) {
  common::stop_run("PELTALIB: cannot create the graphical file " + path + ": " +
                   common::creation_failure(path, error));
}

void divert_document(std::string* body) { diverted = body; }

ByteSink open_sink(std::int32_t unit, const std::string& path) {
  if (diverted != nullptr) return ByteSink(diverted);
  if (MemoryDocument* memory = memory_document()) {
    // Nothing stays on the unit from an earlier document.
    common::close_unit(unit);
    memory_file = &memory->begin_document();
    return ByteSink(memory_file);
  }
  memory_file = nullptr;
  common::TextWriter* writer = common::open_unit_for_writing(unit, path);
  if (writer == nullptr) cannot_create(path, common::unit_error());
  return ByteSink(writer);
}

ByteSink* document() {
  if (diverted != nullptr) {
    current.emplace(diverted);
  } else if (memory_file != nullptr) {
    current.emplace(memory_file);
  } else {
    common::TextWriter* writer = common::unit_writer(sdrcom.ifc);
    if (writer == nullptr) return nullptr;
    current.emplace(writer);
  }
  return &*current;
}

void close_sink() {
  if (diverted != nullptr) return;
  if (memory_file != nullptr) {
    memory_file = nullptr;
    return;
  }
  common::TextWriter* writer = common::unit_writer(sdrcom.ifc);
  if (writer == nullptr) return;
  const std::string name = writer->path();
  if (!common::close_unit(sdrcom.ifc))
    common::stop_run("PELTALIB: cannot write the graphical file " + name + ": " +
                     std::strerror(common::unit_error()));
}

std::string* open_later_page_sink(const std::string& path, common::TextWriter& writer) {
  if (memory_file != nullptr) {
    if (MemoryDocument* memory = memory_document()) return &memory->add_file();
  }
  if (!writer.open(path)) cannot_create(path, writer.error());
  return nullptr;
}

std::string page_file_name(const std::string& name, std::int32_t n) {
  if (n <= 1) return name;
  return name.substr(0, name.size() - 4) + "-" + std::to_string(n) + name.substr(name.size() - 4);
}

void close_page_files(std::int32_t unit,
                      std::vector<std::unique_ptr<common::TextWriter>>& later_pages) {
  const bool unfinished = common::unit_marked_unfinished(unit);
  std::string failed;
  int err = 0;
  if (auto* writer = common::unit_writer(unit)) {
    const std::string path = writer->path();
    if (!common::close_unit(unit)) {
      failed = path;
      err = common::unit_error();
    }
  } else {
    close_sink();  // a document in memory
  }
  // The next pages follow the first: in place with it, or kept unfinished.
  for (auto& writer : later_pages) {
    if (unfinished || err != 0) {
      writer->close_unfinished();
    } else if (!writer->close()) {
      failed = writer->path();
      err = writer->error();
    }
  }
  later_pages.clear();
  if (err != 0)
    common::stop_run("PELTALIB: cannot write the graphical file " + failed + ": " +
                     std::strerror(err));
}

}  // namespace driver
}  // namespace peltalib
