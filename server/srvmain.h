// The league server's start-up: the command line, the order in which its
// files are loaded, the banner, list mode, and the listener that serves one
// conversation after another.
#pragma once
#include <string>
#include <vector>

#include "platform/tcp.h"

namespace srv {

struct TSrvMain {
  std::string Dir;  // the program's own directory, ending in a separator
  bool ListMode = false;
};
extern TSrvMain SrvMain;

// The arguments after the program's name: "-T" + YYYYMMDD (any argument,
// the last valid one counts) sets the test date; "-list" or "/list" as the
// first argument, in any case, sets list mode. Others are ignored.
void ParseArgs(const std::vector<std::string>& AArgs);

// The start-up banner and list mode's BBS table, each line ended by "\n".
std::string BannerText();
std::string ListText();
void ListBbses();

// Serves one accepted connection to its end and closes it; a failure raised
// while serving is logged and goes no further.
void ServeConnection(tx::TSock ASock);

// The whole program; returns its exit code unless it ends through Fatal or
// serves until it is stopped.
int ServerMain(const std::vector<std::string>& AArgs);

}  // namespace srv
