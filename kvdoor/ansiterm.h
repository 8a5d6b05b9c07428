// The local ANSI interpreter: renders what the door sends a caller on the
// local text console (textcon.h), so the sysop sees the caller's screen.
// Plain bytes are written at the cursor; the control sequences the kit and
// the door send (cursor moves, clears, line insert and delete, colours)
// are carried out instead of printed. The parser keeps its place between
// calls, so a sequence split across two writes is still understood.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

// Plain text; an ESC was seen; inside a control sequence after ESC "[".
enum class TAnsiParserState { None = 0, HaveEscape = 1, HaveBracket = 2 };

// A caller's stream may hold any bytes: a parameter saturates at this value
// instead of overflowing, and a sequence keeps at most ANSI_MAX_PARAMS
// parameters (later ones are read and dropped).
inline constexpr int32_t ANSI_PARAM_MAX = 9999;
inline constexpr size_t ANSI_MAX_PARAMS = 16;

struct TAnsiTermState {
  TAnsiParserState AnsiParserState = TAnsiParserState::None;
  int32_t AnsiBuffer = 0;  // the parameter being read; empty counts as 0
  // Element 0 is a placeholder holding 0; the parameters start at 1.
  std::vector<int32_t> AnsiParams = {0};
  uint8_t AnsiAttr = 7;  // saved by SGR 8, given back by SGR 28
  int AnsiX = 1, AnsiY = 1;  // the cursor place saved by "s"
};
extern TAnsiTermState AnsiTerm;

void AnsiWrite(std::string_view AText);
void AnsiWriteLn(std::string_view AText);

}  // namespace kv
