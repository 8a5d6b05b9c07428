// The test fixture that runs the real server: it starts, listens on its
// port, takes connections from chosen source addresses, and stops.
#include "support/serverproc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerProc, StartsListensAndStops) {
  txtest::TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  ASSERT_TRUE(srv.Start()) << srv.Output();
  EXPECT_TRUE(srv.Running());
  for (const char* from : {"", "127.0.0.2", "127.0.0.3"}) {
    auto c = srv.Connect(from);
    ASSERT_NE(c, nullptr) << from;
    ASSERT_TRUE(c->WriteLine("hello?"));
    std::string line;
    ASSERT_TRUE(c->ReadLine(line)) << c->LastError;
    EXPECT_EQ(line, "ERR\tproto\tThis is a Tumbrix league server.");
  }
  EXPECT_EQ(srv.Stop(), -1) << "it serves until it is stopped";
  EXPECT_FALSE(srv.Running());
  EXPECT_EQ(srv.Connect(), nullptr) << "nothing listens any more";
}

}  // namespace
