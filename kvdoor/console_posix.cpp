#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "platform/clock.h"
#include "kvdoor/fdready_posix.h"
#include "kvdoor/console.h"

namespace kv {

namespace {

termios g_saved{};
bool g_raw = false;

void RestoreTerminal() {
  if (g_raw) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
  g_raw = false;
}

// Keys one by one, without echo; Ctrl-C still stops the program.
void MakeRaw() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  termios raw = g_saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    g_raw = true;
    atexit(RestoreTerminal);
  }
}

class TStdConsole : public TConsoleIO {
 public:
  TStdConsole() { MakeRaw(); }

  int Ready() override { return FdReadable(STDIN_FILENO); }

  int ReadByte() override {
    for (;;) {
      unsigned char c = 0;
      const ssize_t n = read(STDIN_FILENO, &c, 1);
      // A terminal's Backspace key sends DEL; the PC keyboard's gives 8.
      if (n == 1) return g_raw && c == 127 ? 8 : c;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{STDIN_FILENO, POLLIN, -1};
        poll(&p, 1, -1);
        continue;
      }
      return -1;
    }
  }

  // Standard output may be the caller's socket or a pipe to the BBS, in
  // blocking mode and shared with it: each piece is written only once the
  // descriptor has room, in pieces small enough never to block, so a caller
  // who stops reading holds the door for AStallMs at most.
  bool Write(std::string_view AData, int AStallMs) override {
    int64_t deadline = MonotonicMs() + AStallMs;
    while (!AData.empty()) {
      const int64_t left = deadline - MonotonicMs();
      if (left <= 0) return false;
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      const int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 || (p.revents & (POLLERR | POLLNVAL))) return false;
      if (r == 0) continue;
      const size_t chunk = AData.size() < PIPE_BUF ? AData.size() : PIPE_BUF;
      ssize_t n = send(STDOUT_FILENO, AData.data(), chunk, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == ENOTSOCK) n = write(STDOUT_FILENO, AData.data(), chunk);
      if (n > 0) {
        AData.remove_prefix(static_cast<size_t>(n));
        deadline = MonotonicMs() + AStallMs;
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<TConsoleIO> OpenPlatformConsole() { return std::make_unique<TStdConsole>(); }

}  // namespace kv
