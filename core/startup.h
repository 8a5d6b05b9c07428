// The core's start-up: the settings file read under the data lock, brought
// into range, the BBS's seed and first day picked on the first run, and the
// file rewritten when needed.
#pragma once
#include <string>

namespace tx {

// Start-up in the directory of the program's executable.
void InitData();

// The same with ADir (ending with a path separator) as the data directory.
void InitDataIn(const std::string& ADir);

}  // namespace tx
