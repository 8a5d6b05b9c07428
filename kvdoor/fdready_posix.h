// Zero-wait readiness of a descriptor for reading, shared by the caller's
// socket and the console: poll(), never select(), since an inherited handle
// may lie above FD_SETSIZE.
#pragma once
#include <errno.h>
#include <poll.h>

namespace kv {

// 1 something to read (bytes, or the end of the stream: a hang-up or an
// error is read as the end), 0 nothing yet, -1 the test itself failed.
inline int FdReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0 || (p.revents & POLLNVAL)) return -1;
  return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
}

}  // namespace kv
