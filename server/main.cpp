// txserver: the league server. Runs from its own directory until stopped.
#include <string>
#include <vector>

#include "server/srvmain.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return srv::ServerMain(args);
}
