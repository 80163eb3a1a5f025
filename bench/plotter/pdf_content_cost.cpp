// What the path operators of a PDF page cost to write when the writer is
// ours: the first content stream of a PDF document (cairo's, of the dense
// page) is inflated, its path points kept, then written again as numbers in
// hundredths of a point with std::to_chars, and deflated at cairo's level
// (the zlib default), at level 1 and as Huffman codes only. Processor times
// of each step, and the sizes.
//
//   pdf_content_cost page.pdf
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

bool inflate_first_stream(const std::string& pdf, std::string& out) {
  const std::size_t at = pdf.find("stream\n");
  if (at == std::string::npos) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + at + 7));
  z.avail_in = static_cast<uInt>(pdf.size() - at - 7);
  std::vector<char> block(1 << 20);
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    status = inflate(&z, Z_NO_FLUSH);
    out.append(block.data(), block.size() - z.avail_out);
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

struct Op {
  char op;  // 'm' or 'l'
  double x, y;
};

// The points of the path operators; every other operator is left out.
std::vector<Op> path_points(std::string_view text) {
  std::vector<Op> ops;
  double a = 0, b = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n') ++j;
    const std::string_view token = text.substr(i, j - i);
    if (token == "m" || token == "l") {
      ops.push_back({token[0], a, b});
    } else {
      double v = 0;
      if (std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc()) {
        a = b;
        b = v;
      }
    }
    i = j;
  }
  return ops;
}

// A value in hundredths, without trailing zeros, as the SVG page writes it.
void append_hundredths(std::string& out, double v) {
  const long long h = std::llround(v * 100.0);
  const unsigned long long m = static_cast<unsigned long long>(h < 0 ? -h : h);
  if (h < 0) out += '-';
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, m / 100).ptr;
  out.append(digits, end);
  const unsigned long long f = m % 100;
  if (f != 0) {
    out += '.';
    out += static_cast<char>('0' + f / 10);
    if (f % 10 != 0) out += static_cast<char>('0' + f % 10);
  }
}

std::size_t deflated(const std::string& text, int level, int strategy) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
  std::vector<Bytef> out(deflateBound(&z, static_cast<uLong>(text.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  const std::size_t size = z.total_out;
  deflateEnd(&z);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pdf_content_cost page.pdf\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string content;
  if (!inflate_first_stream(pdf, content)) {
    std::fprintf(stderr, "pdf_content_cost: %s: no content stream could be inflated\n", argv[1]);
    return 1;
  }
  const std::vector<Op> ops = path_points(content);
  std::printf("content stream: %.1f MB, %zu path points\n", content.size() / 1e6, ops.size());

  double t = cpu_seconds();
  std::string ours;
  ours.reserve(content.size());
  for (const Op& op : ops) {
    append_hundredths(ours, op.x);
    ours += ' ';
    append_hundredths(ours, op.y);
    ours += op.op == 'm' ? " m\n" : " l\n";
  }
  std::printf("written with to_chars:      %6.2f s  %6.1f MB\n", cpu_seconds() - t,
              ours.size() / 1e6);

  struct Way {
    const char* name;
    int level, strategy;
  } const ways[] = {{"deflate, zlib default", Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY},
                    {"deflate, level 1", 1, Z_DEFAULT_STRATEGY},
                    {"Huffman codes only", 1, Z_HUFFMAN_ONLY}};
  for (const std::string* text : {&content, &ours}) {
    for (const Way& way : ways) {
      t = cpu_seconds();
      const std::size_t size = deflated(*text, way.level, way.strategy);
      std::printf("%-6s %-22s %6.2f s  %6.1f MB\n", text == &content ? "cairo" : "ours", way.name,
                  cpu_seconds() - t, size / 1e6);
    }
  }
  return 0;
}
