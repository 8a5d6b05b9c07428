/*
 * Creates a new directory under the system's temporary directory and removes it, with everything
 * in it, on destruction.
 */
#include "support/tempdir.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace txtest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // Named from a steady-clock stamp and a process-wide counter; when creation fails, the next
    // counter value is tried.
    path_ = base / ("tx-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Dir() const {
  std::string d = path_.string();
  const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
  // "/tmp/tx-test-5-0" becomes "/tmp/tx-test-5-0/".
  if (d.empty() || d.back() != sep) d += sep;
  return d;
}

}  // namespace txtest
