// A document rendered by Ghostscript at 72 pixels per inch (one pixel per
// PostScript point), to check what fills and images really painted.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

#include "support/test_support.hpp"

namespace graphics_test {

using Rgb = std::array<int, 3>;
inline constexpr Rgb kWhite = {255, 255, 255};

// An RGB raster read back from Ghostscript's portable pixmap output.
struct Raster {
  int width = 0, height = 0;
  std::string pixels;

  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   3;
    return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
            static_cast<unsigned char>(pixels[i + 2])};
  }
  // Colour at a sheet point given in centimetres.
  Rgb at_cm(float x, float y) const {
    return at(static_cast<int>(x * 28.346457f), height - 1 - static_cast<int>(y * 28.346457f));
  }
  // Colour at a page point given in centimetres (default page origin).
  Rgb at_page_cm(float x, float y) const { return at_cm(x + 0.8f, y + 0.8f); }
};

// Renders the first page of the document; the test fails when Ghostscript
// does. Callers skip first when Ghostscript is not installed.
inline Raster render(const std::string& ps_path) {
  Raster raster;
  const std::string ppm = ps_path + ".ppm";
  std::string out, err;
  const int status = testing_support::run_command(
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -sOutputFile=" + ppm + " " + ps_path,
      "", out, err);
  EXPECT_EQ(status, 0) << err;
  const std::string data = testing_support::read_file(ppm);
  // "P6", comment lines, width, height, 255, one blank, then the pixels.
  std::size_t pos = 0;
  auto token = [&] {
    while (pos < data.size() &&
           (std::isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
      if (data[pos] == '#')
        pos = data.find('\n', pos);
      else
        ++pos;
    }
    std::size_t start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    return data.substr(start, pos - start);
  };
  if (token() != "P6") return raster;
  raster.width = std::stoi(token());
  raster.height = std::stoi(token());
  token();
  raster.pixels = data.substr(pos + 1);
  return raster;
}

}  // namespace graphics_test
