#include "kvdoor/ansiterm.h"

#include <algorithm>
#include <string>

#include "kvdoor/ansi.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"

namespace kv {

TAnsiTermState AnsiTerm;

namespace {

using S = TAnsiParserState;

void AddAnsiParam(int32_t AValue) {
  if (AnsiTerm.AnsiParams.size() <= ANSI_MAX_PARAMS) AnsiTerm.AnsiParams.push_back(AValue);
}

int32_t P(size_t AIndex) { return AIndex < AnsiTerm.AnsiParams.size() ? AnsiTerm.AnsiParams[AIndex] : 0; }

void Sgr(int32_t AParam) {
  const uint8_t cur = GetTextAttr();
  switch (AParam) {
    case 0: SetTextAttr(7); break;
    case 1: SetTextAttr(cur | 8); break;
    case 5: case 6: SetTextAttr(cur | 128); break;
    case 7: case 27:
      // Foreground and background change places; bright and blink go.
      SetTextAttr(static_cast<uint8_t>(((cur & 7) << 4) | ((cur >> 4) & 7)));
      break;
    case 8:
      AnsiTerm.AnsiAttr = cur;
      SetTextAttr(0);
      break;
    case 22: SetTextAttr(cur & 247); break;
    case 25: SetTextAttr(cur & 127); break;
    case 28: SetTextAttr(AnsiTerm.AnsiAttr); break;
    default:
      if (AParam >= 30 && AParam <= 37) {
        SetTextColour(static_cast<uint8_t>(AnsiColours[AParam - 30] + ((cur & 15) > 7 ? 8 : 0)));
      } else if (AParam >= 40 && AParam <= 47) {
        SetTextBackground(static_cast<uint8_t>(AnsiColours[AParam - 40]));
      }
  }
}

void HandleCode(char ACode) {
  const int32_t p1 = P(1);
  // Parameters are capped, so n and the sums below stay far from overflow.
  const int n = p1 < 1 ? 1 : p1;
  const int x = WhereX(), y = WhereY(), w = WindowWidth(), h = WindowHeight();
  switch (ACode) {
    case 'A': GotoXY(x, std::max(1, y - n)); break;
    case 'B': GotoXY(x, std::min(h, y + n)); break;
    case 'C': GotoXY(std::min(w, x + n), y); break;
    case 'D': GotoXY(std::max(1, x - n), y); break;
    case 'E': GotoXY(1, std::min(h, y + n)); break;
    case 'F': GotoXY(1, std::max(1, y - n)); break;
    case 'G':
      if (n <= w) GotoXY(n, y);
      break;
    case 'H': case 'f':
      while (AnsiTerm.AnsiParams.size() < 3) AddAnsiParam(0);
      // A row or column beyond the window is outside it: the cursor stays.
      GotoXY(std::max(1, P(2)), std::max(1, P(1)));
      break;
    case 'J':
      if (p1 == 2) ClrScr();
      break;
    case 'K':
      if (p1 == 0) ClrEol();
      break;
    case 'L':
      // More lines than the window holds blank it just the same.
      for (int i = 0; i < std::min(n, h); ++i) InsLine();
      break;
    case 'M':
      for (int i = 0; i < std::min(n, h); ++i) DelLine();
      break;
    case 'h':
      if (p1 == 25) CursorVisible(true);
      break;
    case 'l':
      if (p1 == 25) CursorVisible(false);
      break;
    case 'm':
      for (size_t i = 1; i < AnsiTerm.AnsiParams.size(); ++i) Sgr(AnsiTerm.AnsiParams[i]);
      break;
    case 's':
      AnsiTerm.AnsiX = x;
      AnsiTerm.AnsiY = y;
      break;
    case 'u': GotoXY(AnsiTerm.AnsiX, AnsiTerm.AnsiY); break;
    default: break;  // a status request is not answered; scrolls and the rest do nothing
  }
}

}  // namespace

void AnsiWrite(std::string_view AText) {
  TAnsiTermState& a = AnsiTerm;
  constexpr size_t NONE = std::string_view::npos;
  size_t plainFrom = NONE;  // where the plain text not yet written begins
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    switch (a.AnsiParserState) {
      case S::None:
        if (c == 27) {
          if (plainFrom != NONE) CrtWrite(AText.substr(plainFrom, i - plainFrom));
          plainFrom = NONE;
          a.AnsiParserState = S::HaveEscape;
        } else if (plainFrom == NONE) {
          plainFrom = i;
        }
        break;
      case S::HaveEscape:
        if (c == '[') {
          a.AnsiBuffer = 0;
          a.AnsiParams.assign(1, 0);
          a.AnsiParserState = S::HaveBracket;
        } else {
          a.AnsiParserState = S::None;  // ESC and this byte are both dropped
        }
        break;
      case S::HaveBracket:
        if (c == ' ' || c == '<' || c == '=' || c == '>' || c == '?') break;
        if (c >= '0' && c <= '9') {
          a.AnsiBuffer = std::min<int32_t>(ANSI_PARAM_MAX, a.AnsiBuffer * 10 + (c - '0'));
        } else {
          AddAnsiParam(a.AnsiBuffer);
          a.AnsiBuffer = 0;
          if (c != ';') {
            // Any other byte ends the sequence, control bytes and ESC included.
            HandleCode(c);
            a.AnsiParserState = S::None;
          }
        }
        break;
    }
  }
  if (plainFrom != NONE) CrtWrite(AText.substr(plainFrom));
}

void AnsiWriteLn(std::string_view AText) {
  AnsiWrite(AText);
  AnsiWrite("\r\n");
}

}  // namespace kv
