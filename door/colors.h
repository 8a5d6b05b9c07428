// The door's colours by name: every screen takes its PC text attributes
// from here (low nibble the foreground, high nibble the background), so a
// colour means the same thing on every screen.
#pragma once
#include <cstdint>

namespace tx {

// Foregrounds on black.
inline constexpr uint8_t CLR_BLUE = 1;
inline constexpr uint8_t CLR_CYAN = 3;
inline constexpr uint8_t CLR_BROWN = 6;
inline constexpr uint8_t CLR_GREY = 7;
inline constexpr uint8_t CLR_DARKGREY = 8;
inline constexpr uint8_t CLR_LIGHTGREEN = 10;
inline constexpr uint8_t CLR_LIGHTCYAN = 11;
inline constexpr uint8_t CLR_LIGHTRED = 12;
inline constexpr uint8_t CLR_LIGHTMAGENTA = 13;
inline constexpr uint8_t CLR_YELLOW = 14;
inline constexpr uint8_t CLR_WHITE = 15;

// Backgrounds, to add to a foreground.
inline constexpr uint8_t ON_BLUE = 0x10;
inline constexpr uint8_t ON_CYAN = 0x30;
inline constexpr uint8_t ON_GREEN = 0x20;
inline constexpr uint8_t ON_MAGENTA = 0x50;
inline constexpr uint8_t ON_BROWN = 0x60;

// What the colours are for, on every screen.
inline constexpr uint8_t ATTR_TITLE = CLR_WHITE + ON_BLUE;  // the title bar on row 1
inline constexpr uint8_t ATTR_HELP = CLR_GREY + ON_BLUE;    // the help or status bar on row 24
inline constexpr uint8_t ATTR_PLAIN = CLR_GREY;             // ordinary text
inline constexpr uint8_t ATTR_DIM = CLR_DARKGREY;           // hints, empty values, notes
inline constexpr uint8_t ATTR_VALUE = CLR_WHITE;            // a value, a heading
inline constexpr uint8_t ATTR_FRAME = CLR_CYAN;             // box frames and section labels
inline constexpr uint8_t ATTR_BOXTITLE = CLR_LIGHTCYAN;     // a box's title
inline constexpr uint8_t ATTR_COLHEAD = CLR_LIGHTCYAN;      // column heads, a board's caption
inline constexpr uint8_t ATTR_SECTION = CLR_YELLOW;         // a section's heading, a key to press
inline constexpr uint8_t ATTR_WARN = CLR_YELLOW;            // something to heed
inline constexpr uint8_t ATTR_RANK = CLR_YELLOW;            // a place, a score to beat, a final score
inline constexpr uint8_t ATTR_GOOD = CLR_LIGHTGREEN;        // a bonus, a saved change, a go
inline constexpr uint8_t ATTR_BAD = CLR_LIGHTRED;           // a failure, a warning of little time
inline constexpr uint8_t ATTR_SEALED = CLR_LIGHTMAGENTA;    // a score kept sealed till its day
inline constexpr uint8_t ATTR_MINE = CLR_WHITE + ON_BLUE;   // the caller's own row, a selected item
inline constexpr uint8_t ATTR_SELECT = ATTR_MINE;
inline constexpr uint8_t ATTR_MINE_KEY = CLR_YELLOW + ON_BLUE;  // the key letter of a selected item
inline constexpr uint8_t ATTR_TAB_ON = CLR_WHITE + ON_CYAN;     // the tab in force

}  // namespace tx
