/*
 * Splits text into lines without their line ends and lowers ASCII letters, for the server's file
 * readers.
 */
#include "server/textlines.h"

namespace srv {

std::vector<std::string> TextLines(const std::string& AText) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < AText.size()) {
    size_t lf = AText.find('\n', at);
    if (lf == std::string::npos) lf = AText.size();
    std::string line = AText.substr(at, lf - at);
    // A text ending in LF gives no empty last line, because the loop stops once at passes the end.
    // An empty text gives no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    at = lf + 1;
  }
  return out;
}

std::string LowerAscii(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace srv
