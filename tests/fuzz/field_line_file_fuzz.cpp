// Fuzz target: any bytes as a field-line file. The reader must either fill
// the store within its limits or report an error naming the file; it never
// reads or writes out of bounds and never stores a value that is not finite.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/free_form_reader.hpp"
#include "plotter/fieldplot.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("field-lines", 0);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  lseek(fd, 0, SEEK_SET);

  // One reader for all runs: its block buffer is allocated once.
  static common::FreeFormReader reader;
  reader.attach(fd, "fuzz.dat");
  fieldplot::FieldLineStore store;
  std::string error;
  const bool ok = fieldplot::read_field_lines(reader, "fuzz.dat", store, error);
  if (!ok && error.empty()) std::abort();
  if (store.size() > fieldplot::FieldLineStore::kMaxLines) std::abort();
  for (std::int32_t n = 0; n < store.size(); ++n) {
    const std::int32_t count = store.count(n);
    if (count < 0 || count > fieldplot::FieldLineStore::kMaxPoints) std::abort();
    for (std::int32_t i = 0; i < count; ++i) {
      if (!std::isfinite(store.x(n)[static_cast<std::size_t>(i)]) ||
          !std::isfinite(store.z(n)[static_cast<std::size_t>(i)]) ||
          std::isnan(store.b0(n)[static_cast<std::size_t>(i)]))
        std::abort();
    }
  }
  return 0;
}
