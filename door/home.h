// The home screen: the logo, the tag line, the menu between the TODAY and
// YOU panels, the message, the league line and the bottom bar.
#pragma once
#include <cstdint>

namespace tx {

inline constexpr int32_t MENU_COUNT = 6;
inline constexpr int32_t MENU_X = 27, MENU_Y = 14, MENU_W = 26;
inline constexpr int32_t LX = 2, RX = 55, PW = 24;  // the TODAY and YOU panels

// One letter per item; each item's text starts with its letter.
inline constexpr const char* MenuKey = "PCSKHQ";
extern const char* const MenuText[MENU_COUNT];
extern const int32_t MenuTint[MENU_COUNT];  // cell code of the block before the item

inline constexpr int32_t MI_PLAY = 0, MI_CALENDAR = 1, MI_SCORES = 2, MI_KEYS = 3, MI_HELP = 4, MI_QUIT = 5;

// One menu row, highlighted or not.
void DrawMenuItem(int32_t I, bool ASel);
// The whole home screen with item ASel highlighted; does not flush.
void DrawHome(int32_t ASel, bool AAnimate);

}  // namespace tx
