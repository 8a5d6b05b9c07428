/*
 * Sizes and centres a framed message box, draws it over the screen and waits for an accepted key.
 */
#include "door/colors.h"
#include "door/msgbox.h"

#include <algorithm>

#include "door/keyinput.h"
#include "door/keys.h"
#include "door/screen.h"
#include "door/text.h"

namespace tx {

namespace {
constexpr int32_t BOX_MAX_W = 76;
constexpr int32_t TITLE_ROOM = 8;  // frame, spaces around the title and some air
constexpr int32_t LINE_ROOM = 6;   // frame and three columns of margin each side
}  // namespace

TBoxPlace MsgBoxPlace(std::string_view ATitle, const std::vector<std::string>& ALines) {
  // The width is the largest of the title plus 8 and each line plus 6, capped at 76. A
  // 40-character longest line gives 46, placed at column (80-46)/2+1 = 18.
  int32_t w = static_cast<int32_t>(ATitle.size()) + TITLE_ROOM;
  for (const auto& l : ALines) w = std::max(w, static_cast<int32_t>(l.size()) + LINE_ROOM);
  w = std::min(w, BOX_MAX_W);
  const int32_t h = static_cast<int32_t>(ALines.size()) + 4;
  return {(80 - w) / 2 + 1, (24 - h) / 2 + 1, w, h};
}

int32_t MsgBox(std::string_view ATitle, const std::vector<std::string>& ALines, std::string_view AKeys,
               uint8_t AAttr) {
  const TBoxPlace p = MsgBoxPlace(ATitle, ALines);
  // The whole area is blanked first so nothing underneath shows through the box.
  for (int32_t y = p.Y; y < p.Y + p.H; ++y) ScrAt(p.X, y, ATTR_PLAIN, Rep(' ', p.W));
  ScrBox(p.X, p.Y, p.W, p.H, AAttr, ATitle, ATTR_VALUE);
  for (size_t i = 0; i < ALines.size(); ++i)
    ScrAt(p.X + 3, p.Y + 2 + static_cast<int32_t>(i), ATTR_VALUE, PadC(ALines[i], p.W - LINE_ROOM));
  // Drops any keys typed before the box appeared.
  FlushKeys();
  for (;;) {
    const int32_t k = UpKey(WaitKey());
    if (AKeys.empty()) return k;
    // Keys outside 1..255 are never accepted when AKeys is set.
    if (k > 0 && k < 256 && AKeys.find(static_cast<char>(k)) != std::string_view::npos) return k;
  }
}

}  // namespace tx
