// Stand-ins for the protocol field helpers the line connection will bring:
// the N-th TAB field of a line, the same as a number, untrusted text made
// printable, and a server setting split into host and port.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

std::string Field(std::string_view S, int N);
int64_t FieldInt(std::string_view S, int N, int64_t ADefault);
std::string CleanText(std::string_view S, int AMax);
void SplitHost(std::string_view S, std::string& AHost, uint16_t& APort);

}  // namespace tx
