#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "kvdoor/console.h"

namespace kv {

namespace {

constexpr int OUT_STALL_MS = 30000;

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

  int Ready() override {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r;
    do {
      r = poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0 || (p.revents & POLLNVAL)) return -1;
    // A hang-up or an error is read as the end by ReadByte.
    return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
  }

  int ReadByte() override {
    for (;;) {
      unsigned char c = 0;
      const ssize_t n = read(STDIN_FILENO, &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{STDIN_FILENO, POLLIN, -1};
        poll(&p, 1, -1);
        continue;
      }
      return -1;
    }
  }

  bool Write(std::string_view AData) override {
    while (!AData.empty()) {
      const ssize_t n = write(STDOUT_FILENO, AData.data(), AData.size());
      if (n > 0) {
        AData.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{STDOUT_FILENO, POLLOUT, 0};
        int r;
        do {
          r = poll(&p, 1, OUT_STALL_MS);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) return false;
        continue;
      }
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<TConsoleIO> OpenPlatformConsole() { return std::make_unique<TStdConsole>(); }

}  // namespace kv
