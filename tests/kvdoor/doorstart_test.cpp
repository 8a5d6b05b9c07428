/*
 * Runs DoorStartup the way a door is launched, from argument lists, drop files and a fake
 * environment. It then checks the mode chosen, the caller data filled in, and the usage or
 * fatal-error text printed. The process exit is turned into a thrown TExited, so Start can return
 * the exit code instead of ending the test. Switches left to the door are recorded through
 * RecordCLP. Reset puts the environment, exit and pause seams back after each DoorReset.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/tgtplat.h"
#include "support/kitfixture.h"
#include "support/sockpair.h"
#include "support/tempdir.h"

namespace {

using DoorTest = txtest::KitFixture;
using txtest::TExited;

std::string g_clp;
// Records each switch handed to the door's hook as key=value;, so both their order and empty
// values show.
void RecordCLP(char k, const std::string& v) { g_clp += std::string(1, k) + "=" + v + ";"; }

std::string g_env;
// Answers only PORTIX_DRP, and only once a test has set g_env. Every other name reads as unset.
const char* FakeEnv(const char* name) {
  return std::string(name) == "PORTIX_DRP" && !g_env.empty() ? g_env.c_str() : nullptr;
}

class StartupTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    g_clp.clear();
    g_env.clear();
    kv::DoorOnCLP = RecordCLP;
    kv::Door.GetEnv = FakeEnv;
  }
  void TearDown() override {
    // Closes any socket that a start-up opened before the fixture tears down.
    kv::CommClose(false);
    pair.Door = -1;
    DoorTest::TearDown();
  }
  void Reset() {
    kv::DoorReset();
    kv::Door.GetEnv = FakeEnv;
    // Ending the process becomes an exception that carries the code, and a pause of 0 removes the
    // wait before exit.
    kv::Door.Exit = [](int code) { throw TExited{code}; };
    kv::Door.ExitPauseMs = 0;
  }
  // Runs the start-up; returns the exit code when it ended the process, -1 otherwise.
  int Start(std::vector<std::string> args) {
    // The program name goes first, as in argv, so callers pass only the switches.
    args.insert(args.begin(), "/bbs/doors/door");
    try {
      kv::DoorStartup(args);
    } catch (const TExited& e) {
      return e.Code;
    }
    return -1;
  }
  std::string Drop(const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  txtest::TempDir dir;
  txtest::TSockPair pair;
};

TEST_F(StartupTest, LocalModeAsksForAName) {
  // Enter at the name prompt keeps the default SYSOP as both names. Local mode runs on standard
  // I/O with no event checks.
  Keys("\r");
  EXPECT_EQ(Start({}), -1);
  EXPECT_TRUE(kv::DoorStdIO());
  EXPECT_FALSE(kv::DoorSession.Events);
  EXPECT_EQ(kv::DoorDropInfo.Node, 0);
  EXPECT_EQ(kv::DoorDropInfo.AliasOrRealName, "SYSOP");
  EXPECT_EQ(kv::DoorDropInfo.RealNameOrAlias, "SYSOP");
  const std::string out = StdOut();
  EXPECT_NE(out.find("  LOCAL LOGIN - FOR NODE 0"), std::string::npos);
  EXPECT_NE(out.find("Run door /? for command-line usage help"), std::string::npos);
  EXPECT_EQ(out.find('|'), std::string::npos);  // pipe codes became colours
}

TEST_F(StartupTest, LocalModeOnANodeAndProgramSwitches) {
  // Ctrl-Y clears the default name before "Jo Ann" is typed.
  Keys("\x19Jo Ann\r");
  EXPECT_EQ(Start({"-N3", "-L", "-", "plain", "/pBob", "-T20260101"}), -1);
  EXPECT_TRUE(kv::DoorStdIO());
  EXPECT_EQ(kv::DoorDropInfo.Node, 3);
  EXPECT_EQ(kv::DoorDropInfo.RealName, "Jo Ann");
  // -N3 never reaches the hook, and the lone "-" and "plain" are dropped. /pBob arrives with its
  // key upper-cased, and -L arrives with an empty value.
  EXPECT_EQ(g_clp, "L=;P=Bob;T=20260101;");
  EXPECT_NE(StdOut().find("LOCAL LOGIN - FOR NODE 3"), std::string::npos);
}

TEST_F(StartupTest, SocketByNumberInAnySpelling) {
  for (const char* form : {"-N1 -S", "-n1 -s", "/N1 /S"}) {
    Reset();
    kv::Comm = {};
    ASSERT_TRUE(pair.Open());
    const std::string f(form);
    const std::string h = std::to_string(pair.Door);
    // Splits the form into "-N1" and the socket switch followed by the socket's number. The
    // switches are accepted with - or / and in either case.
    EXPECT_EQ(Start({f.substr(0, 3), f.substr(4) + h}), -1) << form;
    EXPECT_FALSE(kv::DoorStdIO()) << form;
    EXPECT_TRUE(kv::DoorSession.Events);
    EXPECT_EQ(kv::DoorDropInfo.ComNum, pair.Door);
    EXPECT_EQ(kv::DoorDropInfo.ComType, 2);
    EXPECT_EQ(kv::DoorDropInfo.Node, 1);
    // In socket mode, the first thing start-up sends the caller is the screen clear.
    EXPECT_EQ(txtest::SockRecv(pair.Caller, 10, 2000), "\x1b[2J\x1b[1;1f");
    kv::CommClose(false);
    pair.Door = -1;
    pair.CloseCaller();
  }
}

TEST_F(StartupTest, UsageWhenNoModeCanBeDecided) {
  // -S without a node, /?, and node 0 with a socket each end with the usage text and exit code 0.
  for (std::vector<std::string> args : {std::vector<std::string>{"-S1000"}, {"/?"}, {"-N0", "-S5"}}) {
    term.Out.clear();
    EXPECT_EQ(Start(args), 0);
    const std::string out = StdOut();
    EXPECT_NE(out.find("\r\n USAGE: door <PARAMETERS>\r\n"), std::string::npos) << args[0];
    EXPECT_NE(out.find(" Example: door -N1 -S1000\r\n"), std::string::npos);
    EXPECT_NE(out.find("  -X         DISABLE COMM ROUTINES (STDIO MODE)\r\n"), std::string::npos);
  }
}

TEST_F(StartupTest, NodeWithEmptySocketIsStandardIOOnLinux) {
  // An empty -S means standard I/O with ComNum -1, but only on Linux. Other platforms print the
  // usage instead.
  const int code = Start({"-N1", "-S"});
  if (kv::IsLinux()) {
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(kv::DoorStdIO());
    EXPECT_EQ(kv::DoorDropInfo.ComNum, -1);
    EXPECT_EQ(kv::DoorDropInfo.ComType, 2);
    EXPECT_EQ(kv::DoorDropInfo.Node, 1);
  } else {
    EXPECT_EQ(code, 0);
    EXPECT_NE(StdOut().find(" USAGE: "), std::string::npos);
  }
}

TEST_F(StartupTest, DropFiles) {
  const std::string door32 = "2\r\n12345\r\n38400\r\nBBS\r\n1\r\nReal Name\r\nHandle\r\n10\r\n30\r\n1\r\n7\r\n";
  struct Case {
    const char* name;
    std::string file, text;
    std::vector<std::string> extra;
    bool fromEnv;
    bool stdio;
    int node;
  };
  // -X keeps the door on standard I/O even though the file names socket handle 12345, and -S1000
  // without -N still leaves the choice to the drop file. The node comes from the file: 7 for
  // door32, 2 for the local kind and 0 for INFO.1.
  const Case cases[] = {
      {"socket named, -X", "DOOR32.SYS", door32, {"-X"}, false, true, 7},
      {"lower-case name, -X", "door32.sys", door32, {"-X"}, false, true, 7},
      {"-S without -N reads the file", "DOOR32.SYS", door32, {"-X", "-S1000"}, false, true, 7},
      {"from PORTIX_DRP", "DOOR32.SYS", door32, {"-X"}, true, true, 7},
      {"local connection kind", "DOOR32.SYS", "0\r\n0\r\n\r\n\r\n\r\nA\r\nB\r\n\r\n5\r\n1\r\n2\r\n", {}, false, true,
       2},
      {"INFO.* of the WC5 kind", "INFO.1",
       "1\r\n3\r\n\r\n\r\n30\r\nAlias\r\nFirst\r\nLast\r\n99\r\n38400\r\n\r\nWC5\r\n\r\n\r\n", {}, false, true, 0},
  };
  for (const Case& c : cases) {
    Reset();
    const std::string path = Drop(c.file, c.text);
    std::vector<std::string> args = c.extra;
    g_env.clear();
    // With fromEnv set, the path reaches the kit only through PORTIX_DRP, with no -D switch.
    if (c.fromEnv)
      g_env = path;
    else
      args.push_back("-D" + path);
    EXPECT_EQ(Start(args), -1) << c.name;
    EXPECT_EQ(kv::DoorStdIO(), c.stdio) << c.name;
    EXPECT_EQ(kv::DoorDropInfo.Node, c.node) << c.name;
    // Removed so that no case's file is left in the directory for the cases after it, which reuse
    // the same names.
    std::filesystem::remove(path);
  }
  // These come from the last case, INFO.1: the alias line, and the first and last name lines
  // joined with a space.
  EXPECT_EQ(kv::DoorDropInfo.AliasOrRealName, "Alias");
  EXPECT_EQ(kv::DoorDropInfo.RealNameOrAlias, "First Last");
}

TEST_F(StartupTest, FatalErrors) {
  const std::string serial = Drop("DOOR32.SYS", "1\r\n1\r\n38400\r\nBBS\r\n1\r\nN\r\nH\r\n10\r\n30\r\n1\r\n1\r\n");
  std::filesystem::create_directory(dir.Path() / "b");
  // Put in a subfolder because a DOOR32.SYS already exists at the top level.
  const std::string noHandle = Drop("b/DOOR32.SYS", "2\r\n-5\r\n38400\r\nBBS\r\n1\r\nN\r\nH\r\n10\r\n30\r\n1\r\n1\r\n");
  const std::string refused = Drop("PORTIX.DRP", "2.0\r\n");
  const std::string unknown = Drop("CALLER.TXT", "hello\r\n");
  const std::string missing = dir.File("door.sys");
  struct Case {
    std::vector<std::string> args;
    std::string lines;
  };
  const std::string drop = "  Drop File Does Not Exist Or Is Not Supported:\r\n  ";
  // A missing, refused or unknown file gets the drop-file message with its path. A serial type or
  // a bad handle, whether from the file or from -S, is reported with its number.
  const Case cases[] = {
      {{"-D" + missing}, drop + missing},
      {{"-D" + refused}, drop + refused},
      {{"-D" + unknown}, drop + unknown},
      {{"-D" + serial}, "  Invalid comm number: 1"},       // a serial port is no socket
      {{"-D" + noHandle}, "  Invalid comm number: -5"},
      {{"-N1", "-S987654"}, "  Invalid comm number: 987654"},
  };
  for (const Case& c : cases) {
    term.Out.clear();
    Reset();
    EXPECT_EQ(Start(c.args), 0) << c.args[0];
    const std::string out = StdOut();
    // The message must sit on its own line, followed by a blank line.
    EXPECT_NE(out.find("\r\n" + c.lines + "\r\n\r\n"), std::string::npos) << c.args[0] << ": " << out;
    // A start-up that ends with an error never switches the event checks on.
    EXPECT_FALSE(kv::DoorSession.Events);
  }
}

}  // namespace
