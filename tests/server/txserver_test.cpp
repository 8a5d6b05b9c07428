// The real txserver, started in a directory of its own: what it writes on
// its first run, what it keeps across a restart, its banner and list mode,
// the starts it refuses, and connections it must survive.
#include <gtest/gtest.h>

#include <string>

#include "core/datekeys.h"
#include "core/protofields.h"
#include "core/textparse.h"
#include "platform/fileio.h"
#include "platform/tcp.h"
#include "support/serverproc.h"

namespace {

using txtest::ReadFileBytes;
using txtest::TServerProc;

// The one line the server sends back to any greeting it does not accept; the tests add the line
// end themselves.
const char* const kProto = "ERR\tproto\tThis is a Tumbrix league server.";

// The value of one "Key=" line of a settings file.
std::string IniValue(const std::string& text, const std::string& key) {
  // The match needs a newline before the key, so a key on the very first line of the text is not
  // found and gives an empty string.
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // This skips the newline and the '=': for "\nPort=3255" found at 0, from is 0 + 4 + 2 = 6.
  const size_t from = at + key.size() + 2;
  // With no later newline, find gives npos and substr takes the rest of the text; the trim drops a
  // CR left by a CR LF line end.
  const std::string v = text.substr(from, text.find('\n', from) - from);
  return std::string(tx::TrimText(v));
}

int CountLines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

// The exact opening of the console output, with the league ID and board seed taken from the
// settings file the server wrote.
std::string Banner(const std::string& ini, uint16_t port, const std::string& started) {
  return "\n  Tumbrix league server " + tx::VersionLine() +
         "\n  --------------------------------------------------------------\n"
         "  League     Tumbrix League   (id " + IniValue(ini, "LeagueID") + ", started " + started +
         ")\n"
         "  Boards     seed " + IniValue(ini, "BoardSeed") + ", 50 pieces a day, special boards 1\n"
         "  Rules      make-ups 30 days back, play ahead from day 22\n"
         "  On file    0 BBS(es), 0 score(s)\n"
         "  Listening  127.0.0.1 port " + std::to_string(port) + "      (Ctrl-C stops it)\n\n";
}

TEST(TxServer, FirstRunWritesAFreshLeagueAndARestartKeepsIt) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  // -T sets the server's today, which becomes Created on the first run and, formatted as Jan 05,
  // 2026, the banner's start date.
  ASSERT_TRUE(srv.Start({"-T20260105"})) << srv.Output();
  const std::string ini = ReadFileBytes(srv.File("txserver.ini"));
  EXPECT_EQ(CountLines(ini), 40);
  EXPECT_EQ(IniValue(ini, "Port"), std::to_string(srv.Port()));
  EXPECT_EQ(IniValue(ini, "Bind"), "127.0.0.1");
  EXPECT_EQ(IniValue(ini, "Created"), "20260105");
  const int64_t id = tx::FieldInt(IniValue(ini, "LeagueID"), 1, 0);
  const int64_t seed = tx::FieldInt(IniValue(ini, "BoardSeed"), 1, 0);
  EXPECT_GT(id, 0);
  // The ID stays below 2^31, the range RandomWord32 gives.
  EXPECT_LT(id, int64_t{1} << 31);
  EXPECT_GT(seed, 0);
  EXPECT_NE(id, seed);

  const std::string out = srv.Output();
  const std::string banner = Banner(ini, srv.Port(), "Jan 05, 2026");
  EXPECT_EQ(out.substr(0, banner.size()), banner);
  const std::string started =
      "  server started: Tumbrix League, port " + std::to_string(srv.Port()) + ", 0 BBS(es), 0 score(s)";
  // The search starts at the end of the banner, so the start line must come after it; the same
  // line also goes to txserver.log.
  EXPECT_NE(out.find(started + "\n", banner.size()), std::string::npos) << out;
  EXPECT_NE(ReadFileBytes(srv.File("txserver.log")).find(started), std::string::npos);
  srv.Stop();

  // Started again on another day, it is the same league.
  ASSERT_TRUE(srv.Start({"-T20260301"})) << srv.Output();
  // Restarted under a later -T date, the file is byte for byte the same and the banner keeps the
  // first start date, so nothing is picked again.
  EXPECT_EQ(ReadFileBytes(srv.File("txserver.ini")), ini);
  EXPECT_EQ(srv.Output().substr(0, banner.size()), banner);
}

TEST(TxServer, ListModePrintsTheTableAndEnds) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  // List mode prints the league table and returns 0. -LIST here and -list later both work, so the
  // case of the flag does not matter.
  EXPECT_EQ(srv.Run({"-LIST", "-T20260105"}), 0);
  EXPECT_EQ(srv.Output(),
            "\n  Tumbrix League  -  0 BBS(es), 0 score(s)\n\n"
            "    #  Scores  First seen  Last seen   Last address     BBS name\n"
            "  ---  ------  ----------  ----------  ---------------  ------------------------------\n"
            "\n");
  EXPECT_EQ(IniValue(ReadFileBytes(srv.File("txserver.ini")), "Created"), "20260105") << "settings are made";
  EXPECT_FALSE(tx::PathExists(srv.File("txserver.log"))) << "list mode logs nothing";
  EXPECT_FALSE(tx::PathExists(srv.File("league.dat"))) << "nor makes a league file";

  // Only as the first argument.
  ASSERT_TRUE(srv.Start({"-T20260105", "-list"})) << srv.Output();
  EXPECT_TRUE(srv.Running());
}

TEST(TxServer, APortInUseEndsTheStartAfterTheBanner) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  tx::TTcpListener holder;
  std::string err;
  ASSERT_TRUE(holder.Listen("127.0.0.1", srv.Port(), err)) << err;
  EXPECT_EQ(srv.Run({}), 1);
  const std::string out = srv.Output();
  const std::string head = "  Listening  127.0.0.1 port " + std::to_string(srv.Port()) +
                           "      (Ctrl-C stops it)\n\n\n  Cannot listen on port " + std::to_string(srv.Port()) +
                           ": ";
  const std::string tail = "\n  Is another copy running, or is the port in use?  (Port= in txserver.ini)\n\n";
  const size_t at = out.find(head);
  ASSERT_NE(at, std::string::npos) << out;
  // The platform's own error text must stand between the port and the closing advice, so the
  // output is longer than both fixed parts together.
  ASSERT_GT(out.size(), at + head.size() + tail.size()) << "the platform's words follow the port";
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
}

TEST(TxServer, ASettingsFileThatCannotBeReadStopsTheStart) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  ASSERT_TRUE(tx::DeletePath(srv.File("txserver.ini")));
  ASSERT_TRUE(tx::MakeDir(srv.File("txserver.ini")));
  EXPECT_EQ(srv.Run({}), 1);
  const std::string out = srv.Output();
  // The first 15 characters are a newline, two spaces and "Cannot read ", and the output ends with
  // the file name and a blank line.
  EXPECT_EQ(out.substr(0, 15), "\n  Cannot read ") << out;
  EXPECT_EQ(out.substr(out.size() - 14), "txserver.ini\n\n") << out;
  EXPECT_EQ(out.find("Tumbrix league server"), std::string::npos) << "before the banner";
}

// The lines a client gets back until the server closes the connection (or
// resets it, when the client was still sending).
std::string Answer(tx::TLineConn& c) {
  std::string all, line;
  while (c.ReadLine(line)) all += line + "\n";
  // A plain close or silence ends the answer. Any other error, such as a reset, is appended in
  // angle brackets so it shows up in the comparison.
  return c.LastError == "connection closed" || c.LastError == "no answer" ? all : all + "<" + c.LastError + ">";
}

TEST(TxServer, BadGreetingsAreTurnedAwayAndTheNextCallerIsServed) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  ASSERT_TRUE(srv.Start()) << srv.Output();
  // A line of 400 bytes plus CR LF is still answered with kProto, but 401 bytes, or a stream with
  // no line end at all, is dropped without a word. Lower-case tags and spaces in place of TABs are
  // refused like garbage.
  const struct {
    const char* name;
    std::string bytes;
    std::string answer;
  } cases[] = {
      {"garbage", std::string("\x01\xff\x00zz\r\n", 7), std::string(kProto) + "\n"},
      {"tags in lower case", "tmbx1\thello\tMy BBS\t-\t1\r\n", std::string(kProto) + "\n"},
      {"spaces for TABs", "TMBX1 HELLO My BBS - 1\r\n", std::string(kProto) + "\n"},
      {"a line of 400", std::string(400, 'g') + "\r\n", std::string(kProto) + "\n"},
      {"a line of 401", std::string(401, 'g') + "\r\n", ""},
      {"no line end at all", std::string(100000, 'g'), ""},
      {"gone before a word", "", ""},
  };
  for (const auto& c : cases) {
    auto conn = srv.Connect("", 8000, 20000);
    ASSERT_NE(conn, nullptr) << c.name;
    if (c.bytes.empty()) {
      conn.reset();  // hangs up at once
      continue;
    }
    conn->WriteText(c.bytes);  // may fail once the server has hung up
    EXPECT_EQ(Answer(*conn), c.answer) << c.name;
  }
  // After every bad caller the server is still up and answers the next one.
  auto next = srv.Connect();
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->WriteLine("?"));
  EXPECT_EQ(Answer(*next), std::string(kProto) + "\n");
  EXPECT_TRUE(srv.Running());
}

TEST(TxServer, ASilentCallerIsDroppedAndTheNextOneServed) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  ASSERT_TRUE(srv.Start()) << srv.Output();
  auto silent = srv.Connect("127.0.0.2", 20000, 30000);
  ASSERT_NE(silent, nullptr);
  // The next caller waits in line while the silent one holds the server.
  auto next = srv.Connect("127.0.0.3", 20000, 30000);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->WriteLine("?"));
  std::string line;
  // This read returns only once the server has closed the silent connection; the queued caller's
  // answer is checked after that.
  EXPECT_FALSE(silent->ReadLine(line));
  EXPECT_EQ(silent->LastError, "connection closed") << "the server gave up on it";
  EXPECT_EQ(Answer(*next), std::string(kProto) + "\n");
}

TEST(TxServer, AJoiningBbsGetsAFreshKeyThatIsNeverLoggedOrListed) {
  TServerProc srv;
  ASSERT_TRUE(srv.Ready());
  ASSERT_TRUE(srv.Start()) << srv.Output();
  std::string keys;
  for (const char* name : {"Alpha BBS", "Beta BBS"}) {
    auto c = srv.Connect();
    ASSERT_NE(c, nullptr);
    // The greeting's TAB-separated fields are TMBX1, HELLO, the BBS name, a '-' and the game
    // version.
    ASSERT_TRUE(c->WriteLine(std::string("TMBX1\tHELLO\t") + name + "\t-\t" + tx::GAME_VER));
    std::string ok;
    ASSERT_TRUE(c->ReadLine(ok)) << c->LastError;
    ASSERT_EQ(tx::Field(ok, 1), "OK") << ok;
    const std::string key = tx::Field(ok, 3);
    ASSERT_EQ(key.size(), 16u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_EQ(keys.find(key), std::string::npos) << "every BBS gets its own";
    // Each key is kept followed by a space, so the two keys sit at offsets 0 and 17 of keys.
    keys += key + " ";
    c->WriteLine("BYE");
  }
  // Waits until the console reports the second join before the server is stopped.
  ASSERT_TRUE(srv.WaitOutput("NEW BBS #2"));
  srv.Stop();
  const std::string console = srv.Output();
  // A list run afterwards shows Beta BBS kept on file; neither key may appear in the log, the
  // console output or the list.
  EXPECT_EQ(srv.Run({"-list"}), 0);
  const std::string listed = srv.Output();
  EXPECT_NE(listed.find("Beta BBS"), std::string::npos) << listed;
  const std::string log = ReadFileBytes(srv.File("txserver.log"));
  for (const std::string& key : {keys.substr(0, 16), keys.substr(17, 16)}) {
    EXPECT_EQ(log.find(key), std::string::npos) << log;
    EXPECT_EQ(console.find(key), std::string::npos) << console;
    EXPECT_EQ(listed.find(key), std::string::npos) << listed;
  }
}

}  // namespace
