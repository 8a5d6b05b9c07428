// A scratch directory of the fuzz run's own, and a file in it holding the
// input: the readers of outside files read real files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fileio.h"

namespace txfuzz {

// The directory, ending with a path separator; made once per run.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/txfuzz.XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d) + "/";
  }();
  return dir;
}

// The bytes as the whole file AName in the scratch directory; its path.
inline std::string PutFile(const std::string& AName, const uint8_t* AData, size_t ASize) {
  const std::string path = ScratchDir() + AName;
  tx::TFile f;
  if (!f.Open(path, tx::fmCreate)) std::abort();
  if (ASize > 0 && f.WriteAt(0, AData, static_cast<int64_t>(ASize)) != static_cast<int64_t>(ASize)) std::abort();
  return path;
}

}  // namespace txfuzz
