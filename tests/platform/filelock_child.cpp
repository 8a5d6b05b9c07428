// A second process for the tests of the file held for writing.
//   filelock_child probe
//   filelock_child try <file>   exit 0: cannot hold it for writing, can read it
//                               exit 1: could hold it; exit 2: could not read it
#include <string>

#include "platform/fileio.h"

int main(int argc, char** argv) {
  using namespace tx;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "probe") return 0;
  if (mode != "try" || argc < 3) return 9;
  TFile reader;
  char b = 0;
  if (!reader.Open(argv[2], fmRead) || reader.ReadAt(0, &b, 1) != 1) return 2;
  TFile writer;
  return writer.Open(argv[2], fmWriteLocked) ? 1 : 0;
}
