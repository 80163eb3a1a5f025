// The floor for reading a field-line file: the same numbers read and summed
// with std::from_chars from a large buffer, nothing stored.
//
//   parse_baseline <file>
#include <charconv>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) return 1;
  std::vector<char> buf(1 << 20);
  std::size_t keep = 0;
  double sum = 0;
  long count = 0;
  for (;;) {
    const std::size_t got = std::fread(buf.data() + keep, 1, buf.size() - keep, f);
    const std::size_t end = keep + got;
    std::size_t pos = 0;
    const bool last = got == 0;
    while (pos < end) {
      while (pos < end && (buf[pos] == ' ' || buf[pos] == '\n' || buf[pos] == ',')) ++pos;
      std::size_t stop = pos;
      while (stop < end && buf[stop] != ' ' && buf[stop] != '\n' && buf[stop] != ',') ++stop;
      if (stop == end && !last) break;  // a number cut by the buffer end
      if (stop > pos) {
        float v = 0;
        std::from_chars(buf.data() + pos, buf.data() + stop, v);
        sum += v;
        ++count;
      }
      pos = stop;
    }
    keep = end - pos;
    for (std::size_t i = 0; i < keep; ++i) buf[i] = buf[pos + i];
    if (last) break;
  }
  std::fclose(f);
  std::printf("%ld numbers, sum %.6g\n", count, sum);
  return 0;
}
