// BMP files: the exact bytes and messages of a written file, reading it
// back, agreement with ImageMagick in both directions for every row length,
// 32-bit pixels, untrusted headers, and the byte and word conversions.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/list_output.hpp"
#include "common/units.hpp"
#include "graphics/document_fixture.hpp"
#include "graphics/fatal_message.hpp"

namespace {

using graphics_test::ends_with;
using graphics_test::fatal_tail;
using testing_support::read_file;
using testing_support::run_in_child;
using testing_support::scratch_path;

// Each value becomes one byte, zero included, because the characters are appended one by one and
// not taken from a C string that would end at the first 0. Values from 0 to 255 keep their bit
// pattern whether char is signed or not, so 255 is stored as the byte ff.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The 54-byte header of a 24-bit file with the given sizes.
std::string header(int file_size, int nx, int ny, int image_size, int resolution = 11811) {
  // Splits a word into four bytes, lowest first, whatever the byte order of the machine: 11811 is
  // 0x2e23 and becomes 23 2e 00 00. The parameter is unsigned so that the shift by 24 leaves at
  // most 255.
  auto le = [](std::uint32_t v) {
    return bytes({static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255),
                  static_cast<int>((v >> 16) & 255), static_cast<int>(v >> 24)});
  };
  // Two letters and thirteen groups of four bytes make the 54. The tests patch the result by
  // offset, counted from 0: the width lies at 18 to 21, the height at 22 to 25, and the bits per
  // pixel start at 28.
  return "BM" + le(file_size) + le(0) + le(54) + le(40) + le(static_cast<std::uint32_t>(nx)) +
         le(static_cast<std::uint32_t>(ny)) + bytes({1, 0, 24, 0}) + le(0) + le(image_size) +
         le(resolution) + le(resolution) + le(0) + le(0);
}

// Writing and reading run in a child process, which returns its results as printed text. The
// expected output therefore holds the reports of all three library calls in order, followed by the
// line of the comparison made in the child.
TEST(BmpFiles, FourByTwoImageWrittenAndReadBack) {
  const std::string path = scratch_path("four.bmp");
  const std::array<std::int32_t, 8> image = {0x102030, 0x405060, 0x708090, 0xa0b0c0,
                                             0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
  const auto r = run_in_child([&] {
    peltalib::wimabmp_(20, path, image, 4, 2);
    std::int32_t nx = 0, ny = 0;
    // The sizes have to be read first, because rimabmp_ takes them as arguments along with an
    // array that must already be large enough for nx*ny codes.
    peltalib::rdimbmp_(21, path, nx, ny);
    // No pixel code is negative, so an element that the reader fails to fill keeps its -1 and
    // makes the comparison below print 0.
    std::vector<std::int32_t> back(8, -1);
    peltalib::rimabmp_(21, path, back, nx, ny);
    common::list_print("same=",
                       back == std::vector<std::int32_t>(image.begin(), image.end()) ? 1 : 0);
  });
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            " open bmp file\n"
            "     write header of bmp file, nx,ny=           4           2\n"
            "     Bitmap image, 24 bits, size=          78\n"
            "     write image in rgb format\n"
            " close bmp file\n"
            " " +
                path +
                " : BMP\n"
                " nfile_size        =           78\n"
                " nreserved field   =             0\n"
                " noffset image     =            54\n"
                " nsize entete      =            40\n"
                " npixels nx,ny     =            4           2\n"
                " nplan             =            1\n"
                " nb bits couleur   =           24\n"
                " ncompression      =            0\n"
                " nsize image       =           24\n"
                " nresolution horiz.=        11811\n"
                " nresolution vert. =        11811\n"
                " nbcoul palette    =           0\n"
                " nbcoul importantes=           0\n"
                " same=           1\n");
  // Each code is stored as blue, green, red, so 0x102030 becomes 30 20 10. Rows follow the order
  // of the array and take 4*3 = 12 bytes, already a multiple of 4, so there is no padding and the
  // file has 54 + 24 = 78 bytes.
  EXPECT_EQ(read_file(path),
            header(78, 4, 2, 24) +
                bytes({0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0xc0, 0xb0, 0xa0,
                       0,    0,    255,  0,    255,  0,    255,  0,    0,    255,  255,  255}));
  EXPECT_EQ(peltalib::ima_bmp.noff, 0);  // the parent's state is untouched
}

// A row of five pixels has 15 bytes and is padded to 16, which gives a file of 54 + 16 = 70 bytes.
// The odd width draws a warning from the writer and the reader, yet both carry on and the child
// ends with status 0.
TEST(BmpFiles, RowsArePaddedAndWarnedAbout) {
  const std::string path = scratch_path("five.bmp");
  const std::array<std::int32_t, 5> image = {0x010203, 0x040506, 0x070809, 0x0a0b0c, 0x0d0e0f};
  const auto r = run_in_child([&] {
    peltalib::wimabmp_(20, path, image, 5, 1);
    std::int32_t nx = 0, ny = 0;
    peltalib::rdimbmp_(20, path, nx, ny);
    std::vector<std::int32_t> back(5);
    peltalib::rimabmp_(20, path, back, nx, ny);
    for (auto v : back) common::list_print(v);
  });
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string warning =
      " * wimabmp_: Nx=           5\n"
      " * should be equal to            4  or           8\n"
      "\n PELTALIB: *** WARNING wimabmp_: nx is not a multiple of 4, the image will be distorted\n"
      " open bmp file\n";
  // The comparison starts at the first character, which fixes the order: the writer warns before
  // it reports opening the file. The two widths it proposes, 4 and 8, are the multiples of 4 on
  // either side of 5.
  EXPECT_EQ(r.out.substr(0, warning.size()), warning);
  EXPECT_NE(r.out.find(" * rimabmp_: Nx=           5\n"
                       " * should be equal to            4  or           8\n"
                       "\n PELTALIB: *** WARNING rimabmp_: nx is not a multiple of 4, the image "
                       "will be distorted\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("     Bitmap image, 24 bits, size=          70\n"), std::string::npos);
  // The codes come back in decimal, for example 0x010203 = 1*65536 + 2*256 + 3 = 66051. Being the
  // last lines of the output, they also show that nothing is printed after the image has been
  // read.
  EXPECT_TRUE(ends_with(r.out,
                        "       66051\n      263430\n      460809\n      658188\n"
                        "      855567\n"));
  // 15 bytes of pixels and 1 byte of padding.
  EXPECT_EQ(read_file(path),
            header(70, 5, 1, 16) + bytes({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 0}));
}

// Writes a small P3 pixmap of the codes (row ny first, as images are seen).
void write_pixmap(const std::string& path, const std::vector<std::int32_t>& codes, int nx, int ny) {
  std::ostringstream s;
  s << "P3\n" << nx << " " << ny << "\n255\n";
  // A pixmap lists its top row first while the codes start with the bottom row, so rows are taken
  // from ny down to 1. With nx=4 and ny=3 the first pixel written is element (3-1)*4 + 1 - 1 = 8.
  for (int iy = ny; iy >= 1; --iy)
    for (int ix = 1; ix <= nx; ++ix) {
      const auto c = codes[static_cast<std::size_t>((iy - 1) * nx + ix - 1)];
      // Red needs no mask because the codes passed here have nothing above bit 23. The three
      // numbers are in the order red, green, blue, the reverse of the bytes in a BMP file.
      s << (c >> 16) << " " << ((c >> 8) & 255) << " " << (c & 255) << "\n";
    }
  testing_support::write_file(path, s.str());
}

// Codes as ImageMagick lists the pixels of a file, row ny first.
std::string imagemagick_pixels(const std::string& path) {
  // The txt: format gives one line per pixel with its colour as # and hexadecimal digits, and a
  // depth of 8 keeps that to two digits per channel. The result has the same layout as that of
  // hex_codes, so the two strings can be compared directly.
  std::string out, err;
  testing_support::run_command("convert '" + path + "' -depth 8 txt:-", "", out, err);
  std::string hex;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find('#');
    // The heading line of the listing starts with # itself and has to be passed over, or six
    // letters of its text would be taken for a pixel.
    if (line[0] != '#' && at != std::string::npos) hex += line.substr(at + 1, 6) + " ";
  }
  return hex;
}

// Lists the codes from the top row down, as ImageMagick does, each as six upper-case digits and a
// blank. Leading zeros are kept, so 0x0000ff gives 0000FF; six digits and the closing null fit in
// the eight characters of buf.
std::string hex_codes(const std::vector<std::int32_t>& codes, int nx, int ny) {
  std::string hex;
  for (int iy = ny; iy >= 1; --iy)
    for (int ix = 1; ix <= nx; ++ix) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%06X",
                    codes[static_cast<std::size_t>((iy - 1) * nx + ix - 1)]);
      hex += std::string(buf) + " ";
    }
  return hex;
}

// Widths 1 to 8 go twice through every remainder of a division by 4. A row of 3*nx bytes needs nx
// mod 4 bytes of padding, for example 9 + 3 for nx=3, and with three rows a wrong padding would
// shift the rows that follow the first.
TEST(BmpFiles, ImageMagickAgreesForEveryRowLength) {
  if (!testing_support::have_program("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  for (int nx = 1; nx <= 8; ++nx) {
    const int ny = 3;
    std::vector<std::int32_t> codes;
    // Gives neighbouring pixels different values in all three channels, starting with 0x102030 and
    // 0x1b3d67, so swapped channels, rows or columns show up. The largest product, for i = 23,
    // still fits in an int, and the mask brings the sum back to 24 bits.
    for (int i = 0; i < nx * ny; ++i) codes.push_back((i * 0x0b1d37 + 0x102030) & 0xffffff);
    // Ours, read by ImageMagick.
    const std::string ours = scratch_path("ours" + std::to_string(nx) + ".bmp");
    const auto w = run_in_child([&] { peltalib::wimabmp_(20, ours, codes, nx, ny); });
    ASSERT_EQ(w.status, 0);
    std::string out, err;
    // BMP3 is ImageMagick's name for the variant with the 40-byte information header, so this
    // checks the kind of header as well as the sizes.
    testing_support::run_command("identify -format '%m %w %h' '" + ours + "'", "", out, err);
    EXPECT_EQ(out, "BMP3 " + std::to_string(nx) + " 3") << err;
    EXPECT_EQ(imagemagick_pixels(ours), hex_codes(codes, nx, ny)) << "nx=" << nx;
    // ImageMagick's, read by us.
    const std::string pixmap = scratch_path("theirs" + std::to_string(nx) + ".ppm");
    const std::string theirs = scratch_path("theirs" + std::to_string(nx) + ".bmp");
    write_pixmap(pixmap, codes, nx, ny);
    // Both the truecolor type and the BMP3 prefix are needed: ImageMagick may otherwise choose a
    // palette or a newer header, and rimabmp_ takes only 24 or 32 bits per pixel.
    ASSERT_EQ(testing_support::run_command(
                  "convert '" + pixmap + "' -type truecolor BMP3:'" + theirs + "'", "", out, err),
              0)
        << err;
    // The child hands its pixels back through a file, since its memory is not shared with the
    // parent and its standard output also carries the library's reports.
    const std::string back_path = scratch_path("back.txt");
    const auto r = run_in_child([&] {
      std::int32_t bx = 0, by = 0;
      peltalib::rdimbmp_(20, theirs, bx, by);
      std::vector<std::int32_t> back(static_cast<std::size_t>(bx * by));
      peltalib::rimabmp_(20, theirs, back, bx, by);
      testing_support::write_file(back_path, hex_codes(back, bx, by));
    });
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file(back_path), hex_codes(codes, nx, ny)) << "nx=" << nx;
  }
}

// Three pixels of four bytes fill 12 bytes, a multiple of 4 without padding, so the file has 54 +
// 12 = 66 bytes. The filler value 99 would appear in the codes if the reader advanced by three
// bytes instead of four.
TEST(BmpFiles, ThirtyTwoBitPixelsSkipTheirFourthByte) {
  const std::string path = scratch_path("alpha.bmp");
  std::string file = header(66, 3, 1, 12);
  file[28] = 32;  // bits per pixel
  file += bytes({3, 2, 1, 99, 6, 5, 4, 99, 9, 8, 7, 99});
  testing_support::write_file(path, file);
  const auto r = run_in_child([&] {
    std::int32_t nx = 0, ny = 0;
    peltalib::rdimbmp_(20, path, nx, ny);
    std::vector<std::int32_t> back(3);
    peltalib::rimabmp_(20, path, back, nx, ny);
    for (auto v : back) common::list_print(v);
  });
  ASSERT_EQ(r.status, 0) << r.out;
  // Three is not a multiple of 4 either, but rows of 32-bit pixels are aligned at any width, so
  // the warning given for 24 bits must not appear.
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos);
  EXPECT_TRUE(ends_with(r.out, "       66051\n      263430\n      460809\n"));
}

// One file and the end of the output expected from reading it. An empty out_tail skips that check;
// the two cases that use it have messages containing the path and are picked out by name in the
// loop, so their names must not be changed alone.
struct BadFile {
  const char* name;
  std::string content;     // the file, or empty for no file
  std::size_t array_size;  // the caller's image
  std::string out_tail;
};

TEST(BmpFiles, UntrustedFilesStopWithAClearMessage) {
  const std::string good = header(78, 4, 2, 24) + std::string(24, '\x7f');
  std::string negative_width = good, negative_height = good, eight_bits = good;
  // Byte 21 is the highest of the width, stored low byte first, so setting it to ff turns 4 into
  // 0xff000004, a negative number when read as signed. Byte 25 does the same for the height.
  negative_width[21] = '\xff';  // width 0xff000004
  negative_height[25] = '\xff';
  eight_bits[28] = 8;
  // The function named in each message shows which step must refuse the file: rdimbmp_ judges the
  // header and the file length, rimabmp_ the pixel format and the caller's array. For 40000 by
  // 40000 the pixel count 1.6e9 fits in a signed 32-bit word, but the 4.8e9 bytes do not.
  const std::vector<BadFile> cases = {
      {"header larger than the array", good, 7,
       " nx,ny=           4           2 size of image array=           7\n" +
           fatal_tail("rimabmp_: image array smaller than nx*ny")},
      // A file shorter than its header says stops before the caller makes an
      // array of the sizes it announces.
      {"pixels cut short", good.substr(0, 70), 8,
       " holds          70 bytes, too few for\n"
       " *** nx,ny=           4           2 pixels of          24 bits from byte          54\n" +
           fatal_tail("rdimbmp_: bmp file shorter than its header says")},
      {"hostile sizes", header(78, 40000, 40000, 24) + std::string(24, '\x7f'), 8,
       " holds          78 bytes, too few for\n"
       " *** nx,ny=       40000       40000 pixels of          24 bits from byte          54\n" +
           fatal_tail("rdimbmp_: bmp file shorter than its header says")},
      {"header cut short", good.substr(0, 30), 8,
       " holds only          30 bytes, less than a bmp header\n" +
           fatal_tail("rdimbmp_: bmp file not correct")},
      {"one byte", "B", 8,
       " holds only           1 bytes, less than a bmp header\n" +
           fatal_tail("rdimbmp_: bmp file not correct")},
      {"negative width", negative_width, 8, fatal_tail("rdimbmp_: negative size in bmp header")},
      {"negative height", negative_height, 8, fatal_tail("rdimbmp_: negative size in bmp header")},
      {"palette image", eight_bits, 8,
       " nb bits couleur   =            8\n" +
           fatal_tail("rimabmp_: only 24 or 32 bits per pixel")},
      {"not a bmp", "GIF89a and so on", 8, ""},
      {"three bytes, not a bmp", "ab\n", 8,
       " i1,i2,i3,i4=          97          98          10           0\n"
       " a1,a2,a3,a4=ab..\n"
       " numoct last=           3\n" +
           fatal_tail("rdimbmp_: bmp file not correct")},
      {"no file", "", 8, ""},
  };
  for (const auto& c : cases) {
    const std::string path = scratch_path("bad.bmp");
    // All cases share one path, so the file of the previous case has to go first; the case without
    // content relies on finding nothing there.
    std::remove(path.c_str());
    if (!c.content.empty()) testing_support::write_file(path, c.content);
    const auto r = run_in_child([&] {
      std::int32_t nx = 0, ny = 0;
      peltalib::rdimbmp_(20, path, nx, ny);
      // The array is sized by the case and not by nx*ny, which lets the first case offer 7
      // elements for 8 pixels.
      std::vector<std::int32_t> image(c.array_size);
      peltalib::rimabmp_(20, path, image, nx, ny);
    });
    EXPECT_EQ(r.status, 1) << c.name;
    if (!c.out_tail.empty()) {
      EXPECT_TRUE(ends_with(r.out, c.out_tail)) << c.name << "\n" << r.out;
    }
    if (std::string(c.name) == "not a bmp") {
      EXPECT_EQ(r.out, " *** rdimbmp_: file " + path +
                           " is not a bmp file\n"
                           " i1,i2,i3,i4=          71          73          70          56\n"
                           " a1,a2,a3,a4=GIF8\n"
                           " numoct last=           4\n" +
                           fatal_tail("rdimbmp_: bmp file not correct"));
    }
    if (std::string(c.name) == "no file") {
      EXPECT_EQ(r.out, " *** rdimbmp_: error in open " + path + "\n" +
                           fatal_tail("rdimbmp_: error in open bmp file"));
    }
  }
}

TEST(BmpFiles, CallersSizesAreCheckedBeforeAnyByteMoves) {
  const std::string path = scratch_path("sizes.bmp");
  const std::vector<std::int32_t> image(6, 0x123456);
  // A call that runs in a child and the message it must stop with. An empty message marks a call
  // that has to succeed, here the writing of a 0 by 0 image.
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  // An image of 4 by 2 needs 8 elements and only 6 are given. For -2 by 3 the product is -6, which
  // a bare comparison with the array size would let through, so the sign needs a check of its own.
  const std::vector<Case> cases = {
      {"write beyond the array", [&] { peltalib::wimabmp_(20, path, image, 4, 2); },
       "wimabmp_: image array smaller than nx*ny"},
      {"write negative", [&] { peltalib::wimabmp_(20, path, image, -2, 3); },
       "wimabmp_: negative size nx or ny"},
      {"write too large", [&] { peltalib::wimabmp_(20, path, {}, 0, 0); }, ""},
      {"read negative",
       [&] {
         std::vector<std::int32_t> out(6);
         peltalib::rimabmp_(20, path, out, 3, -2);
       },
       "rimabmp_: negative size nx or ny"},
  };
  for (const auto& c : cases) {
    // Starting without a file is what gives the last check its meaning: empty content afterwards
    // shows that the sizes were refused before anything was created. It also means that the
    // reading case must report its sizes and not a file it cannot open.
    std::remove(path.c_str());
    const auto r = run_in_child(c.call);
    if (c.message.empty()) {
      // An empty image is a valid file of its header alone.
      EXPECT_EQ(r.status, 0) << c.name;
      EXPECT_EQ(read_file(path), header(54, 0, 0, 0));
      continue;
    }
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ends_with(r.out, fatal_tail(c.message))) << c.name << "\n" << r.out;
    EXPECT_EQ(read_file(path), "") << c.name;  // nothing was created
  }
  // 30000 by 30000 is 9e8 pixels, which fits in a signed 32-bit word, while their 2.7e9 bytes do
  // not. The call must still end with the message about the empty array.
  const auto big = run_in_child([&] {
    std::vector<std::int32_t> none;
    peltalib::wimabmp_(20, path, std::span<const std::int32_t>(none.data(), 0), 30000, 30000);
  });
  EXPECT_TRUE(ends_with(big.out, fatal_tail("wimabmp_: image array smaller than nx*ny")));
}

TEST(BmpFiles, WordsAndBytes) {
  std::int32_t i4 = -1, i3 = -1, i2 = -1, i1 = -1, w = 0;
  // 16777216 is 2 to the power 24, the lowest bit of the highest byte, which shows that i4 is the
  // most significant. The variables start at -1 so that an output left unset would be seen.
  peltalib::cworoct_(16777216, i4, i3, i2, i1);
  EXPECT_EQ(std::vector<std::int32_t>({i4, i3, i2, i1}), std::vector<std::int32_t>({1, 0, 0, 0}));
  peltalib::cworoct_(0x01020304, i4, i3, i2, i1);
  EXPECT_EQ(std::vector<std::int32_t>({i4, i3, i2, i1}), std::vector<std::int32_t>({1, 2, 3, 4}));
  peltalib::coctwor_(i4, i3, i2, i1, w);
  EXPECT_EQ(w, 0x01020304);
  // Bytes are clamped in the caller's variables; a first byte above 127
  // gives the negative word of the same bits.
  i4 = 300, i3 = -5, i2 = 0, i1 = 7;
  peltalib::coctwor_(i4, i3, i2, i1, w);
  EXPECT_EQ(i4, 255);
  EXPECT_EQ(i3, 0);
  EXPECT_EQ(w, static_cast<std::int32_t>(0xff000007u));
  // The bytes ff ff ff fe form the word 0xfffffffe, which is -2 as a signed number, so the sign
  // comes from the top bit of i4.
  i4 = 255, i3 = 255, i2 = 255, i1 = 254;
  peltalib::coctwor_(i4, i3, i2, i1, w);
  EXPECT_EQ(w, -2);
}

// The counter is the number of bytes that lie before the one to be read: starting at 1 skips x,
// returns y (121) and leaves 2. The third call finds the counter at 3, past the end, and stops
// with the record number counted from 1, hence 4.
TEST(BmpFiles, ReadingAByteAdvancesTheCounter) {
  const std::string path = scratch_path("three.bin");
  testing_support::write_file(path, "xyz");
  const auto r = run_in_child([&] {
    common::open_unit_bytes(20, path, false);
    std::int32_t io = 0, numoct = 1;
    peltalib::roctfil_(20, io, numoct);
    common::list_print(io, numoct);
    peltalib::roctfil_(20, io, numoct);
    common::list_print(io, numoct);
    peltalib::roctfil_(20, io, numoct);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "         121           2\n         122           3\n"
            " *** roctfil_: on file           20\n"
            " *** roctfil_: at rec=           4   ios=          -1\n" +
                fatal_tail("roctfil_: error on read octet"));
}

}  // namespace
