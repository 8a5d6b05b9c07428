// Small text helpers the server's file readers share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace srv {

// The lines of a text file, each without its LF and one CR before it.
std::vector<std::string> TextLines(const std::string& AText);
std::string LowerAscii(std::string_view S);  // A to Z only

}  // namespace srv
