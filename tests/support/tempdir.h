// A fresh directory for one test, removed with everything in it afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace txtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The directory as the programs name their data directory: ending with a separator.
  std::string Dir() const;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace txtest
