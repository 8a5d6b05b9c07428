// The local console: the process's standard input and output. In local
// mode the sysop sits there; in standard I/O mode the BBS joined the caller
// to them; in socket mode it is the sysop's screen beside the caller's.
// Output is buffered here and written by ConFlush; keys come back as bytes,
// with the terminal's cursor keys turned into #0 and the PC scan letter.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

// Standard input and output as the platform gives them; a test may put a
// scripted one in their place.
class TConsoleIO {
 public:
  virtual ~TConsoleIO() = default;
  // Zero-wait test: 1 a byte waits, 0 nothing yet, -1 the input has ended.
  virtual int Ready() = 0;
  // The next byte (0..255); -1 when the input has ended. Waits for it.
  virtual int ReadByte() = 0;
  // Writes every byte; false when the output is broken, or when the reader
  // took no byte for AStallMs (a caller who stopped reading).
  virtual bool Write(std::string_view AData, int AStallMs) = 0;
};

// Standard input and output; on a terminal, keys are read one by one
// without echo until the process ends.
std::unique_ptr<TConsoleIO> OpenPlatformConsole();

inline constexpr size_t CON_OUT_LIMIT = 65536;  // written out once this much waits
inline constexpr int CON_OUT_STALL_MS = 30000;

struct TConsoleState {
  std::unique_ptr<TConsoleIO> IO;  // opened on first use
  std::string Out;                 // written and not yet flushed
  std::deque<char> Keys;           // decoded key bytes not yet read
  bool InputEnded = false;
  bool OutputBroken = false;
  int StallMs = CON_OUT_STALL_MS;
};
extern TConsoleState Console;

void ConsoleAttach(std::unique_ptr<TConsoleIO> AIO);

void ConWrite(std::string_view AText);
// Writes what waits; false once the output is broken.
bool ConFlush();
// Never waits: a key can be read.
bool ConKeyPressed();
// The next key byte: a cursor key gives #0 first, then its scan letter.
// -1 when none came after all (an unknown sequence, the end of input).
int ConReadKey();
bool ConInputEnded();
bool ConOutputBroken();
// Clears the console in the current attribute and homes the cursor.
void ConClrScr();

// The scan letter of a terminal key sequence's final byte (and its number
// parameter for "~"), or 0 for a sequence that names no key the kit knows.
char ScanOfSequence(char AFinal, std::string_view AParam);

}  // namespace kv
