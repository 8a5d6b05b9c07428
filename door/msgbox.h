// A centred message box that waits for one of a set of keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

// Draws a framed box with ATitle and ALines over whatever is on screen,
// flushes, and waits. With AKeys empty any key closes it; else only a key
// below 256 whose (upper-cased) character is in AKeys. Returns that key,
// upper-cased. The caller redraws its own screen afterwards.
int32_t MsgBox(std::string_view ATitle, const std::vector<std::string>& ALines, std::string_view AKeys,
               uint8_t AAttr);

// Where MsgBox puts a box of that title and those lines (columns and rows from 1).
struct TBoxPlace {
  int32_t X, Y, W, H;
};
TBoxPlace MsgBoxPlace(std::string_view ATitle, const std::vector<std::string>& ALines);

}  // namespace tx
