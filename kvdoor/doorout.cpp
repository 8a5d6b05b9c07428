// Output to the caller: DoorWrite and the cursor, screen and colour
// wrappers around the ANSI builders, files and the lite-bar menu.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "kvdoor/ansi.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "kvdoor/strutil.h"

namespace kv {

namespace {

// WriteOut picks the destination. On a comm line, bytes go to the caller and are mirrored to a
// local renderer if one is set. Under standard I/O, a renderer, when set, takes the console's
// place.
void WriteOut(std::string_view AText) {
  if (!Door.StdIO) {
    CommWrite(AText);
    // While a sixel file is being shown, its bytes go to the caller only; the local renderer does
    // not get them.
    if (DoorLocal.Render && !Door.DisplayingSixel) DoorLocal.Render(AText);
  } else if (DoorLocal.Render) {
    DoorLocal.Render(AText);
  } else {
    ConWrite(AText);
  }
}

}  // namespace

void DoorWrite(std::string_view AText) {
  // A pipe code needs at least three characters ('|' and two hex digits). Translation happens only
  // when pipe writing is on and no sixel is showing, so sixel data passes unchanged.
  if (DoorSession.PipeWrite && AText.size() >= 3 && !Door.DisplayingSixel &&
      AText.find('|') != std::string_view::npos) {
    WriteOut(PipeToAnsi(std::string(AText)));
    return;
  }
  WriteOut(AText);
}

void DoorWriteLn() { DoorWrite("\r\n"); }

void DoorWriteLn(std::string_view AText) {
  std::string line(AText);
  line += "\r\n";
  DoorWrite(line);
}

void DoorWriteCentered(std::string_view AText) {
  const int64_t len = static_cast<int64_t>(AText.size());
  // Centres on an 80-column line: a 20-character text starts at column (80 - 20) / 2 + 1 = 31.
  // Text of 80 or more characters starts at column 1.
  const int64_t x = len >= 80 ? 1 : (80 - len) / 2 + 1;
  // x lies in 1..41 here (41 for empty text), so the byte cast cannot wrap.
  DoorGotoX(static_cast<uint8_t>(x < 1 ? 1 : x));
  DoorWrite(AText);
}

// Only standard I/O is flushed here; comm writes are not touched.
void DoorFlush() {
  if (Door.StdIO) ConFlush();
}

// Under standard I/O there is no line to lose, so the carrier always reads as present.
bool DoorCarrier() { return Door.StdIO ? true : CommCarrier(); }

void DoorClose(bool ADisconnect) {
  if (!Door.StdIO) CommClose(ADisconnect);
}

// Each wrapper sends the matching Ansi sequence through DoorWrite, so it reaches the same
// destinations as text.
void DoorClrScr() { DoorWrite(AnsiClrScr()); }
void DoorGotoX(uint8_t AX) { DoorWrite(AnsiGotoX(AX)); }
void DoorGotoXY(uint8_t AX, uint8_t AY) { DoorWrite(AnsiGotoXY(AX, AY)); }
void DoorGotoY(uint8_t AY) { DoorWrite(AnsiGotoY(AY)); }
void DoorCursorDown(uint8_t ACount) { DoorWrite(AnsiCursorDown(ACount)); }
void DoorCursorLeft(uint8_t ACount) { DoorWrite(AnsiCursorLeft(ACount)); }
void DoorCursorRight(uint8_t ACount) { DoorWrite(AnsiCursorRight(ACount)); }
void DoorCursorUp(uint8_t ACount) { DoorWrite(AnsiCursorUp(ACount)); }
void DoorCursorSave() { DoorWrite(AnsiCursorSave()); }
void DoorCursorRestore() { DoorWrite(AnsiCursorRestore()); }

namespace {

// Where a local console renders the output, its interpreter sets the
// shadow from the sequence itself; setting it first would put the console
// ahead of the text it is drawing.
bool ShadowFollowsRender() { return DoorLocal.Render != nullptr; }

}  // namespace

void DoorTextAttr(uint8_t AAttr) {
  // The shadow is set ahead of the output only when no local renderer will set it from the
  // sequence.
  if (!ShadowFollowsRender()) SetTextAttr(AAttr);
  DoorWrite(AnsiTextAttr(AAttr));
}

void DoorTextBackground(uint8_t AColour) {
  if (!ShadowFollowsRender()) SetTextBackground(AColour);
  DoorWrite(AnsiTextBackground(AColour));
}

void DoorTextColour(uint8_t AColour) {
  if (!ShadowFollowsRender()) SetTextColour(AColour);
  DoorWrite(AnsiTextColour(AColour));
}

// Only the foreground goes into the shadow. The blink sequence is appended to the colour sequence
// and sent in the same write.
void DoorTextColourAndBlink(uint8_t AColour, bool ABlink) {
  if (!ShadowFollowsRender()) SetTextColour(AColour);
  DoorWrite(AnsiTextColour(AColour) + AnsiBlink(ABlink));
}

void DoorDisplayFile(const std::string& AFileName) {
  // errno is cleared so that a value seen after a failed open comes from the open and not from
  // earlier code.
  errno = 0;
  std::ifstream f(AFileName, std::ios::binary);
  if (!f) {
    // If the open failed without setting errno, the message falls back to "File not found".
    const std::string why = errno ? std::strerror(errno) : "File not found";
    DoorWriteLn("Error reading \"" + AFileName + "\": " + why);
    DoorWriteLn("Hit a key to continue");
    // Waits for a key so the caller reads the error before whatever the door shows next.
    DoorReadKey();
    return;
  }
  std::string line;
  bool first = true;
  while (std::getline(f, line)) {
    // A CR from a CR LF ending is dropped because DoorWriteLn supplies its own CR LF between
    // lines. No line break follows the last line, so the cursor stays at its end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first) DoorWriteLn();
    DoorWrite(line);
    first = false;
  }
}

void DoorDisplaySixel(const std::string& AFileName) {
  // The flag brackets the display: DoorWrite skips pipe translation and WriteOut skips local
  // rendering for these bytes.
  Door.DisplayingSixel = true;
  DoorDisplayFile(AFileName);
  Door.DisplayingSixel = false;
}

namespace {

// Redraws one entry of the lite bar, highlighted or plain.
void DrawLiteBarEntry(int32_t AIndex, bool AHighlight) {
  // Each entry is placed relative to the cursor saved at the top of the menu, AIndex rows down.
  // The move is capped at 255 because the count is a byte.
  DoorCursorRestore();
  if (AIndex > 0) DoorCursorDown(static_cast<uint8_t>(AIndex > 255 ? 255 : AIndex));
  if (AHighlight) DoorTextBackground(1);
  DoorWrite(DoorLiteBarOptions[static_cast<size_t>(AIndex)]);
  // The attribute is reset after each entry so the highlight background does not spill onto later
  // text.
  DoorTextAttr(15);
}

}  // namespace

// Draws up to APageSize entries of DoorLiteBarOptions, one per row, and moves the highlight with
// keys. Returns false on Q and true on Enter, leaving DoorLiteBarIndex on the highlighted entry.
bool DoorLiteBar(int32_t APageSize) {
  const int32_t count = static_cast<int32_t>(DoorLiteBarOptions.size() > 0x7FFFFFFF ? 0x7FFFFFFF
                                                                                   : DoorLiteBarOptions.size());
  // The highlighted entry must name one that is shown; an index set from
  // outside is brought into the page first.
  const int32_t shown = APageSize < count ? (APageSize < 0 ? 0 : APageSize) : count;
  // Example: 5 options, page 3, index 4 becomes 2. With nothing shown it becomes -1 here and then
  // 0 below.
  if (DoorLiteBarIndex >= shown) DoorLiteBarIndex = shown - 1;
  if (DoorLiteBarIndex < 0) DoorLiteBarIndex = 0;

  bool result = true;
  DoorTextAttr(15);
  // The saved spot is the menu's top row; every entry and the final restore go back to it.
  DoorCursorSave();
  for (int32_t i = 0; i < shown; ++i) {
    if (i > 0) {
      DoorCursorRestore();
      DoorCursorDown(static_cast<uint8_t>(i > 255 ? 255 : i));
    }
    if (i == DoorLiteBarIndex) DoorTextBackground(1);
    DoorWrite(DoorLiteBarOptions[static_cast<size_t>(i)]);
    DoorTextAttr(15);
  }
  for (;;) {
    char k = DoorReadKey();
    // ASCII letters are uppercased so that 'q' quits and lowercase movement keys work too.
    if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 32);
    // With no entry shown, only Q and Enter do anything.
    if (shown == 0) {
      if (k == 'Q') {
        result = false;
        break;
      }
      if (k == '\r') break;
      continue;
    }
    if (k == '8' || k == '4' || k == 'H' || k == 'K') {
      if (DoorLiteBarIndex > 0) {
        DrawLiteBarEntry(DoorLiteBarIndex, false);
        --DoorLiteBarIndex;
        DrawLiteBarEntry(DoorLiteBarIndex, true);
      }
    } else if (k == '2' || k == '6' || k == 'P' || k == 'M') {
      // Downward movement stops at the last shown entry, which is bounded by both the page size
      // and the option count.
      if (DoorLiteBarIndex < APageSize - 1 && DoorLiteBarIndex < count - 1) {
        DrawLiteBarEntry(DoorLiteBarIndex, false);
        ++DoorLiteBarIndex;
        DrawLiteBarEntry(DoorLiteBarIndex, true);
      }
    } else if (k == 'Q') {
      result = false;
      break;
    } else if (k == '\r') {
      break;
    }
  }
  // Leaves the cursor at the top of the menu.
  DoorCursorRestore();
  return result;
}

}  // namespace kv
