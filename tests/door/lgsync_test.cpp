/*
 * Tests LeagueSync against a scripted fake league server: the greeting, the PUT lines for this
 * BBS's own plays sent in batches, the replies that mark each play record, the GET pages that fill
 * the cache and BBS list, and what reaches the state file on success and failure. The fixture
 * connects the sync to FakeLeague through DialFake and joins league 5 as BBS 2. Each test writes
 * the play file, scripts OnGet or OnPut and then reads back the play marks, the state file, the
 * cache and the lines the server received. The destructor resets SyncHooks so the fake dial does
 * not outlive the test.
 */
#include "door/lgsync.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/datekeys.h"
#include "core/league.h"
#include "core/scores.h"
#include "core/views.h"
#include "fakeleague.h"
#include "lgfiles.h"
#include "platform/tgtplat.h"

namespace {

using namespace tx;
using txtest::FakeLeague;
using txtest::TODAY;

// A signed play record of AName on day ADay with fixed small counts, its played day equal to its
// date.
TPlayRec Play(const std::string& AName, int32_t ADay, int32_t AScore = 900, uint8_t AStatus = ST_FINISHED) {
  TPlayRec r;
  r.Sig = REC_SIG;
  r.Status = AStatus;
  r.DateKey = ADay;
  r.PlayedKey = ADay;
  r.Score = AScore;
  r.Lines = 9;
  r.Pieces = 50;
  r.Seconds = 321;
  r.Name.Set(AName);
  return r;
}

std::string RLine(int64_t ASlot, int ABbs, const std::string& AName, int32_t ADay = TODAY, int AScore = 500) {
  return "R\t" + std::to_string(ASlot) + "\t" + std::to_string(ABbs) + "\t" + std::to_string(ADay) + "\t" +
         std::to_string(ADay) + "\t1\t" + std::to_string(AScore) + "\t5\t50\t0\t1\t2\t0\t200\t" + AName + "\r\n";
}

class LgSyncTest : public ::testing::Test {
 protected:
  LgSyncTest() {
    txtest::DialFake(&server);
    Settings.CfgStart = 20260101;
    // Joined before today's plays (a first join starts the league's era
    // after them), as the server's greeting below names it, without a key.
    lg.Join(5, 2);
  }
  ~LgSyncTest() override { SyncHooks = TSyncHooks{}; }

  void WritePlays(const std::vector<TPlayRec>& APlays) {
    std::string bytes;
    for (const TPlayRec& r : APlays) {
      const TPlayBytes b = EncodePlay(r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    ASSERT_TRUE(lg.Put(DataPath(), bytes));
  }
  // Reads the upload mark of play I: play records are 64 bytes and the mark is byte 55 of each, so
  // play 2's mark is at offset 183.
  uint8_t MarkOf(int32_t I) { return static_cast<uint8_t>(lg.Get(DataPath()).at(static_cast<size_t>(I) * 64 + 55)); }

  txtest::LeagueState lg;
  FakeLeague server;
};

// PutLine sends date, played day, status, score, lines, pieces, tetrises, combo, level, flags,
// seconds and name in that order; an open game goes with status 3 and a topped one with 2.
TEST(LgPutLine, APlayGoesFieldByFieldAndAnOpenGameAsQuit) {
  TPlayRec r = Play("Ann Lee", 20260114, -5, ST_PLAYING);
  r.PlayedKey = 20260115;
  r.Lines = 65535;
  r.Pieces = 500;
  r.Tetrises = 255;
  r.MaxCombo = 3;
  r.Level = 7;
  r.Flags = FL_PERFECT;
  r.Seconds = 65535;
  EXPECT_EQ(PutLine(r), "PUT\t20260114\t20260115\t3\t-5\t65535\t500\t255\t3\t7\t1\t65535\tAnn Lee");
  r.Status = ST_TOPPED;
  EXPECT_EQ(PutLine(r).substr(0, 25), "PUT\t20260114\t20260115\t2\t-");
  r.Name.Set("A\tB\r\nC");
  // Tab, CR and LF in the name each become a blank, so "A\tB\r\nC" gives "A B  C".
  EXPECT_EQ(PutLine(r).substr(PutLine(r).rfind('\t') + 1), "A B  C") << "a damaged name cannot split the line";
}

// Not joined, a sync is due 300 s after a failed try; joined, 120 s after a good sync, or at once
// when a score waits unless the last try failed within the retry time; a time in the future never
// holds a sync back.
TEST_F(LgSyncTest, WhenASyncIsDue) {
  const int64_t now = lg.Secs();
  struct Case {
    const char* why;
    bool joined;
    int64_t lastOK, lastTry;
    bool pending;
    bool due;
  } cases[] = {
      {"never joined, never tried", false, 0, 0, false, true},
      {"failed 299 s ago", false, 0, now - 299, false, false},
      {"failed 300 s ago", false, 0, now - 300, false, true},
      {"a failure in the future does not hold it back", false, 0, now + 50, false, true},
      {"good sync 119 s ago, nothing to send", true, now - 119, now - 119, false, false},
      {"good sync 120 s ago", true, now - 120, now - 120, false, true},
      {"good sync in the future", true, now + 10, now + 10, false, true},
      {"good sync 10 s ago, a score waits", true, now - 10, now - 10, true, true},
      {"failed 10 s ago with a score waiting", true, now - 500, now - 10, true, false},
  };
  for (const Case& c : cases) {
    Settings.LgID = c.joined ? 5 : 0;
    Settings.MyBBS = c.joined ? 2 : 0;
    Settings.LgSeed = 77;
    Settings.LgFrom = 20260101;
    League = TLeagueData{};
    League.Clock = [] { return txtest::LeagueState::Secs(); };
    League.LgLastOK = c.lastOK;
    League.LgLastTry = c.lastTry;
    // A try later than the last good sync counts as failed, so the error text is set only then.
    League.LgLastError = c.lastTry > c.lastOK ? "cannot reach 127.0.0.1" : "";
    ASSERT_TRUE(WriteState());
    WritePlays(c.pending ? std::vector<TPlayRec>{Play("Ann", TODAY)} : std::vector<TPlayRec>{});
    // LoadPlays lets LeagueDue see whether a score is waiting.
    LoadPlays();
    EXPECT_EQ(LeagueDue(), c.due) << c.why;
  }
  // With the league switched off, no sync is ever due.
  Settings.CfgInterBBS = false;
  std::filesystem::create_directory(StatePath() + "x");
  EXPECT_FALSE(LeagueDue());
}

TEST_F(LgSyncTest, ASyncGreetsPostsInBatchesAndFetchesTheLeague) {
  std::vector<TPlayRec> plays;
  for (int i = 0; i < 26; ++i) plays.push_back(Play("P" + std::to_string(i), TODAY, 100 + i));
  // A play dated after today is not sent and keeps UP_UNSENT.
  plays.push_back(Play("Later", AddDays(TODAY, 1)));  // played ahead: waits for its day
  WritePlays(plays);
  // The page for cursor 0 ends "END 9 1", which makes the sync ask "GET 9"; that page ends with 0,
  // so the fetch stops with the cursor at 12.
  server.OnGet = [](int64_t cursor) {
    if (cursor == 0)
      return "B\t2\t0\tAlpha BBS\r\nB\t3\t0\tBravo \x1b[5m\r\nB\t4\t1\tHidden\r\n" + RLine(0, 3, "Bea") +
             RLine(7, 4, "Hid") + RLine(40, 3, "Far") + "END\t9\t1\r\n";
    return "B\t2\t0\tAlpha BBS\r\nB\t3\t0\tBravo \x1b[5m\r\nB\t4\t1\tHidden\r\n" + RLine(2, 3, "Cy", TODAY, 800) +
           "END\t12\t0\r\n";
  };
  ASSERT_TRUE(LeagueSync(false));

  // Writes run: the greeting, one batch of 25 PUTs, the 26th PUT alone, GET 0, GET 9, and BYE
  // last.
  ASSERT_GE(server.Writes.size(), 5u);
  EXPECT_EQ(server.Writes[0], std::string("TMBX1\tHELLO\tAlpha BBS\t-\t") + GAME_VER + "\r\n");
  EXPECT_EQ(server.Count("PUT\t"), 26);
  EXPECT_EQ(std::count(server.Writes[1].begin(), server.Writes[1].end(), '\n'), 25) << "a batch is one write";
  EXPECT_EQ(server.Writes[2], PutLine(plays[25]) + "\r\n");
  EXPECT_EQ(server.Writes[3], "GET\t0\r\n");
  EXPECT_EQ(server.Writes[4], "GET\t9\r\n");
  EXPECT_EQ(server.Writes.back(), "BYE\r\n");
  for (int i = 0; i < 26; ++i) EXPECT_EQ(MarkOf(i), UP_ACCEPTED) << i;
  EXPECT_EQ(MarkOf(26), UP_UNSENT);

  // League id, BBS number, key and league name all come from the fake's answer to the greeting.
  EXPECT_EQ(Settings.LgID, 5u);
  EXPECT_EQ(Settings.MyBBS, 2);
  EXPECT_EQ(Settings.LgKey, "0123456789abcdef");
  EXPECT_EQ(Settings.LgName, "Night League");
  const TLeagueData st = lg.StateOnFile();
  EXPECT_EQ(st.StLeague, 5u);
  EXPECT_EQ(st.StCursor, 12);
  EXPECT_EQ(st.LgLastOK, lg.Secs());
  EXPECT_EQ(st.LgLastTry, lg.Secs());
  EXPECT_EQ(st.LgLastError, "");

  const std::string e = LineEnd();
  // The list file takes the B lines with the control byte cleaned out and the hidden flag of BBS 4
  // kept.
  EXPECT_EQ(lg.Get(BbsPath()), "2\t0\tAlpha BBS" + e + "3\t0\tBravo [5m" + e + "4\t1\tHidden" + e);
  const std::string cache = lg.Get(RecPath());
  // Slot 40 is the highest written, so the cache holds 41 records of 66 bytes.
  ASSERT_EQ(cache.size(), 41u * 66);
  EXPECT_EQ(cache.substr(0, 66), txtest::Bytes([] {
              TLgRec r = txtest::LgRec(3, "Bea", TODAY, 500);
              r.Play.Lines = 5;
              r.Play.Pieces = 50;
              r.Play.MaxCombo = 1;
              r.Play.Level = 2;
              r.Play.Seconds = 200;
              return r;
            }()));
  EXPECT_EQ(cache.substr(40u * 66 + 27, 3), "Far");

  // The league view holds the other BBS's visible plays beside this BBS's own.
  SetView(true);
  // Bea and Far from the first page and Cy from the second belong to BBS 3, so three.
  int others = 0;
  for (int32_t i = 0; i < VCount(); ++i)
    if (VBbsOf(i) == 3) ++others;
  EXPECT_EQ(others, 3);
  // A good sync has just run and no score waits, so none is due.
  EXPECT_FALSE(LeagueDue());
}

// Each case fails at a different step and must leave its own error text and try time in the state
// file; the key is sent in the greeting but never written to the state file.
TEST_F(LgSyncTest, FailuresAreRecordedWithTheirTextAndNeverTheKey) {
  Settings.LgKey = "secretkey1234567";
  struct Case {
    const char* why;
    const char* hello;  // nullptr: the connection fails
    int failWrite;
    const char* error;
  } cases[] = {
      {"no connection", nullptr, 0, "cannot reach 127.0.0.1"},
      {"no reply", "", 0, "no answer from 127.0.0.1"},
      {"greeting refused", "ERR\tbanned\tThis BBS has been \x1b[2Jremoved.", 0,
       "the server says: This BBS has been [2Jremoved."},
      {"not OK", "HELLO\t2\tkey12345\t5\tL\t77", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"BBS number 0", "OK\t0\tkey12345\t5\tL\t77", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"league id 0", "OK\t2\tkey12345\t0\tL\t77", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"seed 0", "OK\t2\tkey12345\t5\tL\t0", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"no key", "OK\t2\t\t5\tL\t77", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"a key with a control byte", "OK\t2\tab\x01" "cd\t5\tL\t77", 0, "127.0.0.1 is not a Tumbrix league server"},
      {"a key of 65 characters", nullptr, 0, "127.0.0.1 is not a Tumbrix league server"},
      {"a PUT batch not sent", "OK\t2\tkey12345\t5\tL\t77", 2, "lost the connection to 127.0.0.1"},
  };
  const std::string longKey = "OK\t2\t" + std::string(65, 'k') + "\t5\tL\t77";
  for (const Case& c : cases) {
    const std::string why = c.why;
    FakeLeague s;
    // The 65-character key needs a greeting built at run time, so that case is found by its
    // description.
    s.Hello = why == "a key of 65 characters" ? longKey : (c.hello ? c.hello : "");
    s.FailWriteNo = c.failWrite;
    // A null dial makes the connection itself fail.
    txtest::DialFake(c.hello || why == "a key of 65 characters" ? &s : nullptr);
    League.HeldTry = 0;
    WritePlays({Play("Ann", TODAY)});
    // Moving the clock 1000 s each time keeps every case past the retry time and gives each its
    // own LastTry to check.
    lg.Secs() += 1000;
    EXPECT_FALSE(LeagueSync(true)) << c.why;
    const TLeagueData st = lg.StateOnFile();
    EXPECT_EQ(st.LgLastError, c.error) << c.why;
    EXPECT_EQ(st.LgLastTry, lg.Secs()) << c.why;
    EXPECT_EQ(lg.Get(StatePath()).find("secretkey"), std::string::npos);
    if (!s.Writes.empty()) {
      EXPECT_NE(s.Writes[0].find("\tsecretkey1234567\t"), std::string::npos) << c.why;
    }
    // A failed sync does not say BYE.
    EXPECT_EQ(s.Count("BYE"), 0) << c.why;
    if (c.failWrite == 0) {
      EXPECT_EQ(Settings.LgKey, "secretkey1234567") << c.why << ": a refused answer replaces nothing";
    }
  }
}

// ERR with date, player, status or score refuses a record for good (UP_REFUSED); ERR full, other
// errors and replies that cannot be read leave it UP_UNSENT to be sent again.
TEST_F(LgSyncTest, RepliesToPutsMarkRecordsAndOnlyPermanentRefusalsForGood) {
  struct Case {
    const char* reply;
    uint8_t mark;
  } cases[] = {
      {"OK", UP_ACCEPTED},
      {"ERR\tdate\tThat date is not part of this league.", UP_REFUSED},
      {"ERR\tplayer\tNo player name.", UP_REFUSED},
      {"ERR\tstatus\tBad status.", UP_REFUSED},
      {"ERR\tscore\tThat score is not possible on this league's boards.", UP_REFUSED},
      {"ERR\tfull\tThe league file is full.", UP_UNSENT},
      {"ERR\twhat\tUnknown request.", UP_UNSENT},
      {"MAYBE", UP_UNSENT},
  };
  std::vector<TPlayRec> plays;
  for (size_t i = 0; i < std::size(cases); ++i) plays.push_back(Play("P" + std::to_string(i), TODAY));
  WritePlays(plays);
  server.OnPut = [&](const std::string& L) {
    // The play's index comes from its name, P0 to P7, after the last tab.
    const size_t i = std::stoul(L.substr(L.rfind("\tP") + 2));
    return std::string(cases[i].reply);
  };
  EXPECT_FALSE(LeagueSync(true)) << "a score turned away for now fails the sync, so it waits out the retry";
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(MarkOf(static_cast<int32_t>(i)), cases[i].mark) << cases[i].reply;
  EXPECT_EQ(lg.StateOnFile().LgLastError, "the server says: The league file is full.");
  EXPECT_EQ(lg.StateOnFile().StCursor, 0);
  EXPECT_EQ(server.Count("GET"), 1) << "the fetch still ran";

  // One RETRY_SECONDS later the failed sync is due again.
  lg.Secs() += RETRY_SECONDS;
  server.Lines.clear();
  server.OnPut = [](const std::string&) { return std::string("OK"); };
  EXPECT_TRUE(LeagueSync(false));
  // The three UP_UNSENT records are those answered with full, unknown request and MAYBE.
  EXPECT_EQ(server.Count("PUT"), 3) << "only the records turned away for now go again";
}

// The mark is kept back when the record on disk no longer matches the one sent: another node
// finished the game meanwhile, so it stays UP_UNSENT and the finished game goes in the next sync.
TEST_F(LgSyncTest, ARecordFinishedElsewhereMeanwhileIsNotMarked) {
  TPlayRec open = Play("Ann", AddDays(TODAY, -1), 10, ST_PLAYING);  // still being played on another node
  WritePlays({open});
  TPlayRec done = open;
  done.Status = ST_FINISHED;
  done.Score = 5000;
  server.OnPut = [&](const std::string& L) {
    EXPECT_NE(L.find("\t3\t10\t"), std::string::npos) << "an open game goes as quit";
    // The other node finishes the game between this node's load and its mark.
    const TPlayBytes b = EncodePlay(done);
    lg.Put(DataPath(), std::string(reinterpret_cast<const char*>(b.data()), b.size()));
    return std::string("OK");
  };
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(MarkOf(0), UP_UNSENT);
  server.OnPut = [](const std::string&) { return std::string("OK"); };
  server.Lines.clear();
  ASSERT_TRUE(LeagueSync(true));
  // Lines[0] is the greeting, so Lines[1] is the first PUT.
  EXPECT_EQ(server.Lines[1], PutLine(done));
  EXPECT_EQ(MarkOf(0), UP_ACCEPTED);
}

// A RESET in the middle of a reply drops the records before it and the cache; a negative slot, a
// slot past the limit, a bad date, an empty name and BBS 0 are skipped, leaving only New at slot
// 2.
TEST_F(LgSyncTest, PagesResetsAndTheServersLimits) {
  server.OnGet = [](int64_t cursor) {
    if (cursor == 0)
      return "B\t3\t0\tBravo\r\n" + RLine(0, 3, "Old") + RLine(1, 3, "Old2") + "END\t100\t1\r\n";
    // A reply that starts over in its middle, and lines the door must pass over.
    return RLine(5, 3, "Lost") + "RESET\r\nB\t3\t0\tBravo\r\n" + RLine(-1, 3, "Minus") + RLine(4000000, 3, "Past") +
           RLine(1, 3, "BadDate", 20261340) + RLine(1, 3, "") + RLine(1, 0, "NoBbs") + RLine(2, 3, "New") +
           "END\t3\t0\r\n";
  };
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(server.Count("GET"), 2);
  const std::string cache = lg.Get(RecPath());
  ASSERT_EQ(cache.size(), 3u * 66) << "the reset dropped the first page's cache";
  // Slots 0 and 1 are zero bytes: Old and Old2 went with the reset, and the slot-1 lines after it
  // were skipped.
  EXPECT_EQ(cache.substr(0, 132), std::string(132, '\0'));
  EXPECT_EQ(cache.substr(132 + 27, 3), "New");
  EXPECT_EQ(lg.StateOnFile().StCursor, 3);
}

// Every page asks for more, so the fetch stops after MAX_PAGES pages, each moving the cursor by
// 250, and the sync still counts as good.
TEST_F(LgSyncTest, FortyPagesAtMostAndTheDeadlineEndTheFetchWithoutFailure) {
  int64_t served = 0;
  server.OnGet = [&](int64_t cursor) {
    ++served;
    return "END\t" + std::to_string(cursor + 250) + "\t1\r\n";
  };
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(served, MAX_PAGES);
  EXPECT_EQ(lg.StateOnFile().StCursor, 250 * MAX_PAGES);
  EXPECT_EQ(server.Lines.back(), "BYE");

  // ExpireAfterGets makes the fake's deadline end the fetch after two more GETs; the cursor keeps
  // those two pages.
  server.ExpireAfterGets = server.Gets + 2;
  server.Lines.clear();
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(server.Count("GET"), 2);
  EXPECT_EQ(lg.StateOnFile().StCursor, 250 * (MAX_PAGES + 2));
}

// An ERR answer to the second GET fails the sync, yet the cursor and BBS list of the first page
// stay written and BYE is still sent.
TEST_F(LgSyncTest, AGetAnsweredWithAnErrorKeepsTheCursorOfThePagesBefore) {
  server.OnGet = [](int64_t cursor) {
    return cursor == 0 ? "B\t3\t0\tBravo\r\nEND\t40\t1\r\n" : std::string("ERR\twhat\tUnknown request.\r\n");
  };
  ASSERT_FALSE(LeagueSync(true));
  EXPECT_EQ(server.Lines.back(), "BYE");
  const TLeagueData st = lg.StateOnFile();
  EXPECT_EQ(st.LgLastError, "lost the connection to 127.0.0.1");
  EXPECT_EQ(st.StCursor, 40);
  EXPECT_EQ(lg.Get(BbsPath()), "3\t0\tBravo" + std::string(LineEnd()));
  // A page without B lines leaves the list as it was.
  server.OnGet = [](int64_t) { return std::string("END\t41\t0\r\n"); };
  lg.Secs() += RETRY_SECONDS;
  ASSERT_TRUE(LeagueSync(false));
  EXPECT_EQ(lg.Get(BbsPath()), "3\t0\tBravo" + std::string(LineEnd()));
}

// The state file names league 4 while the greeting names 5, so the sync empties the cache and BBS
// list and fetches from cursor 0 instead of 900.
TEST_F(LgSyncTest, AnotherLeagueDropsTheCacheAndStartsOver) {
  League.StLeague = 4;
  League.StCursor = 900;
  ASSERT_TRUE(WriteState());
  ASSERT_TRUE(lg.Put(RecPath(), txtest::Bytes(txtest::LgRec(3, "OldLeague", TODAY))));
  ASSERT_TRUE(lg.Put(BbsPath(), "3\t0\tOld\n"));
  server.OnGet = [](int64_t cursor) {
    return "B\t9\t0\tNew\r\n" + RLine(1, 9, "Fresh") + "END\t" + std::to_string(cursor + 1) + "\t0\r\n";
  };
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(server.Lines[1], "GET\t0");
  // Slot 0 is zero bytes: the old league's record is gone and Fresh went to slot 1.
  EXPECT_EQ(lg.Get(RecPath()).substr(0, 66), std::string(66, '\0'));
  EXPECT_EQ(lg.Get(BbsPath()), "9\t0\tNew" + std::string(LineEnd()));
  EXPECT_EQ(lg.StateOnFile().StLeague, 5u);
  EXPECT_EQ(lg.StateOnFile().StCursor, 1);
}

TEST_F(LgSyncTest, ACacheDeletedByAnotherNodeMidSyncLeavesCursorZero) {
  // Under wine a file deleted while open still looks like the same file, so
  // this runs where the platform's own semantics can be trusted.
  if (kv::IsWindows()) GTEST_SKIP() << "a deleted open file is not told apart under wine";
  // The cache is deleted while the sync has it open, so the records go into a file no other node
  // sees and the cursor must not pass them.
  server.OnGet = [](int64_t) {
    DeletePath(RecPath());  // another node's RESET
    return "B\t3\t0\tBravo\r\n" + RLine(0, 3, "Gone") + "END\t70\t0\r\n";
  };
  ASSERT_TRUE(LeagueSync(true));
  EXPECT_EQ(lg.StateOnFile().StCursor, 0) << "the scores went into a file nobody sees";
}

// A directory where the state file belongs makes its write fail; the try time is held in memory,
// so LeagueDue waits the full RETRY_SECONDS.
TEST_F(LgSyncTest, AStateFileThatCannotBeWrittenIsAFailedSyncThatStillWaits) {
  std::filesystem::create_directory(StatePath());
  EXPECT_FALSE(LeagueSync(true));
  EXPECT_EQ(League.LgLastError, "cannot write tumbrix.lgs");
  lg.Secs() += RETRY_SECONDS - 1;
  EXPECT_FALSE(LeagueDue()) << "the retry time holds in memory";
  lg.Secs() += 1;
  EXPECT_TRUE(LeagueDue());
}

}  // namespace
