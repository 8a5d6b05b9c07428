// Whole conversations with the real txserver over TCP on the loopback: a
// door joins, posts, pages through the other BBSes' scores; the server's
// files checked as they are written; bans edited while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/bytes.h"
#include "core/protofields.h"
#include "support/serverproc.h"
#include "support/sockpair.h"

namespace {

using tx::Field;
using tx::FieldInt;

// Passed as the server's start argument to set the day it takes as today; that day comes back as
// the last field of the HELLO reply.
constexpr const char* TODAY = "-T20260615";
// The server's settings as ini text. Each value reappears in the HELLO reply. All but the name,
// MakeupDays and PlayAheadDay are also checked in the league.dat header.
const std::string INI =
    "LeagueName=Test League\nLeagueID=4000000001\nBoardSeed=123456789\nPiecesPerDay=50\nSpecialBoards=1\n"
    "MakeupDays=7\nPlayAheadDay=20\nCreated=20260601\n";

using Conn = std::unique_ptr<tx::TLineConn>;

// Sends the greeting with NAME and KEY, where "-" stands for a door with no key yet, and returns
// the single reply line. If the write or read failed it returns an empty string, whose Field never
// reads OK.
std::string Hello(tx::TLineConn& c, const std::string& name, const std::string& key = "-") {
  std::string reply;
  if (!c.WriteLine("TMBX1\tHELLO\t" + name + "\t" + key + "\t2026.10.9.4") || !c.ReadLine(reply)) return "";
  return reply;
}

// Builds a PUT for one score, with DAY in both day fields. REST fills the status field, and the
// player NAME comes last.
std::string Put(int32_t day, const std::string& name, int64_t score, const std::string& rest = "1") {
  // status, score, lines, pieces, tetrises, combo, level, flags, seconds
  return "PUT\t" + std::to_string(day) + "\t" + std::to_string(day) + "\t" + rest + "\t" + std::to_string(score) +
         "\t12\t50\t1\t2\t3\t0\t95\t" + name;
}

// The reply to one GET, its END line last; empty when it did not come whole.
std::vector<std::string> Get(tx::TLineConn& c, int64_t cursor) {
  std::vector<std::string> lines;
  if (!c.WriteLine("GET\t" + std::to_string(cursor))) return {};
  std::string line;
  while (c.ReadLine(line)) {
    lines.push_back(line);
    // Fields are numbered from 1, so a line whose first field is END closes the reply. A
    // connection that ends earlier makes the caller get an empty vector.
    if (Field(line, 1) == "END") return lines;
  }
  return {};
}

// Keeps the lines of one kind: B lines name BBSes, and R lines carry scores.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (Field(l, 1) == kind) out.push_back(l);
  return out;
}

// A joined door: the number the server gave it and its key. Bbs stays 0 and Key stays empty if the
// join failed.
struct TDoor {
  int32_t Bbs = 0;
  std::string Key;
};

class Conversation : public ::testing::Test {
 protected:
  // EXTRA is appended to INI for a fixture that needs more settings.
  explicit Conversation(const std::string& extra = "") : srv_(INI + extra) {}
  // Start launches the server with TODAY, and its output is shown if the start fails.
  void SetUp() override {
    ASSERT_TRUE(srv_.Ready());
    ASSERT_TRUE(srv_.Start({TODAY})) << srv_.Output();
  }
  Conn Open(const std::string& from = "") {
    Conn c = srv_.Connect(from);
    EXPECT_NE(c, nullptr);
    return c;
  }
  // A door that joins under ANameand says good-bye.
  TDoor Join(const std::string& name, const std::string& from = "") {
    Conn c = Open(from);
    // Open has already reported the null connection. An empty door returned here makes any later
    // greeting with it fail.
    if (!c) return {};
    const std::string ok = Hello(*c, name);
    EXPECT_EQ(Field(ok, 1), "OK") << ok;
    c->WriteLine("BYE");
    // Field 2 of the OK reply is the BBS number, and field 3 is the key.
    return {static_cast<int32_t>(FieldInt(ok, 2, 0)), Field(ok, 3)};
  }
  // Greets as D and sends each line, collecting one reply per line.
  std::vector<std::string> Send(const TDoor& d, const std::string& name, const std::vector<std::string>& lines) {
    Conn c = Open();
    std::vector<std::string> replies;
    if (!c || Field(Hello(*c, name, d.Key), 1) != "OK") return replies;
    std::string batch;
    // All lines go out in one write with CRLF endings, and one reply is then read per line. This
    // checks that the server answers a pipelined batch in order.
    for (const std::string& l : lines) batch += l + "\r\n";
    c->WriteText(batch);
    std::string r;
    // Stops at the first failed read, so a short vector means the connection ended early.
    for (size_t i = 0; i < lines.size() && c->ReadLine(r); ++i) replies.push_back(r);
    c->WriteLine("BYE");
    return replies;
  }
  std::string Bytes(const std::string& file) { return txtest::ReadFileBytes(srv_.File(file)); }

  txtest::TServerProc srv_;
};

TEST_F(Conversation, AJoinThenAScoreAsTheFilesHoldThem) {
  Conn c = Open();
  // The name has padding and a control byte. The log line further down shows it trimmed, with the
  // control byte turned into a space.
  const std::string ok = Hello(*c, "  First\001BBS  ");
  const std::string key = Field(ok, 3);
  // The reply carries the BBS number and the key, then the INI settings and the current day.
  EXPECT_EQ(ok, "OK\t1\t" + key + "\t4000000001\tTest League\t123456789\t50\t1\t7\t20\t20260601\t20260615");
  EXPECT_EQ(key.size(), 16u);
  // The key is 16 lower-case hex digits.
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  ASSERT_TRUE(c->WriteLine(Put(20260614, "Alice", 1234)));
  std::string r;
  ASSERT_TRUE(c->ReadLine(r));
  EXPECT_EQ(r, "OK");
  ASSERT_TRUE(c->WriteLine("BYE"));
  // After BYE the server closes the connection without a reply.
  EXPECT_FALSE(c->ReadLine(r)) << "nothing after BYE";
  ASSERT_TRUE(srv_.WaitOutput("+1 score(s)")) << srv_.Output();
  EXPECT_NE(srv_.Output().find("  NEW BBS #1: \"First BBS\" from 127.0.0.1"), std::string::npos);
  // The key appears neither on the console nor in txserver.log.
  EXPECT_EQ(srv_.Output().find(key), std::string::npos) << "a key is never shown";
  EXPECT_EQ(Bytes("txserver.log").find(key), std::string::npos) << "nor logged";

  const std::string dat = Bytes("league.dat");
  // A 64-byte header followed by one 72-byte record: 4 bytes of serial, 2 of BBS number, 2 of zero
  // and 64 bytes of play data.
  ASSERT_EQ(dat.size(), 64u + 72);
  const auto* p = reinterpret_cast<const uint8_t*>(dat.data());
  EXPECT_EQ(dat.substr(0, 8), std::string("TXLG\x01\x00\x40\x00", 8));
  EXPECT_EQ(tx::GetU32(p + 8), 4000000001u);
  EXPECT_EQ(tx::GetU32(p + 12), 123456789u);
  EXPECT_EQ(tx::GetU16(p + 16), 50);
  EXPECT_EQ(p[18], 1);
  EXPECT_EQ(tx::GetI32(p + 20), 20260601);
  // Byte 19 and bytes 24 to 63 of the header are zero.
  EXPECT_EQ(dat.substr(19, 1) + dat.substr(24, 40), std::string(41, '\0'));
  const uint8_t* s = p + 64;
  EXPECT_EQ(tx::GetU32(s), 1u) << "serial";
  EXPECT_EQ(tx::GetU16(s + 4), 1) << "BBS";
  EXPECT_EQ(tx::GetU16(s + 6), 0);
  const std::string play(reinterpret_cast<const char*>(s + 8), 64);
  uint8_t day[4];
  tx::PutI32(day, 20260614);
  const std::string d4(reinterpret_cast<const char*>(day), 4);
  // The 64 bytes of play data are compared whole, including the zero padding at the end.
  const std::string want = std::string("\xA5\x01", 2) + d4 + d4 + std::string("\xD2\x04\x00\x00", 4) +
                           std::string("\x0C\x00\x32\x00", 4) + std::string("\x01\x02\x03\x00", 4) +
                           std::string("\x5F\x00", 2) + std::string("\x05", 1) + "Alice" + std::string(25, '\0') +
                           std::string(9, '\0');
  EXPECT_EQ(play, want);

  // The same score again writes nothing and uses no serial.
  const TDoor me{1, key};
  // Sending an identical score again is answered OK, but league.dat stays byte for byte as it was.
  EXPECT_EQ(Send(me, "First BBS", {Put(20260614, "Alice", 1234)}), std::vector<std::string>{"OK"});
  EXPECT_EQ(Bytes("league.dat"), dat);
  const TDoor other = Join("Other");
  Conn g = Open();
  ASSERT_EQ(Field(Hello(*g, "Other", other.Key), 1), "OK");
  const auto page = Get(*g, 0);
  // END's second field is the cursor for the next GET, and its third is 1 while more scores
  // remain. Here the cursor is 1 after the single score, and 0 means nothing further.
  EXPECT_EQ(page.back(), "END\t1\t0");
  const std::string regfile = Bytes("league.bbs");
  // league.bbs holds one tab-separated line per BBS: number, key, two days, address and name.
  EXPECT_NE(regfile.find("1\t" + key + "\t20260615\t20260615\t127.0.0.1\tFirst BBS"), std::string::npos) << regfile;
}

TEST_F(Conversation, PutsRefusedAndClamped) {
  const TDoor a = Join("Poster"), b = Join("Reader");
  // The test's ceiling comes from INI's PiecesPerDay: 50 * 4000 + 10000 = 210000. The Max case
  // hits it exactly, and OverMax passes it by one.
  const std::string max = std::to_string(50 * 4000 + 10000);
  // The refused dates fall outside the league's window on either side, include a play day later
  // than the score day, a day that does not exist, and a value too large for 32 bits.
  const struct {
    std::string line;
    std::string reply;
    std::string stored;  // the R line's fields 4 to 15 as the other door gets them
  } cases[] = {
      {Put(20260616, "Tomorrow", 10), "OK", "20260616\t20260616\t1\t10\t12\t50\t1\t2\t3\t0\t95\tTomorrow"},
      {Put(20260617, "Later", 10), "ERR\tdate\tThat date is not part of this league.", ""},
      {Put(20260531, "Before", 10), "ERR\tdate\tThat date is not part of this league.", ""},
      {"PUT\t20260614\t20260617\t1\t5\t0\t0\t0\t0\t0\t0\t0\tPlayedLater", "ERR\tdate\tThat date is not part of this league.", ""},
      {"PUT\t20260230\t20260614\t1\t5\t0\t0\t0\t0\t0\t0\t0\tNoSuchDay", "ERR\tdate\tThat date is not part of this league.", ""},
      {"PUT\t4315227401\t20260614\t1\t5\t0\t0\t0\t0\t0\t0\t0\tWrapped", "ERR\tdate\tThat date is not part of this league.", ""},
      {Put(20260614, " \t ", 10), "ERR\tplayer\tNo player name.", ""},
      {Put(20260614, "Playing", 10, "0"), "ERR\tstatus\tBad status.", ""},
      {Put(20260614, "Four", 10, "4"), "ERR\tstatus\tBad status.", ""},
      {Put(20260614, "Max", 210000), "OK", "20260614\t20260614\t1\t210000\t12\t50\t1\t2\t3\t0\t95\tMax"},
      {Put(20260614, "OverMax", 210001), "ERR\tscore\tThat score is not possible on this league's boards.", ""},
      {Put(20260614, "Negative", -1), "ERR\tscore\tThat score is not possible on this league's boards.", ""},
      {"PUT\t20260614\t20260613\t3\t7\t5000\t9999\t256\t-1\t300\tx\t", "OK", ""},  // a name-less PUT is refused below
      {"PUT\t20260614\t20260613\t3\t7\t5000\t9999\t256\t-1\t300\tx\t70000\tClamped", "OK",
       "20260614\t20260613\t3\t7\t0\t50\t0\t0\t0\t0\t0\tClamped"},
      {"PUT\t20260614\t20260613\t2\t7\t5\t-1\t1\t1\t1\t1", "ERR\tplayer\tNo player name.", ""},
      {"PUT\t20260614\t20260613\t2\t7\t5\t-1\t1\t1\t1\t1\t\tNoSeconds", "OK",
       "20260614\t20260613\t2\t7\t5\t50\t1\t1\t1\t1\t0\tNoSeconds"},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  // Case 13 has its name in field 12: a missing name.
  const std::vector<std::string> replies = Send(a, "Poster", lines);
  ASSERT_EQ(replies.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Index 12 is the thirteenth case. Only its reply is checked, against the player error, and
    // its empty stored text keeps it out of the expected R lines.
    if (i == 12) {
      EXPECT_EQ(replies[i], "ERR\tplayer\tNo player name.");
      continue;
    }
    EXPECT_EQ(replies[i], cases[i].reply) << cases[i].line;
  }
  ASSERT_TRUE(srv_.WaitOutput("REFUSED")) << srv_.Output();
  // Four PUTs were accepted and twelve refused, and the per-connection summary counts both.
  EXPECT_NE(srv_.Output().find("127.0.0.1  Poster (#1)  v2026.10.9.4  +4 score(s)  12 REFUSED"), std::string::npos)
      << srv_.Output();
  Conn g = Open();
  ASSERT_EQ(Field(Hello(*g, "Reader", b.Key), 1), "OK");
  const auto rs = Only(Get(*g, 0), "R");
  std::vector<std::string> got;
  // Drops the first three fields (kind, cursor and BBS number), so what is left lines up with the
  // stored text.
  for (const std::string& r : rs) got.push_back(r.substr(r.find('\t', r.find('\t', 2) + 1) + 1));
  std::vector<std::string> want;
  for (const auto& c : cases)
    if (!c.stored.empty()) want.push_back(c.stored);
  EXPECT_EQ(got, want);
}

TEST_F(Conversation, PagesOf250AResetAndNeverTheDoorsOwnScores) {
  const TDoor a = Join("Many"), b = Join("Few");
  std::vector<std::string> puts;
  // 251 scores spread over 14 days by i % 14, each with score i and name Pi: one more than a page
  // holds.
  for (int i = 0; i < 251; ++i) puts.push_back(Put(20260601 + i % 14, "P" + std::to_string(i), i));
  ASSERT_EQ(Send(a, "Many", puts), std::vector<std::string>(251, "OK"));
  ASSERT_EQ(Send(b, "Few", {Put(20260614, "Mine", 5)}), std::vector<std::string>{"OK"});

  Conn c = Open();
  ASSERT_EQ(Field(Hello(*c, "Few", b.Key), 1), "OK");
  auto page = Get(*c, 0);
  ASSERT_FALSE(page.empty());
  // The B lines list every BBS, while the R lines leave out the asking door's own score.
  EXPECT_EQ(Only(page, "B"), (std::vector<std::string>{"B\t1\t0\tMany", "B\t2\t0\tFew"}));
  EXPECT_EQ(Only(page, "R").size(), 250u);
  EXPECT_EQ(Only(page, "R").front(), "R\t0\t1\t20260601\t20260601\t1\t0\t12\t50\t1\t2\t3\t0\t95\tP0");
  // Exactly 250 R lines fill the page, with cursors running from 0. END gives cursor 250 and flag
  // 1 for more.
  EXPECT_EQ(page.back(), "END\t250\t1");
  page = Get(*c, 250);
  EXPECT_EQ(Only(page, "R"), std::vector<std::string>{"R\t250\t1\t20260613\t20260613\t1\t250\t12\t50\t1\t2\t3\t0\t95\tP250"});
  // The R line at cursor 250 is P250. The door's own score at 251 is skipped, yet END still moves
  // to 252, so that score is not asked for again.
  EXPECT_EQ(page.back(), "END\t252\t0") << "past its own score, to the server's last serial";
  page = Get(*c, 252);
  EXPECT_EQ(Only(page, "R").size(), 0u);
  EXPECT_EQ(page.back(), "END\t252\t0");
  // A cursor past the last serial, a negative one or a huge one makes the server send RESET first
  // and then the first page again.
  for (int64_t ahead : {int64_t{253}, int64_t{-1}, int64_t{1} << 40}) {
    page = Get(*c, ahead);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.front(), "RESET") << ahead;
    EXPECT_EQ(page.back(), "END\t250\t1") << "from the start again";
  }
  c->WriteLine("BYE");
  // Closes this door's connection before the other door connects.
  c.reset();
  // The other door gets only the score of this one.
  Conn d = Open();
  ASSERT_EQ(Field(Hello(*d, "Many", a.Key), 1), "OK");
  page = Get(*d, 0);
  EXPECT_EQ(Only(page, "R"), std::vector<std::string>{"R\t251\t2\t20260614\t20260614\t1\t5\t12\t50\t1\t2\t3\t0\t95\tMine"});
  // A changed score comes once more, in its own slot, with a new serial.
  d->WriteLine("BYE");
  // Only the name's case differs, yet the server treats it as a changed score. It is still listed
  // at cursor 251, while END moves on to 253.
  ASSERT_EQ(Send(b, "Few", {Put(20260614, "MINE", 5)}), std::vector<std::string>{"OK"});
  d = Open();
  ASSERT_EQ(Field(Hello(*d, "Many", a.Key), 1), "OK");
  page = Get(*d, 252);
  EXPECT_EQ(Only(page, "R"), std::vector<std::string>{"R\t251\t2\t20260614\t20260614\t1\t5\t12\t50\t1\t2\t3\t0\t95\tMINE"});
  EXPECT_EQ(page.back(), "END\t253\t0");
}

TEST_F(Conversation, GreetingsRenamesAndClashes) {
  const TDoor a = Join("Alpha"), b = Join("Beta");
  // Names clash without regard to case. A wrong key makes a greeting count as a new door's. A
  // renamed door's old name can then be taken by a new door, which gets number 3.
  const struct {
    std::string greeting;
    std::string reply;  // its first two fields
  } cases[] = {
      {"TMBX1\tHELLO\tX\t-\tv", "ERR\tname"},
      {"TMBX1\tHELLO\t\x01\x02\tx\tv", "ERR\tname"},
      {"tmbx1\tHELLO\tGamma\t-\tv", "ERR\tproto"},
      {"TMBX1\thello\tGamma\t-\tv", "ERR\tproto"},
      {"TMBX1 HELLO\tGamma\t-\tv", "ERR\tproto"},
      {"TMBX1\tHELLO\tbeta\t-\tv", "ERR\ttaken"},             // a new door with a name in use
      {"TMBX1\tHELLO\tBETA\t" + a.Key + "\tv", "ERR\ttaken"},  // a rename onto another's name
      {"TMBX1\tHELLO\tALPHA\t" + a.Key + "\tv", "OK\t1"},      // a change of case is a rename
      {"TMBX1\tHELLO\tAlpha Two\t" + a.Key + "\tv", "OK\t1"},
      {"TMBX1\tHELLO\tBeta\t" + b.Key.substr(0, 15) + "X\tv", "ERR\ttaken"},
      {"TMBX1\tHELLO\tAlpha\t-\tv", "OK\t3"},  // its old name is free again
  };
  for (const auto& c : cases) {
    Conn conn = Open();
    std::string reply;
    ASSERT_TRUE(conn->WriteLine(c.greeting));
    ASSERT_TRUE(conn->ReadLine(reply)) << c.greeting;
    EXPECT_EQ(Field(reply, 1) + "\t" + Field(reply, 2), c.reply) << c.greeting;
    // Any refused greeting closes the connection, so no second line can be read.
    if (Field(reply, 1) == "ERR") {
      EXPECT_FALSE(conn->ReadLine(reply)) << "a refused greeting ends the conversation";
    }
  }
  // Waiting for the later rename's log line before searching for the earlier one.
  ASSERT_TRUE(srv_.WaitOutput("BBS #1 renamed: \"ALPHA\" -> \"Alpha Two\"")) << srv_.Output();
  EXPECT_NE(srv_.Output().find("BBS #1 renamed: \"Alpha\" -> \"ALPHA\""), std::string::npos);
  EXPECT_NE(srv_.Output().find("127.0.0.1  refused \"beta\": taken"), std::string::npos);
  Conn g = Open();
  ASSERT_EQ(Field(Hello(*g, "Beta", b.Key), 1), "OK");
  // B lines come in number order, with the renamed door under its newest name.
  EXPECT_EQ(Only(Get(*g, 0), "B"),
            (std::vector<std::string>{"B\t1\t0\tAlpha Two", "B\t2\t0\tBeta", "B\t3\t0\tAlpha"}));
  // The registry on file says the same, one line a number.
  const std::string reg = Bytes("league.bbs");
  EXPECT_NE(reg.find("\t127.0.0.1\tAlpha Two"), std::string::npos) << reg;
}

// Sets banned.ini to TEXT with a time stamp the server has not seen.
void Ban(const txtest::TServerProc& srv, const std::string& text, int stamp) {
  const std::string path = srv.File("banned.ini");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  namespace fs = std::filesystem;
  // Sets the modification time to an hour ago plus STAMP seconds. Stamp 1 and stamp 2 then differ
  // by one second, and both lie in the past.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(stamp));
}

TEST_F(Conversation, BansByNameAndAddressEditedWhileItRuns) {
  const TDoor bad = Join("Bad Board"), good = Join("Good Board");
  ASSERT_EQ(Send(bad, "Bad Board", {Put(20260614, "Mallory", 7)}), std::vector<std::string>{"OK"});
  // Lines starting with ; or # are skipped, and names match trimmed and without regard to case.
  // This text yields two names and one address, as the log line awaited below confirms.
  Ban(srv_, "; comment\n  bad   BOARD \n127.0.0.5\n#127.0.0.6\nEvil\n", 1);

  Conn c = Open();
  // A registered door banned by name gets a different message from a new door using a banned name.
  EXPECT_EQ(Hello(*c, "Bad Board", bad.Key), "ERR\tbanned\tThis BBS has been removed from the league by its host.");
  c = Open();
  EXPECT_EQ(Hello(*c, "BAD board", "-"), "ERR\tbanned\tThat BBS name is not accepted by this league.");
  c = Open();
  EXPECT_EQ(Hello(*c, "EVIL", good.Key), "ERR\tbanned\tThat BBS name is not accepted by this league.");
  c = Open("127.0.0.5");
  ASSERT_NE(c, nullptr);
  std::string line;
  c->WriteLine("TMBX1\tHELLO\tGood Board\t" + good.Key + "\tv");
  // From a banned address the connection closes without any reply, even for a door that is not
  // banned.
  EXPECT_FALSE(c->ReadLine(line)) << "a banned address gets no word: " << line;
  c = Open();
  ASSERT_EQ(Field(Hello(*c, "Good Board", good.Key), 1), "OK");
  auto page = Get(*c, 0);
  // The banned door's B line has 1 in its third field, and its score is still listed.
  EXPECT_EQ(Only(page, "B"), (std::vector<std::string>{"B\t1\t1\tBad Board", "B\t2\t0\tGood Board"}));
  EXPECT_EQ(Only(page, "R").size(), 1u) << "a hidden BBS's scores are still sent";
  ASSERT_TRUE(srv_.WaitOutput("banned.ini read: 2 BBS name(s), 1 address(es)")) << srv_.Output();

  // The later stamp makes the server read the file again. With no entries left, the address and
  // the door are served again and the flag goes back to 0.
  Ban(srv_, "; nobody\n", 2);  // taken back while it runs
  c = Open("127.0.0.5");
  ASSERT_EQ(Field(Hello(*c, "Bad Board", bad.Key), 1), "OK");
  EXPECT_EQ(Only(Get(*c, 0), "B").front(), "B\t1\t0\tBad Board");
}

TEST_F(Conversation, SixtyConnectionsAMinuteFromOneAddress) {
  // The counts start again with every clock minute; an attempt that
  // straddles one is made again from fresh addresses.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A fresh source address per attempt, so counts from an earlier attempt do not carry over.
    const std::string from = "127.0.1." + std::to_string(10 + attempt);
    const std::time_t start = std::time(nullptr) / 60;
    std::vector<std::string> firsts;
    for (int i = 0; i < 61; ++i) {
      Conn c = Open(from);
      ASSERT_NE(c, nullptr);
      // A line that is not a greeting draws the proto error, so the second field of the reply
      // tells a served connection from a busy one.
      c->WriteLine("hi");
      std::string line;
      c->ReadLine(line);
      firsts.push_back(Field(line, 2));
    }
    Conn other = Open("127.0.2.1");
    other->WriteLine("hi");
    std::string line;
    other->ReadLine(line);
    // If the clock minute changed during the attempt, the counts may have restarted partway, so
    // that attempt is not judged.
    if (std::time(nullptr) / 60 != start) continue;
    EXPECT_EQ(std::vector<std::string>(firsts.begin(), firsts.begin() + 60), std::vector<std::string>(60, "proto"));
    // The 61st connection within one minute is turned away with busy, while another address is
    // still answered.
    EXPECT_EQ(firsts[60], "busy");
    EXPECT_EQ(line, "ERR\tproto\tThis is a Tumbrix league server.") << "another address is served";
    return;
  }
  FAIL() << "every attempt straddled a minute";
}

TEST_F(Conversation, BadClientsEndTheirOwnConversationOnly) {
  const TDoor a = Join("Sender"), b = Join("Fetcher");
  std::vector<std::string> puts;
  for (int i = 0; i < 300; ++i) puts.push_back(Put(20260610, "Name number " + std::to_string(i), i));
  ASSERT_EQ(Send(a, "Sender", puts).size(), 300u);
  // Checks that a good door still gets a full first page after each misbehaving client.
  auto served = [&] {
    Conn c = Open();
    return c && Field(Hello(*c, "Fetcher", b.Key), 1) == "OK" && Get(*c, 0).back() == "END\t250\t1";
  };
  {  // A line over 400 bytes.
    Conn c = Open();
    ASSERT_EQ(Field(Hello(*c, "Fetcher", b.Key), 1), "OK");
    // A 401-byte line ends this conversation with no reply.
    c->WriteLine(std::string(401, 'G'));
    std::string line;
    EXPECT_FALSE(c->ReadLine(line)) << line;
    EXPECT_TRUE(served());
  }
  {  // Closed with the reply unread (a reset) in the middle of a GET.
    Conn c = Open();
    ASSERT_EQ(Field(Hello(*c, "Fetcher", b.Key), 1), "OK");
    c->WriteLine("GET\t0");
    // Gives the server time to start sending before the client closes with the replies unread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(served());
  {  // A request the server does not know, then garbage.
    Conn c = Open();
    ASSERT_EQ(Field(Hello(*c, "Fetcher", b.Key), 1), "OK");
    std::string line;
    c->WriteLine("put\t1");
    ASSERT_TRUE(c->ReadLine(line));
    EXPECT_EQ(line, "ERR\twhat\tUnknown request.");
    // Bytes that form no request, including a zero byte, get the same unknown-request reply, and
    // the conversation goes on.
    c->WriteText(std::string("\x00\xff\x01\r\n", 5));
    ASSERT_TRUE(c->ReadLine(line));
    EXPECT_EQ(line, "ERR\twhat\tUnknown request.");
  }
  EXPECT_TRUE(served());
}

TEST_F(Conversation, AClientThatStopsReadingIsLetGo) {
  const TDoor a = Join("Sender"), b = Join("Fetcher");
  std::vector<std::string> puts;
  // Long names make each R line large, so 2000 pages of 250 lines add up to far more than the
  // socket buffers hold.
  for (int i = 0; i < 250; ++i) puts.push_back(Put(20260610, std::string(28, 'n') + std::to_string(i), i));
  ASSERT_EQ(Send(a, "Sender", puts).size(), 250u);
  Conn c = Open();
  ASSERT_EQ(Field(Hello(*c, "Fetcher", b.Key), 1), "OK");
  std::string gets;
  for (int i = 0; i < 2000; ++i) gets += "GET\t0\r\n";  // about 50 MB of replies, never read
  c->WriteText(gets);
  const auto start = std::chrono::steady_clock::now();
  // This connection is served only after the server lets the stalled one go, and the elapsed time
  // has to stay under 29 seconds.
  Conn next = srv_.Connect("", 25000, 30000);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Field(Hello(*next, "Fetcher", b.Key), 1), "OK") << "served once the stalled one was let go";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(29));
}

TEST_F(Conversation, TwentyThousandRequestsAtMost) {
  const TDoor a = Join("Chatty");
  Conn c = Open();
  ASSERT_EQ(Field(Hello(*c, "Chatty", a.Key), 1), "OK");
  std::string line;
  for (int chunk = 0; chunk < 20; ++chunk) {
    std::string batch;
    for (int i = 0; i < 1000; ++i) batch += "?\r\n";
    ASSERT_TRUE(c->WriteText(batch));
    // Each batch of 1000 is read back before the next one is sent, so neither side's buffers fill.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(c->ReadLine(line)) << chunk << " " << i;
  }
  EXPECT_EQ(line, "ERR\twhat\tUnknown request.");
  c->WriteLine("?");
  // After 20 batches of 1000 answered requests, the next request gets no reply.
  EXPECT_FALSE(c->ReadLine(line)) << "the 20001st line is not answered";
}

TEST_F(Conversation, AGreetingFromADoorThatHungUpRegistersNothing) {
  {
    Conn c = Open();
    c->WriteLine("TMBX1\tHELLO\tGone Away\t-\tv");
  }  // closed before the server read it
  // Gives the server time to see the closed connection before the next door joins.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const TDoor d = Join("Still Here");
  // The next door still gets number 1, and the departed name never reaches the output.
  EXPECT_EQ(d.Bbs, 1) << "the number was not given to the door that left";
  EXPECT_EQ(srv_.Output().find("Gone Away"), std::string::npos);
}

TEST_F(Conversation, ARestartKeepsEverything) {
  const TDoor a = Join("Keeper"), b = Join("Watcher");
  ASSERT_EQ(Send(a, "Keeper", {Put(20260614, "Ann", 1), Put(20260614, "Ben", 2)}), std::vector<std::string>(2, "OK"));
  // Ann's score changes and takes a new serial. That makes three serials in all but only two
  // scores on file.
  ASSERT_EQ(Send(a, "Keeper", {Put(20260614, "Ann", 3)}), std::vector<std::string>(1, "OK"));
  const std::string dat = Bytes("league.dat"), reg = Bytes("league.bbs");
  srv_.Stop();
  ASSERT_TRUE(srv_.Start({TODAY})) << srv_.Output();
  // On restart the server reports what it loaded from its files.
  EXPECT_NE(srv_.Output().find("  On file    2 BBS(es), 2 score(s)"), std::string::npos) << srv_.Output();
  Conn c = Open();
  ASSERT_EQ(Hello(*c, "Watcher", b.Key).substr(0, 5), "OK\t2\t");
  auto page = Get(*c, 0);
  EXPECT_EQ(Only(page, "R").size(), 2u) << "one line per score however often it changed";
  // END gives cursor 3 even though only two R lines come, one per score.
  EXPECT_EQ(page.back(), "END\t3\t0");
  page = Get(*c, 3);
  EXPECT_EQ(Only(page, "R").size(), 0u) << "a cursor from before the restart still holds";
  EXPECT_EQ(Bytes("league.dat"), dat);
  EXPECT_EQ(Bytes("league.bbs"), reg) << "greeted today from the same address: not rewritten";
}

// Runs the server's program once more beside the one serving; its exit code.
int RunBeside(const txtest::TServerProc& srv, const std::vector<std::string>& args, std::string& out) {
  // A pipe collects the second program's output. The parent closes its write end after the start,
  // so reading sees the end once the child exits. The function returns -2 if the pipe or the start
  // fails.
  intptr_t r = -1, w = -1;
  if (!txtest::PipeOpen(r, w)) return -2;
  txtest::TChild c;
  const bool started = c.Start(srv.ProgramPath(), args, -1, w);
  txtest::PipeClose(w);
  const int code = started ? c.WaitFor(30000) : -2;
  out = txtest::PipeReadAll(r, 2000);
  txtest::PipeClose(r);
  return code;
}

TEST_F(Conversation, OneServerPerDirectory) {
  const TDoor a = Join("Only");
  ASSERT_EQ(Send(a, "Only", {Put(20260614, "Solo", 1)}), std::vector<std::string>{"OK"});
  std::string out;
  // A second server on the same directory exits with 1 because it cannot open league.dat while the
  // first holds it.
  EXPECT_EQ(RunBeside(srv_, {TODAY}, out), 1) << out;
  EXPECT_NE(out.find("\n  Cannot open " + srv_.File("league.dat") + " - is the server already running?\n"),
            std::string::npos)
      << out;
  // -LIST only reads, so it runs beside the serving program and exits with 0.
  EXPECT_EQ(RunBeside(srv_, {"-LIST"}, out), 0) << "a list beside the running server";
  EXPECT_NE(out.find("    1       1    20260615    20260615        127.0.0.1  Only"), std::string::npos) << out;
  EXPECT_TRUE(srv_.Running()) << "the first one serves on";
  Conn c = Open();
  EXPECT_EQ(Field(Hello(*c, "Only", a.Key), 1), "OK");
}

}  // namespace

namespace {

TEST(ConversationFiles, ALeagueFileThatNoLongerMatchesTheSettingsIsRefused) {
  txtest::TServerProc srv(INI);
  // Starting once with no doors writes a league.dat made only of its 64-byte header.
  ASSERT_TRUE(srv.Start({TODAY})) << srv.Output();
  srv.Stop();
  const std::string dat = txtest::ReadFileBytes(srv.File("league.dat"));
  ASSERT_EQ(dat.size(), 64u);
  // Appending a second PiecesPerDay line changes a setting the file was made with, and the message
  // shows that the later line's 60 is the one read.
  std::ofstream(srv.File("txserver.ini"), std::ios::app) << "PiecesPerDay=60\n";
  EXPECT_EQ(srv.Run({TODAY}), 1);
  EXPECT_NE(srv.Output().find("  txserver.ini no longer matches league.dat.\n\n"
                              "  league.dat was made with   BoardSeed=123456789  PiecesPerDay=50  SpecialBoards=1"
                              "  LeagueID=4000000001\n"
                              "  txserver.ini now says      BoardSeed=123456789  PiecesPerDay=60  SpecialBoards=1"
                              "  LeagueID=4000000001\n"),
            std::string::npos)
      << srv.Output();
  // The refused start leaves league.dat as it was.
  EXPECT_EQ(txtest::ReadFileBytes(srv.File("league.dat")), dat) << "left as it was";
}

}  // namespace
