// The league protocol's line reader and field helpers on any bytes a peer
// may send: lines come out whole or are refused, fields and numbers never
// misbehave, cleaned text keeps its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lineconn.h"
#include "core/protofields.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Fields(const std::string& line) {
  for (int n = 0; n <= 16; ++n) {
    const std::string f = tx::Field(line, n);
    Check(f.find('\t') == std::string::npos && f.size() <= line.size());
    tx::FieldInt(line, n, -1);
  }
  for (const int max : {0, 6, 30, 60}) {
    const std::string c = tx::CleanText(line, max);
    Check(c.size() <= static_cast<size_t>(max));
    Check(c.empty() || (c.front() != ' ' && c.back() != ' '));
    for (size_t i = 0; i < c.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(c[i]);
      Check(b >= 32 && b != 127 && b != 255);
      Check(!(b == ' ' && i > 0 && c[i - 1] == ' '));
    }
  }
  std::string host;
  uint16_t port = 0;
  tx::SplitHost(line, host, port);
  Check(host.size() <= line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks how the bytes arrive: in pieces of 1 to 256.
  if (size == 0) return 0;
  const size_t piece = static_cast<size_t>(data[0]) + 1;
  const std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string buf, line;
  for (size_t at = 0; at < all.size(); at += piece) {
    buf.append(all, at, piece);
    for (;;) {
      const tx::TTakeLine r = tx::TakeLine(buf, line);
      if (r == tx::tlNeedMore) {
        Check(buf.find('\n') == std::string::npos && buf.size() <= tx::MAX_LINE + 2);
        break;
      }
      if (r == tx::tlTooLong) {
        buf.clear();  // the conversation ends here
        break;
      }
      Check(line.size() <= tx::MAX_LINE && line.find('\n') == std::string::npos);
      Fields(line);
    }
  }
  return 0;
}
