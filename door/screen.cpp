/*
 * Builds screen output as ANSI text in Screen.OutBuf and sends it in one piece on ScrFlush.
 * ScrAttr keeps the last attribute in Screen.CurAttr and emits a colour sequence only when it
 * changes, so callers can pass the attribute for every write. ScrAt, ScrCenter, ScrBox, ScrBar and
 * ScrFill all build on ScrGoto and ScrAttr. Nothing reaches the caller until ScrFlush, which
 * converts the buffer from CP437 to UTF-8 only for a local Linux console that asked for it.
 */
#include "door/screen.h"

#include <algorithm>

#include "door/text.h"
#include "kvdoor/ansi.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "platform/tgtplat.h"

namespace tx {

TScreenState Screen;

// Unicode code points for bytes 128 to 255, indexed by byte minus 128; ToUTF8 reads it.
const uint16_t CP437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace {
constexpr int SCREEN_W = 80;
}  // namespace

void ScrAttr(uint8_t A) {
  if (A == Screen.CurAttr) return;
  Screen.CurAttr = A;
  // Every sequence starts with a reset, so nothing of the previous attribute survives.
  std::string s = "\x1b[0;";
  // Bit 0x08 adds bold and bit 0x80 adds blink. The foreground comes from A and the background
  // from A >> 4, offset by 30 and 40. Example: 0x1E emits the reset, then "1;", then both colour
  // numbers.
  if (A & 0x08) s += "1;";
  if (A & 0x80) s += "5;";
  s += std::to_string(30 + kv::AnsiColourOf(A)) + ";" + std::to_string(40 + kv::AnsiColourOf(A >> 4)) + "m";
  Screen.OutBuf += s;
  // A local console that renders the output keeps the shadow itself.
  if (!kv::DoorLocal.Render) kv::SetTextAttr(A & 0x7F);
}

void ScrGoto(int32_t X, int32_t Y) {
  // ANSI takes row then column, so Y comes first, though the arguments are X then Y.
  Screen.OutBuf += "\x1b[" + std::to_string(Y) + ";" + std::to_string(X) + "H";
}

void ScrAt(int32_t X, int32_t Y, uint8_t A, std::string_view S) {
  ScrGoto(X, Y);
  ScrAttr(A);
  Screen.OutBuf += S;
}

void ScrCenter(int32_t Y, uint8_t A, std::string_view S) {
  // Example: a 20-character text starts at (80-20)/2+1 = 31. A text wider than the screen starts
  // at column 1.
  ScrAt(std::max<int32_t>(1, (SCREEN_W - static_cast<int32_t>(S.size())) / 2 + 1), Y, A, S);
}

void ScrClear() {
  // Setting CurAttr to -1 forces the next ScrAttr(7) to emit its sequence, so the clear uses
  // attribute 7 whatever the terminal last had.
  Screen.CurAttr = -1;
  ScrAttr(7);
  Screen.OutBuf += "\x1b[2J\x1b[1;1H";
}

void ScrCursor(bool AVisible) { Screen.OutBuf += AVisible ? "\x1b[?25h" : "\x1b[?25l"; }

void ScrBox(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t A, std::string_view ATitle, uint8_t ATitleAttr) {
  // W is the outer width, corners included, so the line between the corners is W-2 long. The title
  // overwrites the top edge from column X+2.
  const std::string line = Rep('\xC4', W - 2);
  ScrAt(X, Y, A, "\xDA" + line + "\xBF");
  for (int32_t i = 1; i <= H - 2; ++i) {
    ScrAt(X, Y + i, A, "\xB3");
    ScrAt(X + W - 1, Y + i, A, "\xB3");
  }
  ScrAt(X, Y + H - 1, A, "\xC0" + line + "\xD9");
  if (!ATitle.empty()) ScrAt(X + 2, Y, ATitleAttr, " " + std::string(ATitle) + " ");
}

void ScrBar(int32_t Y, uint8_t A, std::string_view ALeft, std::string_view ACenter, std::string_view ARight) {
  // A bar on the last row stops at column 79: writing column 80 there would scroll the screen.
  const int32_t width = Y >= 24 ? SCREEN_W - 1 : SCREEN_W;
  ScrAt(1, Y, A, Rep(' ', width));
  const auto len = [](std::string_view s) { return static_cast<int32_t>(s.size()); };
  if (!ALeft.empty()) ScrAt(2, Y, A, ALeft);
  if (!ACenter.empty()) ScrAt((width - len(ACenter)) / 2 + 1, Y, A, ACenter);
  // The right text ends just before column width: on a full row its last character is on column
  // 79.
  if (!ARight.empty()) ScrAt(width - len(ARight), Y, A, ARight);
}

void ScrEmit(std::string_view S) { Screen.OutBuf += S; }

void ScrWrite(std::string_view S) { Screen.OutBuf += S; }

void ScrFill(int32_t X, int32_t Y, int32_t W, uint8_t A, char Ch) { ScrAt(X, Y, A, Rep(Ch, W)); }

std::string ToUTF8(std::string_view S) {
  std::string out;
  out.reserve(S.size() * 2);
  for (const char ch : S) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 128) {
      out += ch;
      continue;
    }
    const uint16_t u = CP437[b - 128];
    // Code points below 2048 take two bytes and the rest take three. Example: 0x2500 becomes 0xE2
    // 0x94 0x80.
    if (u < 2048) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 63));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 63));
      out += static_cast<char>(0x80 | (u & 63));
    }
  }
  return out;
}

void ScrFlush() {
  if (Screen.OutBuf.empty()) return;
  // A caller on a socket always gets CP437; only a Linux terminal may want UTF-8.
  if (Screen.UTF8Local && kv::DoorStdIO() && kv::IsLinux()) Screen.OutBuf = ToUTF8(Screen.OutBuf);
  kv::DoorWrite(Screen.OutBuf);
  // Only stdio output is flushed here.
  if (kv::DoorStdIO()) kv::DoorFlush();
  Screen.OutBuf.clear();
}

}  // namespace tx
