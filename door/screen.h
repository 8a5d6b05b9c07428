// The door's screen: every screen of the game draws through these routines,
// which only append ANSI text to one buffer; ScrFlush hands the buffer to
// the kit in a single write, so a frame reaches the caller in one piece.
// The screen is 80 x 24, columns and rows counted from 1, text in CP437.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

struct TScreenState {
  bool UTF8Local = false;  // standard I/O output converted to UTF-8
  std::string OutBuf;      // drawn and not yet flushed
  int32_t CurAttr = -1;    // the attribute last sent; -1 forces the next one out
};
extern TScreenState Screen;

// The Unicode code points of the CP437 bytes 128..255.
extern const uint16_t CP437[128];

void ScrAttr(uint8_t A);
void ScrGoto(int32_t X, int32_t Y);
void ScrAt(int32_t X, int32_t Y, uint8_t A, std::string_view S);
void ScrCenter(int32_t Y, uint8_t A, std::string_view S);
void ScrClear();
void ScrCursor(bool AVisible);
void ScrBox(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t A, std::string_view ATitle = {},
            uint8_t ATitleAttr = 15);
void ScrBar(int32_t Y, uint8_t A, std::string_view ALeft, std::string_view ACenter, std::string_view ARight);
void ScrEmit(std::string_view S);
void ScrWrite(std::string_view S);
void ScrFill(int32_t X, int32_t Y, int32_t W, uint8_t A, char Ch);
std::string ToUTF8(std::string_view S);
void ScrFlush();

}  // namespace tx
