// 24-bit BMP files read and written one byte at a time through the unit
// table, and the byte, word and hexadecimal conversions they rest on. Rows
// carry the padding to a multiple of 4 bytes that the format prescribes, so
// that other programs read the files as written. Nothing is read into or
// written from beyond nx x ny of the caller's array, whatever a header says.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "common/list_output.hpp"
#include "common/units.hpp"
#include "graphics/peltalib.hpp"

namespace peltalib {
namespace {

constexpr std::int64_t kHeaderBytes = 54;

// Bytes of one pixel row of a 24-bit file, padded to a multiple of 4.
std::int64_t row_bytes_24(std::int32_t nx) {
  return (3 * static_cast<std::int64_t>(nx) + 3) / 4 * 4;
}

std::int32_t clamp_byte(std::int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

void read_byte(std::int32_t ifc, std::int32_t& value) { roctfil_(ifc, value, ima_bmp.numoct); }

// A 4-byte little-endian field.
void read_word(std::int32_t ifc, std::int32_t& word) {
  std::int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
  read_byte(ifc, b1);
  read_byte(ifc, b2);
  read_byte(ifc, b3);
  read_byte(ifc, b4);
  coctwor_(b4, b3, b2, b1, word);
}

// A 2-byte little-endian field.
void read_half(std::int32_t ifc, std::int32_t& half) {
  std::int32_t b1 = 0, b2 = 0;
  read_byte(ifc, b1);
  read_byte(ifc, b2);
  half = b2 * 256 + b1;
}

void write_byte(std::int32_t ifc, std::int32_t value) {
  ima_bmp.numoct += 1;
  // A failed write is remembered by the unit and reported when it closes.
  common::write_unit_byte(ifc, ima_bmp.numoct, value);
}

void write_word(std::int32_t ifc, std::int32_t word) {
  std::int32_t i4 = 0, i3 = 0, i2 = 0, i1 = 0;
  cworoct_(word, i4, i3, i2, i1);
  write_byte(ifc, i1);
  write_byte(ifc, i2);
  write_byte(ifc, i3);
  write_byte(ifc, i4);
}

void write_half(std::int32_t ifc, std::int32_t half) {
  write_byte(ifc, half % 256);
  write_byte(ifc, half / 256);
}

void warn_row_length(const std::string& routine, std::int32_t nx) {
  common::list_print("* " + routine + ": Nx=", nx);
  common::list_print("* should be equal to ", 4 * (nx / 4), " or", 4 * (nx / 4) + 4);
  upwarni_(routine + ": nx is not a multiple of 4, the image will be distorted");
}

// Sizes from the caller: not negative, and no more pixels than the array holds.
void check_extent(const std::string& routine, std::size_t array_size, std::int32_t nx,
                  std::int32_t ny) {
  if (nx < 0 || ny < 0) {
    common::list_print("nx,ny=", nx, ny);
    uperror_(routine + ": negative size nx or ny");
  }
  if (static_cast<std::int64_t>(nx) * ny > static_cast<std::int64_t>(array_size)) {
    common::list_print("nx,ny=", nx, ny, "size of image array=",
                       static_cast<std::int32_t>(std::min<std::size_t>(array_size, INT32_MAX)));
    uperror_(routine + ": image array smaller than nx*ny");
  }
}

// Size of a file in bytes; -1 when it is not a regular file (then unknown).
std::int64_t bytes_on_disk(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Whether nx x ny pixels of `bits` bits, rows padded to 4 bytes as the format
// prescribes, from byte `offset` on, lie within a file of `bytes` bytes.
// Computed without a product that could overflow.
bool pixels_fit(std::int64_t bytes, std::int32_t offset, std::int32_t nx, std::int32_t ny,
                std::int32_t bits) {
  if (nx == 0 || ny == 0) return true;
  const std::int64_t room = bytes - offset;
  if (offset < 0 || room < 0) return false;
  const std::int64_t b = std::max<std::int32_t>(bits, 1);
  const std::int64_t row = (nx * b + 31) / 32 * 4;
  const std::int64_t last_row = (nx * b + 7) / 8;
  if (last_row > room) return false;
  return (room - last_row) / row >= ny - 1;
}

// A byte shown as a character in the diagnostics; control bytes as ".".
std::string shown(std::int32_t byte) {
  return std::string(1, byte >= 32 && byte < 127 ? static_cast<char>(byte) : '.');
}

}  // namespace

void roctfil_(std::int32_t ifc, std::int32_t& io, std::int32_t& numoct) {
  int value = 0;
  const bool room = numoct < INT32_MAX;
  if (room) numoct += 1;
  if (!room || !common::read_unit_byte(ifc, numoct, value)) {
    common::list_print("*** roctfil_: on file ", ifc);
    common::list_print("*** roctfil_: at rec=", numoct, "  ios=", -1);
    uperror_("roctfil_: error on read octet");
  }
  io = value;
}

void coctwor_(std::int32_t& i4, std::int32_t& i3, std::int32_t& i2, std::int32_t& i1,
              std::int32_t& iword) {
  i4 = clamp_byte(i4);
  i3 = clamp_byte(i3);
  i2 = clamp_byte(i2);
  i1 = clamp_byte(i1);
  // Formed unsigned: a first byte above 127 gives the negative word of the
  // same 32 bits instead of an overflow.
  const std::uint32_t w =
      ((static_cast<std::uint32_t>(i4) * 256u + static_cast<std::uint32_t>(i3)) * 256u +
       static_cast<std::uint32_t>(i2)) *
          256u +
      static_cast<std::uint32_t>(i1);
  iword = static_cast<std::int32_t>(w);
}

void cworoct_(std::int32_t iword, std::int32_t& i4, std::int32_t& i3, std::int32_t& i2,
              std::int32_t& i1) {
  i4 = iword / 16777216;
  const std::int32_t r3 = iword % 16777216;
  i3 = r3 / 65536;
  const std::int32_t r2 = r3 % 65536;
  i2 = r2 / 256;
  i1 = r2 % 256;
}

void rdimbmp_(std::int32_t ifc, std::string_view fichbmp, std::int32_t& nx, std::int32_t& ny) {
  const std::string path(common::trimmed(fichbmp));
  common::close_unit(ifc);
  if (!common::open_unit_bytes(ifc, path, false)) {
    common::list_print("*** rdimbmp_: error in open ", fichbmp);
    uperror_("rdimbmp_: error in open bmp file");
  }
  ima_bmp.numoct = 0;
  // The size on disk, not the one the header claims, bounds what it may
  // announce; a file too short for the signature or the header stops here.
  const std::int64_t bytes = bytes_on_disk(path);
  const auto check_header_room = [&](std::int64_t needed) {
    if (bytes >= 0 && bytes < needed) {
      common::list_print("*** rdimbmp_: file ", fichbmp, " holds only",
                         static_cast<std::int32_t>(bytes), "bytes, less than a bmp header");
      uperror_("rdimbmp_: bmp file not correct");
    }
  };
  check_header_room(2);
  std::int32_t i1 = 0, i2 = 0;
  read_byte(ifc, i1);
  read_byte(ifc, i2);
  if (i1 != 'B' || i2 != 'M') {
    // The next two bytes complete the signature shown, when the file has
    // them; numoct counts the bytes read.
    int i3 = 0, i4 = 0;
    if (common::read_unit_byte(ifc, 3, i3)) {
      ima_bmp.numoct = 3;
      if (common::read_unit_byte(ifc, 4, i4)) ima_bmp.numoct = 4;
    }
    common::list_print("*** rdimbmp_: file ", fichbmp, " is not a bmp file");
    common::list_print("i1,i2,i3,i4=", i1, i2, std::int32_t{i3}, std::int32_t{i4});
    common::list_print("a1,a2,a3,a4=", shown(i1), shown(i2), shown(i3), shown(i4));
    common::list_print("numoct last=", ima_bmp.numoct);
    uperror_("rdimbmp_: bmp file not correct");
  }
  check_header_room(kHeaderBytes);
  std::int32_t file_size = 0, reserved = 0, header_size = 0, planes = 0, compression = 0,
               image_size = 0, xres = 0, yres = 0, colours = 0, important = 0;
  read_word(ifc, file_size);
  read_word(ifc, reserved);
  read_word(ifc, ima_bmp.noff);
  read_word(ifc, header_size);
  read_word(ifc, nx);
  read_word(ifc, ny);
  read_half(ifc, planes);
  read_half(ifc, ima_bmp.nbbits);
  read_word(ifc, compression);
  read_word(ifc, image_size);
  read_word(ifc, xres);
  read_word(ifc, yres);
  read_word(ifc, colours);
  read_word(ifc, important);

  common::list_print(fichbmp, " : ", "BMP");
  common::list_print("nfile_size        = ", file_size);
  common::list_print("nreserved field   =  ", reserved);
  common::list_print("noffset image     =  ", ima_bmp.noff);
  common::list_print("nsize entete      =  ", header_size);
  common::list_print("npixels nx,ny     = ", nx, ny);
  common::list_print("nplan             = ", planes);
  common::list_print("nb bits couleur   = ", ima_bmp.nbbits);
  common::list_print("ncompression      = ", compression);
  common::list_print("nsize image       = ", image_size);
  common::list_print("nresolution horiz.= ", xres);
  common::list_print("nresolution vert. = ", yres);
  common::list_print("nbcoul palette    =", colours);
  common::list_print("nbcoul importantes=", important);
  common::close_unit(ifc);
  // A top-down bitmap (negative height) or a corrupt width is not read.
  if (nx < 0 || ny < 0) uperror_("rdimbmp_: negative size in bmp header");
  // The caller makes an array of nx x ny codes from these sizes: they must
  // fit the file before it does.
  if (bytes >= 0 && !pixels_fit(bytes, ima_bmp.noff, nx, ny, ima_bmp.nbbits)) {
    common::list_print("*** rdimbmp_: file ", fichbmp, " holds",
                       static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX)),
                       "bytes, too few for");
    common::list_print("*** nx,ny=", nx, ny, "pixels of", ima_bmp.nbbits, "bits from byte",
                       ima_bmp.noff);
    uperror_("rdimbmp_: bmp file shorter than its header says");
  }
}

void rimabmp_(std::int32_t ifc, std::string_view fichbmp, std::span<std::int32_t> imaico,
              std::int32_t nx, std::int32_t ny) {
  check_extent("rimabmp_", imaico.size(), nx, ny);
  if (ima_bmp.nbbits != 24 && ima_bmp.nbbits != 32) {
    common::list_print("nb bits couleur   = ", ima_bmp.nbbits);
    uperror_("rimabmp_: only 24 or 32 bits per pixel");
  }
  if (nx % 4 != 0 && ima_bmp.nbbits != 32) warn_row_length("rimabmp_", nx);

  const std::string path(common::trimmed(fichbmp));
  common::close_unit(ifc);
  if (!common::open_unit_bytes(ifc, path, false)) {
    common::list_print("*** error in open ", fichbmp);
    uperror_("rimabmp_: error in open bmp file");
  }
  ima_bmp.numoct = ima_bmp.noff;
  const bool four_bytes = ima_bmp.nbbits == 32;
  const auto padding = static_cast<std::int32_t>(
      four_bytes ? 0 : row_bytes_24(nx) - 3 * static_cast<std::int64_t>(nx));
  // Rows of no pixel hold nothing to read, however many the header says.
  for (std::int32_t iy = 1; iy <= (nx > 0 ? ny : 0); ++iy) {
    const auto row = static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx);
    for (std::int32_t ix = 1; ix <= nx; ++ix) {
      std::int32_t b = 0, g = 0, r = 0, code = 0;
      read_byte(ifc, b);
      read_byte(ifc, g);
      read_byte(ifc, r);
      crgbico_(r, g, b, code);
      imaico[row + static_cast<std::size_t>(ix - 1)] = code;
      if (four_bytes) {
        std::int32_t unused = 0;
        read_byte(ifc, unused);
      }
    }
    ima_bmp.numoct = ima_bmp.numoct > INT32_MAX - padding ? INT32_MAX : ima_bmp.numoct + padding;
  }
  common::close_unit(ifc);
}

void wimabmp_(std::int32_t ifc, std::string_view fichbmp, std::span<const std::int32_t> ima,
              std::int32_t nx, std::int32_t ny) {
  check_extent("wimabmp_", ima.size(), nx, ny);
  const std::int64_t row_bytes = row_bytes_24(nx);
  const std::int64_t image_bytes = row_bytes * ny;
  if (kHeaderBytes + image_bytes > INT32_MAX) {
    common::list_print("nx,ny=", nx, ny);
    uperror_("wimabmp_: image too large for a bmp file");
  }
  const auto image_size = static_cast<std::int32_t>(image_bytes);
  const auto file_size = static_cast<std::int32_t>(kHeaderBytes + image_bytes);
  if (nx % 4 != 0) warn_row_length("wimabmp_", nx);

  common::list_print("open bmp file");
  const std::string path(common::trimmed(fichbmp));
  common::close_unit(ifc);
  if (!common::open_unit_bytes(ifc, path, true)) {
    common::list_print("*** rdimbmp_: error in open ", fichbmp);
    uperror_("rdimbmp_: error in open bmp file");
  }
  common::list_print("    write header of bmp file, nx,ny=", nx, ny);
  common::list_print("    Bitmap image, 24 bits, size=", file_size);
  ima_bmp.numoct = 0;
  write_byte(ifc, 'B');
  write_byte(ifc, 'M');
  write_word(ifc, file_size);
  write_word(ifc, 0);
  write_word(ifc, static_cast<std::int32_t>(kHeaderBytes));
  write_word(ifc, 40);
  write_word(ifc, nx);
  write_word(ifc, ny);
  write_half(ifc, 1);
  write_half(ifc, 24);
  write_word(ifc, 0);
  write_word(ifc, image_size);
  write_word(ifc, 11811);
  write_word(ifc, 11811);
  write_word(ifc, 0);
  write_word(ifc, 0);

  common::list_print("    write image in rgb format");
  const auto padding = static_cast<std::int32_t>(row_bytes - 3 * static_cast<std::int64_t>(nx));
  for (std::int32_t iy = 1; iy <= (nx > 0 ? ny : 0); ++iy) {
    const auto row = static_cast<std::size_t>(iy - 1) * static_cast<std::size_t>(nx);
    for (std::int32_t ix = 1; ix <= nx; ++ix) {
      std::int32_t r = 0, g = 0, b = 0;
      cicorgb_(ima[row + static_cast<std::size_t>(ix - 1)], r, g, b);
      write_byte(ifc, clamp_byte(b));
      write_byte(ifc, clamp_byte(g));
      write_byte(ifc, clamp_byte(r));
    }
    for (std::int32_t k = 0; k < padding; ++k) write_byte(ifc, 0);
  }
  common::list_print("close bmp file");
  if (!common::close_unit(ifc)) {
    common::list_print("*** wimabmp_: error on write ", fichbmp);
    uperror_("wimabmp_: error on write bmp file");
  }
}

}  // namespace peltalib
