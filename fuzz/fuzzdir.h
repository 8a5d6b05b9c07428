// A scratch directory for the fuzz targets whose reader takes a file: one per
// process, made on first use, and removed with what it holds when the run ends.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

inline const std::string& FuzzDir() {
  // Never destroyed: the clean-up at exit still needs the name.
  static const std::string& dir = *new std::string([] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tx-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) abort();
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzDir(), ec);
    });
    return tmpl + "/";
  }());
  return dir;
}
