/*
 * The sysop's local console. Output is gathered in Console.Out and written when it reaches
 * CON_OUT_LIMIT or on ConFlush. Keys are read byte by byte from the platform console, which is
 * opened on first use unless ConsoleAttach put one in place. An ESC followed within ESC_WAIT_MS by
 * '[' or 'O' and a known final byte is returned as 0, with its scan code queued in Console.Keys
 * for the next read. Once input ends or output fails, that flag stays set.
 */
#include "kvdoor/console.h"

#include "kvdoor/ansi.h"
#include "platform/clock.h"
#include "kvdoor/crt2.h"

namespace kv {

TConsoleState Console;

namespace {

// How long the bytes after an ESC may take to be one key.
constexpr int ESC_WAIT_MS = 50;

TConsoleIO& IO() {
  if (!Console.IO) Console.IO = OpenPlatformConsole();
  return *Console.IO;
}

// The next raw byte within ESC_WAIT_MS, or -1.
int NextByteSoon() {
  // waited counts the 1 ms sleeps, so the wait lasts about ESC_WAIT_MS milliseconds plus the
  // polls.
  for (int waited = 0;; ++waited) {
    const int r = IO().Ready();
    if (r == 1) {
      const int b = IO().ReadByte();
      if (b < 0) Console.InputEnded = true;
      return b;
    }
    if (r < 0) {
      Console.InputEnded = true;
      return -1;
    }
    if (waited >= ESC_WAIT_MS) return -1;
    SleepMs(1);
  }
}

}  // namespace

void ConsoleAttach(std::unique_ptr<TConsoleIO> AIO) { Console.IO = std::move(AIO); }

void ConWrite(std::string_view AText) {
  if (Console.OutputBroken) return;
  Console.Out.append(AText);
  if (Console.Out.size() >= CON_OUT_LIMIT) ConFlush();
}

bool ConFlush() {
  if (Console.OutputBroken) {
    Console.Out.clear();
    return false;
  }
  if (Console.Out.empty()) return true;
  // Out is cleared whether or not the write went through; after a failure every later write is
  // dropped.
  if (!IO().Write(Console.Out, Console.StallMs)) Console.OutputBroken = true;
  Console.Out.clear();
  return !Console.OutputBroken;
}

bool ConKeyPressed() {
  if (!Console.Keys.empty()) return true;
  if (Console.InputEnded) return false;
  const int r = IO().Ready();
  if (r < 0) Console.InputEnded = true;
  return r == 1;
}

int ConReadKey() {
  if (Console.Keys.empty()) {
    if (Console.InputEnded) return -1;
    const int b = IO().ReadByte();
    if (b < 0) {
      Console.InputEnded = true;
      return -1;
    }
    if (b != 27) return b;
    const int next = NextByteSoon();
    if (next < 0) return 27;
    // ESC with any other byte is returned as ESC alone, and the byte is left in Keys for the next
    // call.
    if (next != '[' && next != 'O') {
      Console.Keys.push_back(static_cast<char>(next));
      return 27;
    }
    // A key sequence: parameters, then the final byte. Parameters are
    // capped so a stream of digits cannot grow without end.
    std::string param;
    int fin = NextByteSoon();
    while (fin >= 0 && ((fin >= '0' && fin <= '9') || fin == ';')) {
      if (param.size() < 16) param += static_cast<char>(fin);
      fin = NextByteSoon();
    }
    // The sequence stopped before its final byte: ESC is returned, and the bytes after it are
    // queued to be read as plain keys.
    if (fin < 0) {
      Console.Keys.push_back(static_cast<char>(next));
      Console.Keys.insert(Console.Keys.end(), param.begin(), param.end());
      return 27;
    }
    const char scan = ScanOfSequence(static_cast<char>(fin), next == '[' ? param : std::string_view());
    if (scan == 0) return -1;  // a sequence the kit does not know: swallowed
    Console.Keys.push_back(scan);
    return 0;
  }
  const char c = Console.Keys.front();
  Console.Keys.pop_front();
  return static_cast<unsigned char>(c);
}

bool ConInputEnded() { return Console.InputEnded && Console.Keys.empty(); }

bool ConOutputBroken() { return Console.OutputBroken; }

void ConClrScr() { ConWrite(AnsiTextAttr(GetTextAttr()) + "\x1b[2J\x1b[1;1H"); }

// Example: ESC [ 5 ~ gives n 5 and 'I'; a parameter above 99 or holding ';' gives 0, meaning no
// key.
char ScanOfSequence(char AFinal, std::string_view AParam) {
  switch (AFinal) {
    case 'A': return 'H';  // up
    case 'B': return 'P';  // down
    case 'C': return 'M';  // right
    case 'D': return 'K';  // left
    case 'H': return 'G';  // home
    case 'F': return 'O';  // end
    case '~': {
      int n = 0;
      for (char c : AParam) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        if (n > 99) return 0;
      }
      switch (n) {
        case 1: case 7: return 'G';
        case 2: return 'R';
        case 3: return 'S';
        case 4: case 8: return 'O';
        case 5: return 'I';
        case 6: return 'Q';
        default: return 0;
      }
    }
    default: return 0;
  }
}

}  // namespace kv
