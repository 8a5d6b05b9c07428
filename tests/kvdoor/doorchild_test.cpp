// The kit as a BBS uses it: a real door process that inherits one end of a
// connected socket (by number on its command line, or named in a
// DOOR32.SYS), or has it as its standard input and output, with the test
// playing the caller on the other end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/tgtplat.h"
#include "support/sockpair.h"
#include "support/spawn.h"
#include "support/tempdir.h"

namespace {

using namespace std::string_literals;

const std::string kClear = "\x1b[2J\x1b[1;1f";
// The kit's exit in socket mode: grey on black, cursor to the bottom left.
const std::string kExitTail = "\x1b[0;37m\x1b[40m\x1b[40m\x1b[255B\x1b[255D";
const std::string kWhite = "\x1b[1;37m\x1b[40m";
constexpr int kWaitMs = 20000;  // a bound against a hung child, never reached when all is well

void WriteDoor32(const std::string& path, int type, long long handle, int minutes, int node) {
  std::ofstream f(path, std::ios::binary);
  f << type << "\r\n" << handle << "\r\n38400\r\nTestBBS 1.0\r\n1\r\nTest Caller\r\nTester\r\n100\r\n"
    << minutes << "\r\n1\r\n" << node << "\r\n";
}

class DoorChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kv::IsWindows())
      GTEST_SKIP() << "the caller's line here is an inherited socket (also as the door's standard "
                      "input and output), and under wine an inherited socket works only through "
                      "ReadFile/WriteFile, not send/recv";
    txtest::SockInit();
    ASSERT_TRUE(pair.Open());
    ASSERT_TRUE(txtest::PipeOpen(outRead, outWrite));
  }
  void TearDown() override {
    txtest::PipeClose(outRead);
    txtest::PipeClose(outWrite);
  }
  // Starts the door with the caller's line as a socket; its console goes to a pipe.
  void StartSocket(std::vector<std::string> args) {
    ASSERT_TRUE(child.Start(txtest::ProgramBeside("door_child"), args, -1, outWrite));
    pair.CloseDoor();
    txtest::PipeClose(outWrite);
  }
  // Starts the door with the caller on its standard input and output.
  void StartStdIO(std::vector<std::string> args) {
    ASSERT_TRUE(child.Start(txtest::ProgramBeside("door_child"), args, pair.Door, pair.Door));
    pair.CloseDoor();
  }
  std::string Read(size_t n) { return txtest::SockRecv(pair.Caller, n, kWaitMs); }
  std::string ReadToEnd() { return txtest::SockRecvAll(pair.Caller, kWaitMs); }
  std::string Console() { return txtest::PipeReadAll(outRead, kWaitMs); }
  std::string Handle() const { return std::to_string(pair.Door); }

  txtest::TSockPair pair;
  txtest::TChild child;
  intptr_t outRead = -1, outWrite = -1;
};

TEST_F(DoorChild, SocketByNumberGreetsEchoesAndEnds) {
  StartSocket({"-N1", "-S" + Handle(), "-W0"});
  const std::string greeting = kClear + "Hello  on node 1\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  // A telnet command, CR LF, an escaped 255 and a cursor key, as a caller's client sends them.
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "a\xff\xfb\x01\r\n\xff\xff\x1b[A"s));
  const std::string echo = "[a][\r][\xff\xff]<H>"s;
  EXPECT_EQ(Read(echo.size()), echo);
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "q"));
  EXPECT_EQ(ReadToEnd(), "\r\nBye\r\n" + kExitTail);
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, SocketNamedInDoor32) {
  txtest::TempDir dir;
  const std::string drop = dir.File("door32.sys");
  WriteDoor32(drop, 2, pair.Door, 30, 3);
  StartSocket({"-D" + drop, "-W0"});
  const std::string greeting = kClear + "Hello Tester on node 3\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "Q"));
  EXPECT_EQ(ReadToEnd(), "\r\nBye\r\n" + kExitTail);
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, CallerHangsUp) {
  StartSocket({"-N2", "-S" + Handle(), "-W0"});
  const std::string greeting = kClear + "Hello  on node 2\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  pair.CloseCaller();
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
  EXPECT_NE(Console().find("   Caller Dropped Carrier.  Returning To BBS...\r\n"), std::string::npos);
}

TEST_F(DoorChild, IdleTimeOut) {
  StartSocket({"-N1", "-S" + Handle(), "-W0", "-I0"});
  const std::string want = kClear + "Hello  on node 1\r\nKeys, Q quits: " + kWhite + kClear + "\r\n" +
                           "  Idle Time Limit Exceeded.  Returning To BBS...\r\n" + kExitTail;
  EXPECT_EQ(ReadToEnd(), want);
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, TimeUsedUp) {
  txtest::TempDir dir;
  const std::string drop = dir.File("DOOR32.SYS");
  WriteDoor32(drop, 2, pair.Door, 0, 1);
  StartSocket({"-D" + drop, "-W0"});
  const std::string want = kClear + "Hello Tester on node 1\r\nKeys, Q quits: " + kWhite + kClear + "\r\n" +
                           "  Your Time Has Expired.  Returning To BBS...\r\n" + kExitTail;
  EXPECT_EQ(ReadToEnd(), want);
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, StandardIOFlushesPromptsAndEchoes) {
  StartStdIO({"-N1", "-S", "-W0"});
  // The prompt is there before the door waits for the first key.
  const std::string greeting = "Hello  on node 1\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "b\xff\x1b[D"s));
  const std::string echo = "[b][\xff]<K>"s;  // no doubling on standard output
  EXPECT_EQ(Read(echo.size()), echo);
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "Q"));
  EXPECT_EQ(ReadToEnd(), "\r\nBye\r\n");
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, StandardIOFromDoor32WithX) {
  txtest::TempDir dir;
  const std::string drop = dir.File("DOOR32.SYS");
  WriteDoor32(drop, 2, 12345, 30, 4);
  StartStdIO({"-D" + drop, "-X", "-W0"});
  const std::string greeting = "Hello Tester on node 4\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "Q"));
  EXPECT_EQ(ReadToEnd(), "\r\nBye\r\n");
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChild, StandardIOEndOfInputIsAHangUp) {
  StartStdIO({"-N1", "-S", "-W0"});
  const std::string greeting = "Hello  on node 1\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  pair.CloseCaller();
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

// Standard input and output as pipes: what a BBS without sockets does, and
// the way the Windows builds are tested under wine.
class DoorChildPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(txtest::PipeOpen(inRead, inWrite, true));
    ASSERT_TRUE(txtest::PipeOpen(outRead, outWrite));
  }
  void TearDown() override {
    for (intptr_t* h : {&inRead, &inWrite, &outRead, &outWrite}) txtest::PipeClose(*h);
  }
  void Start(std::vector<std::string> args) {
    ASSERT_TRUE(child.Start(txtest::ProgramBeside("door_child"), args, inRead, outWrite));
    txtest::PipeClose(inRead);
    txtest::PipeClose(outWrite);
  }
  std::string Read(size_t n) { return txtest::PipeRead(outRead, n, kWaitMs); }

  txtest::TChild child;
  intptr_t inRead = -1, inWrite = -1, outRead = -1, outWrite = -1;
};

TEST_F(DoorChildPipes, StandardIOFromDoor32WithX) {
  txtest::TempDir dir;
  const std::string drop = dir.File("DOOR32.SYS");
  WriteDoor32(drop, 2, 12345, 30, 4);
  Start({"-D" + drop, "-X", "-W0"});
  const std::string greeting = "Hello Tester on node 4\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  ASSERT_TRUE(txtest::PipeWrite(inWrite, "z\x1b[B\xff"s));
  const std::string echo = "[z]<P>[\xff]"s;
  EXPECT_EQ(Read(echo.size()), echo);
  ASSERT_TRUE(txtest::PipeWrite(inWrite, "Q"));
  EXPECT_EQ(txtest::PipeReadAll(outRead, kWaitMs), "\r\nBye\r\n");
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

TEST_F(DoorChildPipes, EndOfInputIsAHangUp) {
  txtest::TempDir dir;
  const std::string drop = dir.File("DOOR32.SYS");
  WriteDoor32(drop, 0, 0, 30, 2);  // a local line: standard I/O
  Start({"-D" + drop, "-W0"});
  const std::string greeting = "Hello Tester on node 2\r\nKeys, Q quits: ";
  EXPECT_EQ(Read(greeting.size()), greeting);
  txtest::PipeClose(inWrite);
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
  EXPECT_NE(txtest::PipeReadAll(outRead, kWaitMs).find("   Caller Dropped Carrier.  Returning To BBS...\r\n"),
            std::string::npos);
}

TEST_F(DoorChildPipes, NoConnectedSocketIsAFatalError) {
  txtest::TempDir dir;
  const std::string drop = dir.File("DOOR32.SYS");
  WriteDoor32(drop, 1, 1, 30, 1);  // a serial port number, not a socket
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {"bad -S number", {"-N1", "-S987654", "-W0"}, "  Invalid comm number: 987654\r\n"},
      {"serial port in DOOR32.SYS", {"-D" + drop, "-W0"}, "  Invalid comm number: 1\r\n"},
      {"missing drop file", {"-D" + dir.File("door32.sys.gone"), "-W0"},
       "  Drop File Does Not Exist Or Is Not Supported:\r\n  " + dir.File("door32.sys.gone") + "\r\n"},
  };
  for (const Case& c : cases) {
    intptr_t r = -1, w = -1;
    ASSERT_TRUE(txtest::PipeOpen(r, w));
    txtest::TChild door;
    ASSERT_TRUE(door.Start(txtest::ProgramBeside("door_child"), c.args, -1, w)) << c.name;
    txtest::PipeClose(w);
    const std::string console = txtest::PipeReadAll(r, kWaitMs);
    txtest::PipeClose(r);
    EXPECT_EQ(door.WaitFor(kWaitMs), 0) << c.name;
    EXPECT_NE(console.find("\r\n" + c.line + "\r\n"), std::string::npos) << c.name << ": " << console;
    EXPECT_EQ(console.find("Hello"), std::string::npos) << c.name;
  }
}

}  // namespace

namespace {

// A caller who stops reading while the door writes: past the bound the
// door takes it as a hang-up and ends, instead of hanging for ever.
TEST_F(DoorChild, CallerWhoStopsReadingEndsTheVisit) {
  txtest::SockSmallBuffers(pair.Caller);
  StartSocket({"-N1", "-S" + Handle(), "-W0", "-B300", "-F16384"});
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
  EXPECT_NE(Console().find("   Caller Dropped Carrier.  Returning To BBS...\r\n"), std::string::npos);
}

TEST_F(DoorChild, StandardIOCallerWhoStopsReadingEndsTheVisit) {
  txtest::SockSmallBuffers(pair.Caller);
  StartStdIO({"-N1", "-S", "-W0", "-B300", "-F16384"});
  EXPECT_EQ(child.WaitFor(kWaitMs), 0);
}

}  // namespace
