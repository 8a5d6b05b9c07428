// ANSI escape sequences for the caller's terminal. Every builder returns the
// sequence and sends nothing; the kit's output routines send it.
#pragma once
#include <cstdint>
#include <string>

namespace kv {

// PC colour number (bit 0 blue, 1 green, 2 red) to ANSI colour number (bit 0
// red, 1 green, 2 blue). Swapping bits 0 and 2 is its own inverse, so the
// same table turns an ANSI colour back into a PC colour.
inline constexpr int32_t AnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// AnsiColours for any number: only the low three bits are a colour.
inline int32_t AnsiColourOf(int32_t AColour) { return AnsiColours[AColour & 7]; }

// Coordinates and counts are terminal bytes: values below 0 are taken as 0
// and values above 255 as 255, never wrapped.
std::string AnsiClrScr();
std::string AnsiClrEol();
std::string AnsiGotoXY(int AX, int AY);
std::string AnsiGotoX(int AX);
std::string AnsiGotoY(int AY);
std::string AnsiCursorUp(int ACount);
std::string AnsiCursorDown(int ACount);
std::string AnsiCursorRight(int ACount);
std::string AnsiCursorLeft(int ACount);
std::string AnsiCursorSave();
std::string AnsiCursorRestore();

// Colours read the attribute shadow (crt2.h) but never change it.
std::string AnsiTextBackground(uint8_t AColour);
std::string AnsiTextColour(uint8_t AColour);
std::string AnsiTextAttr(uint8_t AAttr);
std::string AnsiBlink(bool ABlink);

}  // namespace kv
