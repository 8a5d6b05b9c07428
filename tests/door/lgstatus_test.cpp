/*
 * Tests the one-line league status on the home screen and the short date-and-time text. Each
 * status case builds a fresh LeagueState, sets the settings, writes the BBS list and the state
 * file, then clears League, so LeagueStatus must read everything it shows from the files.
 */
#include "door/lgstatus.h"

#include <gtest/gtest.h>

#include "core/datekeys.h"
#include "core/scores.h"
#include "lgfiles.h"

namespace {

using namespace tx;

constexpr int64_t DAY0 = int64_t{46037} * 86400;  // 2026-01-15 00:00, league seconds

TEST(LgStatus, TheHomeScreensLeagueLine) {
  // Separator between parts of the status line: a blank followed by byte 0xFA.
  const std::string dot = " \xFA";
  struct Case {
    const char* why;
    bool inter;
    const char* bbsName;
    bool joined;
    int32_t from;
    int listed;  // other BBSes on the list
    int64_t lastOK, lastTry;
    const char* error;
    std::string line;
  } cases[] = {
      {"no league wanted", false, "Alpha", true, 20260101, 0, 0, 0, "", ""},
      {"no BBS name", true, "  ", false, 0, 0, 0, 0, "", "League: set LeagueServer and BBSName in tumbrix.ini to join"},
      {"not joined yet", true, "Alpha", false, 0, 0, 0, 0, "", "League: waiting to hear from 127.0.0.1"},
      {"not joined, the server refused", true, "Alpha", false, 0, 0, 0, 9,
       "the server says: That BBS name is not accepted by this league.",
       "League: That BBS name is not accepted by this league."},
      {"not joined, no connection", true, "Alpha", false, 0, 0, 0, 9, "cannot reach 127.0.0.1",
       "League: cannot reach 127.0.0.1"},
      {"not joined, a damaged state file", true, "Alpha", false, 0, 0, 0, 9, "x\x1b[2J\x07y", "League: x [2J y"},
      {"joined, alone", true, "Alpha", true, 20260101, 0, 5, 5, "", "Night League" + dot + " 1 BBS so far"},
      {"joined, three BBSes", true, "Alpha", true, 20260101, 2, 5, 5, "", "Night League" + dot + " 3 BBSes"},
      {"joined before the first day", true, "Alpha", true, 20260120, 2, 5, 5, "",
       "Night League" + dot + " league boards start here " + FmtDateLong(20260120)},
      {"joined, the server turned a score away", true, "Alpha", true, 20260101, 0, 5, 9,
       "the server says: The league file is full.", "Night League" + dot + " The league file is full."},
      {"joined, never a good sync", true, "Alpha", true, 20260101, 0, 0, 9, "cannot reach 127.0.0.1",
       "Night League" + dot + " 1 BBS so far" + dot + " server not answering"},
      {"joined, an old good sync", true, "Alpha", true, 20260101, 0, DAY0 + 15 * 3600 + 5 * 60, DAY0 + 16 * 3600,
       "no answer from 127.0.0.1",
       "Night League" + dot + " 1 BBS so far" + dot + " server not answering, scores as of Jan 15 3:05 pm"},
      {"joined, the last attempt was good", true, "Alpha", true, 20260101, 0, 9, 9, "stale words",
       "Night League" + dot + " 1 BBS so far"},
  };
  // An error text starting "the server says: " shows only the server's words; a connection failure
  // adds "server not answering", with the time of the last good sync when there was one; a last
  // try equal to the last good one shows no error at all.
  for (const Case& c : cases) {
    txtest::LeagueState lg;
    Settings.CfgInterBBS = c.inter;
    Settings.CfgBBSName = c.bbsName;
    if (c.joined) lg.Join(5, 1);
    Settings.LgFrom = c.from;
    std::string list;
    // The listed BBSes are numbered from 2 up, since this BBS is 1, and the count shown includes
    // this BBS: two listed give "3 BBSes".
    for (int i = 0; i < c.listed; ++i) list += std::to_string(2 + i) + "\t0\tB" + std::to_string(i) + "\n";
    lg.Put(BbsPath(), list);
    LoadBbsList();
    League.LgLastOK = c.lastOK;
    League.LgLastTry = c.lastTry;
    League.LgLastError = c.error;
    ASSERT_TRUE(WriteState());
    // League is cleared after the write, so the status cannot come from memory.
    League = TLeagueData{};
    EXPECT_EQ(LeagueStatus(), c.line) << c.why;
  }
}

TEST(LgStatus, TimesOnTheTwelveHourClock) {
  struct Case {
    int64_t secs;
    const char* text;
  } cases[] = {
      {DAY0, "Jan 15 12:00 am"},
      {DAY0 + 7 * 60, "Jan 15 12:07 am"},
      {DAY0 + 12 * 3600, "Jan 15 12:00 pm"},
      {DAY0 + 23 * 3600 + 59 * 60 + 59, "Jan 15 11:59 pm"},
      {DAY0 - 86400 * 98 + 9 * 3600 + 30 * 60, "Oct 9 9:30 am"},
  };
  // Midnight is 12 am and noon 12 pm; minutes take two digits while hours and days are not padded.
  for (const Case& c : cases) EXPECT_EQ(FmtSecsShort(c.secs), c.text);
}

}  // namespace
