// Loading a grid file into dim_grid, and the cell centres. The header is
// checked, against the size of the file too, before anything is allocated;
// the cell arrays are allocated once at full size and filled in one pass over
// the file (Z index fastest in the file, X index fastest in memory). With two
// threads the second half of the records is read at the same time on the
// wager that every record is one line, and read again in order when not.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "common/fixed_text.hpp"
#include "common/free_form_reader.hpp"
#include "common/large_block.hpp"
#include "common/list_output.hpp"
#include "common/number_format.hpp"
#include "common/stop.hpp"
#include "common/units.hpp"
#include "grid/fieldmodel.hpp"

namespace fieldmodel {
namespace {

// Read statuses printed after "iosta2=": the codes of the Fortran runtime.
constexpr int kReadOk = 0;
constexpr int kReadEnd = -1;
constexpr int kReadBadValue = 5010;
constexpr int kReadSystemError = 5000;

// No grid may take more memory than this, whatever its header says.
constexpr std::int64_t kMaxGridBytes = std::int64_t{8} << 30;

// nx * ny * nz of three 32-bit sizes as the header gives them needs up to
// 94 bits.
using Wide = __int128;

std::string wide_text(Wide v) {
  unsigned __int128 u =
      v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u != 0);
  return v < 0 ? "-" + digits : digits;
}

// A free-form integer field, widened when the value needs more than 32 bits.
std::string int_field(Wide v) {
  if (v >= std::numeric_limits<std::int32_t>::min() &&
      v <= std::numeric_limits<std::int32_t>::max()) {
    return common::list_field(static_cast<std::int32_t>(v));
  }
  if (v >= std::numeric_limits<std::int64_t>::min() &&
      v <= std::numeric_limits<std::int64_t>::max()) {
    return common::format_i(static_cast<std::int64_t>(v), 20);
  }
  const std::string text = wide_text(v);
  return std::string(text.size() < 20 ? 20 - text.size() : 0, ' ') + text;
}

[[noreturn]] void stop_header(std::string_view name, const common::FreeFormReader& in,
                              std::string_view found) {
  std::string msg = "read_3d_grid: cannot read the header of " + std::string(name);
  if (found.empty()) {
    msg += ": end of file";
  } else {
    msg += ", line " + std::to_string(in.line()) + ": " +
           (in.null_value() ? common::null_value_message(found)
                            : "\"" + std::string(found) + "\" is not an integer");
  }
  common::stop_run(msg);
}

// One cell record: nreal reals and one integer. Nothing is kept of a record
// that is cut by the end of the file or holds a value that is not a number.
// That value goes to `bad`; for a null value, `place` gets its line and text.
int read_record(common::FreeFormReader& in, int nreal, float* v, std::int32_t& n, std::string& bad,
                std::string& place) {
  std::string_view tok;
  for (int m = 0; m <= nreal; ++m) {
    if (in.next(tok) == common::FreeFormReader::Next::end_of_file) {
      return in.error() != 0 ? kReadSystemError : kReadEnd;
    }
    const bool ok = m < nreal ? common::parse_real(tok, v[m]) : common::parse_int(tok, n);
    if (!ok) {
      bad.assign(tok);
      if (in.null_value()) {
        place = in.name() + ", line " + std::to_string(in.line()) + ": " +
                common::null_value_message(tok);
      }
      in.end_statement();
      return kReadBadValue;
    }
  }
  in.end_statement();
  return kReadOk;
}

// Creates a cell array of n zeros at its final size. Large arrays are backed
// by huge pages where the system allows it: tens of thousands fewer page
// faults for a standard grid.
template <class T>
void create_zeroed(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(v.data());
  const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = (begin + n * sizeof(T)) & ~(kHuge - 1);
  if (to > from) {
    auto* first = reinterpret_cast<char*>(v.data()) + (from - begin);
    ::madvise(first, to - from, MADV_HUGEPAGE);  // advice only
  }
#endif
  v.assign(n, T{});
}

void print_dashes(std::size_t n) { common::list_print(std::string(n, '-')); }

// Writes run values value(0), value(1), ... at out. A run that fills one
// whole cache line is written past the caches: nothing of the line needs
// reading first, and the arrays are not read again while the grid loads.
template <class T, class Value>
void write_run(T* out, std::size_t run, const Value& value) {
#if defined(__SSE2__)
  constexpr std::size_t kLine = 64 / sizeof(T);
  if (run == kLine && reinterpret_cast<std::uintptr_t>(out) % 64 == 0) {
    alignas(64) T line[kLine];
    for (std::size_t b = 0; b < kLine; ++b) line[b] = value(b);
    for (std::size_t q = 0; q < kLine; q += 16 / sizeof(T)) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + q),
                       _mm_load_si128(reinterpret_cast<const __m128i*>(line + q)));
    }
    return;
  }
#endif
  for (std::size_t b = 0; b < run; ++b) out[b] = value(b);
}

// Orders the streamed writes before whatever follows.
void end_streamed_writes() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Stores the records into the column-major cell arrays. The file gives the
// cells with the X index slowest, so storing each record as it comes would
// touch a new cache line (and page) for every value; instead the records of
// up to kBlockX consecutive X indices are gathered in file order, then
// written out X-fastest, each run of the block filling whole cache lines.
class CellWriter {
 public:
  static constexpr std::int32_t kBlockX = 16;
  static constexpr std::size_t kMaxBufferBytes = std::size_t{16} << 20;

  // Records from X index first_x on.
  explicit CellWriter(DimGrid& g, std::int32_t first_x = 1)
      : g_(g), nreal_(static_cast<std::size_t>(g.nbvec)) {
    i0_ = first_x;
    dest_ = {g.grid_vx.data(), g.grid_vy.data(), g.grid_vz.data(), g.grid_v0.data(),
             g.gri_div.data(), g.gri_dsc.data(), g.gri_abj.data()};
    slab_ = static_cast<std::size_t>(g.ny) * static_cast<std::size_t>(g.nz);
    const std::size_t slab_bytes = slab_ * (nreal_ + 1) * 4;
    const auto fit =
        static_cast<std::int32_t>(std::min<std::size_t>(kBlockX, kMaxBufferBytes / slab_bytes));
    block_ = std::min(fit, g.nx - first_x + 1);
    if (block_ < 2) {
      block_ = 0;  // too large to gather: store directly
      return;
    }
    // When every X row starts at the same place in a cache line (nx a
    // multiple of 16 values), a first block that ends on a line boundary
    // makes every later run fill exactly one line.
    limit_ = block_;
    if (block_ == kBlockX && g.nx % kBlockX == 0) {
      const auto off = (reinterpret_cast<std::uintptr_t>(g.grid_vx.data()) / 4 +
                        static_cast<std::uintptr_t>(first_x - 1)) %
                       kBlockX;
      if (off != 0) limit_ = kBlockX - static_cast<std::int32_t>(off);
    }
    const std::size_t records = slab_ * static_cast<std::size_t>(block_);
    buffer_ = common::LargeBlock(records * (nreal_ + 1) * 4);
    vals_ = buffer_.as<float>();
    counts_ = reinterpret_cast<std::int32_t*>(vals_ + records * nreal_);
  }

  // Record of cell (i, j, k), indices from 1; records come in file order.
  void put(std::int32_t i, std::int32_t j, std::int32_t k, const float* v, std::int32_t n) {
    if (block_ == 0) {
      const std::size_t c =
          static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(g_.nx) * offset(j, k);
      for (std::size_t a = 0; a < nreal_; ++a) dest_[a][c] = v[a];
      g_.nval[c] = n;
      return;
    }
    if (i - i0_ >= limit_) flush();
    std::copy_n(v, nreal_, &vals_[filled_ * nreal_]);
    counts_[filled_] = n;
    ++filled_;
  }

  // Writes out the gathered records: for each (j, k), the X run of the block
  // up to the last record read, one shorter where the reading stopped early.
  void flush() {
    const std::size_t full = block_ == 0 ? 0 : filled_ / slab_;  // X indices read whole
    const std::size_t rest = block_ == 0 ? 0 : filled_ % slab_;  // records of the next one
    std::size_t s = 0;  // position of (j, k) in a slab of the file
    for (std::int32_t j = 1; j <= g_.ny && filled_ > 0; ++j) {
      for (std::int32_t k = 1; k <= g_.nz; ++k, ++s) {
        const std::size_t run = full + (s < rest ? 1 : 0);
        const std::size_t c =
            static_cast<std::size_t>(i0_ - 1) + static_cast<std::size_t>(g_.nx) * offset(j, k);
        for (std::size_t a = 0; a < nreal_; ++a) {
          write_run(dest_[a] + c, run,
                    [&](std::size_t b) { return vals_[(b * slab_ + s) * nreal_ + a]; });
        }
        write_run(g_.nval.data() + c, run, [&](std::size_t b) { return counts_[b * slab_ + s]; });
      }
    }
    end_streamed_writes();
    filled_ = 0;
    i0_ += limit_;
    limit_ = block_;
  }

 private:
  // Offset of (j, k) in a column-major (ny, nz) plane.
  std::size_t offset(std::int32_t j, std::int32_t k) const {
    return static_cast<std::size_t>(j - 1) +
           static_cast<std::size_t>(g_.ny) * static_cast<std::size_t>(k - 1);
  }

  DimGrid& g_;
  std::size_t nreal_;
  std::array<float*, 7> dest_{};
  std::size_t slab_ = 0;
  std::int32_t block_ = 0;     // X indices gathered at most (0: none, records stored directly)
  std::int32_t limit_ = 0;     // X indices in the block being gathered
  std::int32_t i0_ = 1;        // first X index of the block being gathered
  std::size_t filled_ = 0;     // records gathered, in file order
  common::LargeBlock buffer_;  // the records' reals, then their counts
  float* vals_ = nullptr;
  std::int32_t* counts_ = nullptr;
};

// The file read a chunk at a time, whole lines at once.
class LineChunks {
 public:
  explicit LineChunks(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);  // advice only
  }
  LineChunks(const LineChunks&) = delete;
  LineChunks& operator=(const LineChunks&) = delete;
  ~LineChunks() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool is_open() const { return fd_ >= 0; }

  // Skips `lines` line ends. False when the file holds fewer.
  bool skip_lines(std::int64_t lines) {
    while (lines > 0) {
      if (begin_ == end_ && !refill()) return false;
      const auto n = std::count(buf_.get() + begin_, buf_.get() + end_, '\n');
      if (n < lines) {
        lines -= n;
        begin_ = end_;
        continue;
      }
      for (; lines > 0; --lines) {
        const auto* nl =
            static_cast<const char*>(std::memchr(buf_.get() + begin_, '\n', end_ - begin_));
        begin_ = static_cast<std::size_t>(nl - buf_.get()) + 1;
      }
    }
    return true;
  }

  // The next line, without its line end (the last may lack one). False at
  // the end of the file, or for a line longer than a chunk.
  bool next_line(const char*& first, const char*& last) {
    for (;;) {
      const auto* nl =
          static_cast<const char*>(std::memchr(buf_.get() + begin_, '\n', end_ - begin_));
      if (nl != nullptr || (eof_ && begin_ < end_)) {
        first = buf_.get() + begin_;
        last = nl != nullptr ? nl : buf_.get() + end_;
        begin_ = static_cast<std::size_t>(last - buf_.get()) + (nl != nullptr ? 1 : 0);
        return true;
      }
      if (eof_ || (begin_ == 0 && end_ == kChunk)) return false;
      refill();  // at the end of the file, the last line may lack its line end
    }
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;

  // Keeps the unread part and reads after it; false when nothing was read.
  bool refill() {
    if (eof_) return false;
    std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const ssize_t got = ::pread(fd_, buf_.get() + end_, kChunk - end_, offset_);
    if (got <= 0) {
      eof_ = true;
      return false;
    }
    offset_ += got;
    end_ += static_cast<std::size_t>(got);
    return true;
  }

  int fd_;
  std::unique_ptr<char[]> buf_{new char[kChunk]};
  std::size_t begin_ = 0, end_ = 0;  // the unread bytes of buf_
  off_t offset_ = 0;                 // of the next read
  bool eof_ = false;
};

// Reads the records from X index first_x to the end of the grid, on the
// wager that the header and every record take one line each: they start on
// the line after the header and first records. Any other layout (a record
// over two lines, a repeat, a comma, a value that is not a number, an early
// end) loses the wager: false, and the records are read in order by the
// free-form reader, which says what is wrong. Values are parsed as that
// reader parses them, and a line's values after the record's are skipped as
// it skips them. Never stops the run.
bool read_tail(const std::string& name, DimGrid& g, std::int32_t first_x, std::int64_t& nvt) {
  const std::int64_t slab = std::int64_t{g.ny} * g.nz;
  const std::int64_t first = (first_x - 1) * slab;
  const std::int64_t last = std::int64_t{g.nx} * slab;
  try {
    LineChunks file(name);
    if (!file.is_open() || !file.skip_lines(first + 1)) return false;
    CellWriter out(g, first_x);
    const int nreal = g.nbvec;
    float v[7] = {};
    std::int32_t count = 0;
    nvt = 0;
    static constexpr auto kNumberChar = [] {
      std::array<bool, 256> t{};
      for (const char c : std::string_view("0123456789.+-eEdD"))
        t[static_cast<unsigned char>(c)] = true;
      return t;
    }();
    const char* p = nullptr;
    const char* end = nullptr;
    for (std::int64_t r = first; r < last; ++r) {
      if (!file.next_line(p, end)) return false;  // the file ends early
      for (int m = 0; m <= nreal; ++m) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        const char* const start = p;
        while (p < end && kNumberChar[static_cast<unsigned char>(*p)]) ++p;
        if (p == start || p - start > 255)
          return false;  // a record over two lines, or another form
        if (p < end && *p != ' ' && *p != '\t') return false;
        const std::string_view token(start, static_cast<std::size_t>(p - start));
        const bool ok =
            m < nreal ? common::parse_real(token, v[m]) : common::parse_int(token, count);
        if (!ok) return false;
      }
      const auto i = static_cast<std::int32_t>(r / slab) + 1;
      const std::int64_t in_slab = r % slab;
      out.put(i, static_cast<std::int32_t>(in_slab / g.nz) + 1,
              static_cast<std::int32_t>(in_slab % g.nz) + 1, v, count);
      nvt += count;
    }
    out.flush();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Zeroes the cells from X index first_x on, as a reading that never
// reached them leaves them.
void zero_from(DimGrid& g, std::int32_t first_x) {
  const std::size_t rows = static_cast<std::size_t>(g.ny) * static_cast<std::size_t>(g.nz);
  const auto nx = static_cast<std::size_t>(g.nx), from = static_cast<std::size_t>(first_x - 1);
  auto zero = [&](auto& v) {
    if (v.empty()) return;
    for (std::size_t row = 0; row < rows; ++row) {
      std::fill(v.begin() + static_cast<std::ptrdiff_t>(row * nx + from),
                v.begin() + static_cast<std::ptrdiff_t>(row * nx + nx), 0);
    }
  };
  zero(g.nval);
  zero(g.grid_vx);
  zero(g.grid_vy);
  zero(g.grid_vz);
  zero(g.grid_v0);
  zero(g.gri_div);
  zero(g.gri_dsc);
  zero(g.gri_abj);
}

}  // namespace

void read_3d_grid(std::int32_t ifc, std::string_view grid_name) { read_3d_grid(ifc, grid_name, 1); }

void read_3d_grid(std::int32_t ifc, std::string_view grid_name, std::int32_t threads) {
  DimGrid& g = dim_grid;
  if (!g.nval.empty()) common::stop_run("read_3d_grid: a grid is already loaded (one per run)");
  g.x1 = -20.0f;
  g.x2 = 20.0f;
  g.y1 = -20.0f;
  g.y2 = 20.0f;
  g.z1 = -20.0f;
  g.z2 = 20.0f;
  const std::string name(common::trimmed(grid_name));
  print_dashes(32);
  common::list_print("reading ", name);

  common::FreeFormReader* in = common::open_unit_for_reading(ifc, name);
  if (in == nullptr) {
    common::stop_run("read_3d_grid: cannot open " + name + ": " +
                     std::strerror(common::unit_error()));
  }
  std::int32_t header[4] = {};
  for (std::int32_t& v : header) {
    std::string_view tok;
    if (in->next(tok) == common::FreeFormReader::Next::end_of_file) stop_header(name, *in, "");
    if (!common::parse_int(tok, v)) stop_header(name, *in, tok);
  }
  in->end_statement();
  g.nx = header[0];
  g.ny = header[1];
  g.nz = header[2];
  g.nbvec = header[3];
  const Wide cells = Wide{g.nx} * g.ny * g.nz;
  common::print_line(common::list_text("nx,ny,nz,nbvec=", g.nx, g.ny, g.nz, g.nbvec, " ie ntot=") +
                     " " + int_field(cells));
  if (g.nbvec != 4 && g.nbvec != 7) common::stop_run("nbvec only 4 or 7");
  const std::string place = "read_3d_grid: " + name + ", line " + std::to_string(in->line()) + ": ";
  if (g.nx <= 0 || g.ny <= 0 || g.nz <= 0) {
    common::stop_run(place + "the grid sizes must be positive, nx,ny,nz= " + std::to_string(g.nx) +
                     " " + std::to_string(g.ny) + " " + std::to_string(g.nz));
  }
  const std::int64_t arrays = g.nbvec + 1;
  if (cells > std::numeric_limits<std::int32_t>::max() || cells > kMaxGridBytes / (arrays * 4)) {
    common::stop_run(place + "a grid of " + wide_text(cells) + " cells with " +
                     std::to_string(g.nbvec) + " values is larger than the " +
                     std::to_string(kMaxGridBytes >> 30) + " GiB allowed");
  }
  const auto ncells = static_cast<std::int64_t>(cells);
  // Each record takes a line of its own, at least one character and its line
  // end (the last may lack it): a header that announces more records than
  // the file can hold is wrong, and nothing is allocated for it.
  struct stat file {};
  if (::stat(name.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
      ncells > (static_cast<std::int64_t>(file.st_size) + 1) / 2) {
    common::stop_run(place + "the header announces " + std::to_string(ncells) +
                     " cells, more records than the " + std::to_string(file.st_size) +
                     " bytes of the file can hold");
  }
  g.dx = (g.x2 - g.x1) / static_cast<float>(g.nx);
  g.dy = (g.y2 - g.y1) / static_cast<float>(g.ny);
  g.dz = (g.z2 - g.z1) / static_cast<float>(g.nz);

  const auto n = static_cast<std::size_t>(ncells);
  try {
    create_zeroed(g.nval, n);
    create_zeroed(g.grid_vx, n);
    create_zeroed(g.grid_vy, n);
    create_zeroed(g.grid_vz, n);
    create_zeroed(g.grid_v0, n);
    if (g.nbvec == 7) {
      create_zeroed(g.gri_div, n);
      create_zeroed(g.gri_dsc, n);
      create_zeroed(g.gri_abj, n);
    }
  } catch (const std::bad_alloc&) {
    common::stop_run("read_3d_grid: not enough memory for a grid of " + std::to_string(ncells) +
                     " cells");
  }

  common::list_print();
  common::print_line("reading...  " + common::format_i(ncells, 9) + " points");

  std::int32_t ntot = 0;  // records read
  std::int64_t nvt = 0;   // sum of their counts
  std::int32_t ipcp = 0;
  auto progress = [&](std::int32_t i) {
    const auto ipc =
        static_cast<std::int32_t>((static_cast<float>(i) * 25.0f) / static_cast<float>(g.nx));
    if (ipc != ipcp)
      common::print_line("reading...  " + common::format_i(std::int64_t{4} * ipc, 3) + " %");
    ipcp = ipc;
  };
  auto read_cells = [&](CellWriter& out, std::int32_t from_x, std::int32_t to_x) {
    float v[7] = {};
    std::int32_t count = 0;
    std::string place;
    for (std::int32_t i = from_x; i <= to_x; ++i) {
      progress(i);
      for (std::int32_t j = 1; j <= g.ny; ++j) {
        for (std::int32_t k = 1; k <= g.nz; ++k) {
          const int status = read_record(*in, g.nbvec, v, count, grid_read.text, place);
          if (status != kReadOk) {
            grid_read.status = status;
            grid_read.line = in->line();
            grid_read.null_value = !place.empty();
          }
          if (status == kReadEnd) return;
          if (status != kReadOk) {
            if (!place.empty()) common::list_print(place);
            common::list_print("iosta2=", status);
            common::list_print("record #", ntot, " cannot be read");
            return;
          }
          out.put(i, j, k, v, count);
          ++ntot;
          nvt += count;
        }
      }
    }
  };
  std::optional<CellWriter> out;
  try {
    out.emplace(g);
  } catch (const std::bad_alloc&) {
    common::stop_run("read_3d_grid: not enough memory to read a grid of " + std::to_string(ncells) +
                     " cells");
  }
  grid_read = GridRead{};
  // The second half on another thread, from X index `split` + 1 (a whole
  // number of cache lines into each X row).
  const std::int32_t split = g.nx / 2 / CellWriter::kBlockX * CellWriter::kBlockX;
  bool tail_read = false, wager_won = false;
  std::int64_t tail_nvt = 0;
  std::thread tail;
  if (threads >= 2 && split >= CellWriter::kBlockX) {
    try {
      tail = std::thread([&] { tail_read = read_tail(name, g, split + 1, tail_nvt); });
    } catch (const std::system_error&) {
      // No thread: everything is read in order.
    }
  }
  if (!tail.joinable()) {
    read_cells(*out, 1, g.nx);
  } else {
    read_cells(*out, 1, split);
    tail.join();
    // The header and the records so far took a line each: the records
    // after them start where the other thread began.
    const std::int64_t head = std::int64_t{split} * g.ny * g.nz;
    const bool head_as_wagered = grid_read.status == kReadOk && in->line() == head + 1;
    wager_won = head_as_wagered && tail_read;
    if (wager_won) {
      for (std::int32_t i = split + 1; i <= g.nx; ++i) progress(i);
      ntot = static_cast<std::int32_t>(ncells);
      nvt += tail_nvt;
    } else {
      zero_from(g, split + 1);
      if (grid_read.status == kReadOk) read_cells(*out, split + 1, g.nx);
    }
  }
  out->flush();
  grid_read.records = ntot;
  if (grid_read.status == kReadOk) grid_read.line = wager_won ? ncells + 1 : in->line();

  common::print_line("read !!!     " + common::format_i(100, 3) + " %");
  common::list_print();
  common::close_unit(ifc);
  common::print_line(common::list_text(name, " read, nvt,ntot=") + " " + int_field(nvt) + " " +
                     int_field(ntot));
  print_dashes(53);
}

void release_grid() { dim_grid = DimGrid{}; }

void alloc_grid1d() {
  DimGrid& g = dim_grid;
  if (!g.gri_px.empty())
    common::stop_run("alloc_grid1d: the cell centres already exist (one grid per run)");
  if (g.nx <= 0 || g.ny <= 0 || g.nz <= 0) {
    common::stop_run("alloc_grid1d: no grid loaded, read_3d_grid must come first");
  }
  g.gri_px.resize(static_cast<std::size_t>(g.nx));
  g.gri_py.resize(static_cast<std::size_t>(g.ny));
  g.gri_pz.resize(static_cast<std::size_t>(g.nz));
  g.dx = (g.x2 - g.x1) / static_cast<float>(g.nx);
  g.dy = (g.y2 - g.y1) / static_cast<float>(g.ny);
  g.dz = (g.z2 - g.z1) / static_cast<float>(g.nz);
  auto centres = [](std::vector<float>& p, float lo, float d) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      p[i] = (static_cast<float>(i) * d + lo) + d * 0.5f;
    }
  };
  centres(g.gri_px, g.x1, g.dx);
  centres(g.gri_py, g.y1, g.dy);
  centres(g.gri_pz, g.z1, g.dz);
}

}  // namespace fieldmodel
