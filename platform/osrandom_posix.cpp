/*
 * Fills a buffer from the kernel random source: getrandom first, repeated over short and
 * interrupted calls, then /dev/urandom for whatever remains.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/osrandom.h"

namespace tx {

bool OsRandom(void* ABuf, size_t ACount) {
  char* p = static_cast<char*>(ABuf);
  size_t done = 0;
  while (done < ACount) {
    const ssize_t n = getrandom(p + done, ACount - done, 0);
    if (n < 0 && errno == EINTR) continue;
    // A failure or zero return leaves the rest, from done onward, to the device below.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done == ACount) return true;
  // A kernel without getrandom still has the device.
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (done < ACount) {
    const ssize_t n = ::read(fd, p + done, ACount - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return done == ACount;
}

}  // namespace tx
