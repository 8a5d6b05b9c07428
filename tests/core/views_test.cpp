/*
 * Checks how the view layer turns stored plays into a ranked view, and how the view's queries
 * answer questions about it. BuildView(false) builds the local view from this BBS's plays.
 * BuildView(true) builds the league view, which adds peers' plays tagged with their BBS ids. Each
 * test fills the shared Scores and Settings through the fixture's Own, Peer and JoinLeague
 * helpers, then builds a view and queries it. Queries read the last built view, so changes to
 * Scores or Settings only reach the plays after a rebuild.
 */
#include "core/views.h"

#include <gtest/gtest.h>

#include "core/bbsnames.h"
#include "core/rankings.h"
#include "view_fixture.h"

namespace {

using namespace tx;
using txtest::PlayArgs;

class Views : public txtest::ViewTest {};

// A YYYYMMDD date used as the default play day; the other tests step around it by whole days or
// with AddDays.
constexpr int32_t DAY = 20260110;

TEST_F(Views, RankingOrderOfTwoPlays) {
  // Each pair is stored worse-first, so only the ranking can put the better one ahead.
  struct Case {
    const char* why;
    PlayArgs better, worse;
  };
  // After the name, the fields are day, score, game time and the date actually played. Each case
  // differs only in the key it is named after, so together they walk the tie chain in order. Names
  // compare regardless of case, letters rank before underscore, a prefix ranks before its longer
  // name, and bytes above ASCII rank after letters.
  const Case cases[] = {
      {"higher score", {"Zed", DAY, 500}, {"Amy", DAY, 499}},
      {"negative scores", {"Zed", DAY, -1}, {"Amy", DAY, -2}},
      {"faster game", {"Zed", DAY, 500, 90}, {"Amy", DAY, 500, 91}},
      {"played on its day", {"Zed", DAY, 500, 90, DAY}, {"Amy", DAY, 500, 90, DAY + 1}},
      {"earlier make-up", {"Zed", DAY, 500, 90, DAY + 2}, {"Amy", DAY, 500, 90, DAY + 3}},
      {"played ahead", {"Zed", DAY, 500, 90, DAY - 3}, {"Amy", DAY, 500, 90, DAY}},
      {"name", {"amy", DAY, 500}, {"Bob", DAY, 500}},
      {"letters before underscore", {"Zed", DAY, 500}, {"_al", DAY, 500}},
      {"shorter name first", {"AL", DAY, 500}, {"al_", DAY, 500}},
      {"high bytes after letters", {"zz", DAY, 500}, {"\xc4" "a", DAY, 500}},
  };
  for (const Case& c : cases) {
    // Clears the previous case's plays so each pair is ranked alone.
    Reset();
    // Stored worse-first, so the worse play is index 0 and the better is index 1.
    Own(c.worse);
    Own(c.better);
    BuildView(false);
    EXPECT_EQ(Names(DayRanking(DAY)), c.better.Name + " " + c.worse.Name) << c.why;
    EXPECT_TRUE(Before(1, 0)) << c.why;
    // The order is strict: the better play is before the worse, never the reverse.
    EXPECT_FALSE(Before(0, 1)) << c.why;
  }
}

TEST_F(Views, FullTiesFallToBbsThenIndex) {
  JoinLeague();
  Peer(9, {"bob", DAY, 700});
  Peer(4, {"BOB", DAY, 700});
  Own({"Bob", DAY, 700});
  Peer(4, {"bob", DAY, 700});
  BuildView(true);
  // All four names tie case-insensitively, so the lower BBS id goes first. The two BBS 4 plays
  // keep the order in which they were added.
  EXPECT_EQ(Names(DayRanking(DAY)), "Bob@3 BOB@4 bob@4 bob@9");

  BuildView(false);  // locally only the own play is there
  EXPECT_EQ(Names(DayRanking(DAY)), "Bob");
}

TEST_F(Views, WhatEntersTheRanking) {
  Today(20260115);
  JoinLeague(20260101);
  TPlayRec badSig = txtest::MakePlay({"Sig", DAY, 900});
  badSig.Sig = 0x5A;
  TPlayRec longName = txtest::MakePlay({"Long", DAY, 900});
  longName.Name.Len = 200;
  // Each broken record goes into both the local and the cached league lists, under BBS 5.
  const TPlayRec broken[] = {badSig, longName, txtest::MakePlay({"", DAY, 900}),
                             txtest::MakePlay({"Feb30", 20260230, 900}), txtest::MakePlay({"Zero", 0, 900}),
                             txtest::MakePlay({"Neg", -20260110, 900}), txtest::MakePlay({"Year", 30000101, 900})};
  for (const TPlayRec& r : broken) {
    Scores.Plays.push_back(r);
    Scores.LgPlays.push_back(r);
    Scores.LgBBS.push_back(5);
  }
  Own({"Alice", DAY, 100});
  Own({"Alice", 20260116, 999, 50, 20260115});  // played ahead: sealed until the 16th
  Own({"Alice", 20251231, 50});                 // before the league's era: local only
  Peer(5, {"Pia", DAY, 200});

  BuildView(false);
  // Seven broken records plus three own plays make ten.
  EXPECT_EQ(VCount(), 10);  // every record is in the local view, broken ones too
  // Only the valid own plays are ordered. The sealed one for the 16th is left out while today is
  // the 15th.
  EXPECT_EQ(Names(View.VOrder), "Alice Alice");
  EXPECT_EQ(Names(TopPlays(50)), "Alice Alice");
  EXPECT_EQ(DayPlayers(20260116), 0);

  BuildView(true);
  // Seven unchecked peer records, the two own plays dated inside the league era, and Pia. The 2025
  // play is dropped.
  EXPECT_EQ(VCount(), 7 + 2 + 1);  // peers unchecked, own plays valid and in the era
  EXPECT_EQ(Names(View.VOrder), "Pia@5 Alice@3");
  // A sealed day has no winner yet.
  EXPECT_EQ(DayWinner(20260116), -1);

  Today(20260116);  // the sealed score shows only after a rebuild on its day
  // Moving today forward alone changes nothing until the view is rebuilt.
  EXPECT_EQ(DayPlayers(20260116), 0);
  BuildView(true);
  EXPECT_EQ(Names(DayRanking(20260116)), "Alice@3");
  EXPECT_TRUE(LeadsDay(20260116));
}

TEST_F(Views, DayQuestions) {
  Own({"Bob", 20260103, 300});
  Own({"Alice", 20260105, 100});
  Own({"Cy", 20260103, 400});
  Own({"Alice", 20260103, 200});
  Own({"Bob", 20260105, 50});
  Own({"Dee", 20260107, 10});
  BuildView(false);
  struct Case {
    int32_t day;
    const char* ranking;
    bool aliceLeads;
  };
  // Only the 5th has Alice ahead, beating Bob by 100 to 50. On the 3rd, Cy's 400 leads.
  const Case cases[] = {{20260102, "", false},          {20260103, "Cy Bob Alice", false},
                        {20260104, "", false},          {20260105, "Alice Bob", true},
                        {20260107, "Dee", false},       {20260108, "", false}};
  for (const Case& c : cases) {
    const TIdxArr r = DayRanking(c.day);
    EXPECT_EQ(Names(r), c.ranking) << c.day;
    // Each day query agrees with the ranking: the player count is its size, and the winner is its
    // first index or -1.
    EXPECT_EQ(DayPlayers(c.day), static_cast<int32_t>(r.size())) << c.day;
    EXPECT_EQ(DayWinner(c.day), r.empty() ? -1 : r[0]) << c.day;
    EXPECT_EQ(LeadsDay(c.day), c.aliceLeads) << c.day;
  }
}

TEST_F(Views, EmptyView) {
  Settings.CfgStart = 20251201;
  BuildView(false);
  EXPECT_TRUE(DayRanking(20260115).empty());
  EXPECT_EQ(DayWinner(20260115), -1);
  EXPECT_EQ(DayPlayers(20260115), 0);
  EXPECT_FALSE(LeadsDay(20260115));
  EXPECT_TRUE(TopPlays(50).empty());
  // With no plays, the local first date falls back to CfgStart.
  EXPECT_EQ(ViewFirstDate(), 20251201);
  JoinLeague();
  BuildView(true);
  EXPECT_EQ(ViewFirstDate(), 20260115);
}

TEST_F(Views, FirstDate) {
  Settings.CfgStart = 20260105;
  JoinLeague(20251201);
  Own({"Alice", 20260107, 1});
  Peer(4, {"Pia", 20251220, 1});
  BuildView(false);
  // The earlier of CfgStart and the earliest own play: 20260105 against 20260107.
  EXPECT_EQ(ViewFirstDate(), 20260105);  // the first day offered comes first
  Settings.CfgStart = 20260110;
  // Read again without a rebuild, the first date follows the new CfgStart, giving the play's
  // 20260107.
  EXPECT_EQ(ViewFirstDate(), 20260107);
  BuildView(true);
  // In the league view, Pia's 20251220 is the earliest, and it lies inside the era that starts
  // 20251201.
  EXPECT_EQ(ViewFirstDate(), 20251220);
}

TEST_F(Views, WhichViewIsChosen) {
  Today(20260115);
  Own({"Alice", 20260110, 1});
  Peer(4, {"Pia", 20260110, 2});

  struct Case {
    const char* what;
    bool leagueOn, prefLocal;
    int32_t lgFrom;
    void (*choose)();
    bool league;
  };
  // The league view needs a joined BBS and no local preference. ViewAll also needs the era to have
  // begun by today, and ViewDate needs the asked date to fall inside the era.
  const Case cases[] = {
      {"SetView(true), league off", false, false, 20260101, [] { SetView(true); }, false},
      {"SetView(true), league on", true, false, 20260101, [] { SetView(true); }, true},
      {"ViewAll, league on", true, false, 20260101, [] { ViewAll(); }, true},
      {"ViewAll, league from tomorrow", true, false, 20260116, [] { ViewAll(); }, false},
      {"ViewAll, local wanted", true, true, 20260101, [] { ViewAll(); }, false},
      {"ViewDate in the era", true, false, 20260101, [] { ViewDate(20260101); }, true},
      {"ViewDate before the era", true, false, 20260101, [] { ViewDate(20251231); }, false},
      {"ViewDate, local wanted", true, true, 20260101, [] { ViewDate(20260110); }, false},
      {"ViewLocal", true, false, 20260101, [] { ViewLocal(); }, false},
  };
  for (const Case& c : cases) {
    JoinLeague(c.lgFrom);
    // MyBBS 0 stands for not having joined the league.
    if (!c.leagueOn) Settings.MyBBS = 0;
    BuildView(!c.league);  // start from the other kind so a switch must happen
    View.PrefLocal = c.prefLocal;
    c.choose();
    EXPECT_EQ(View.ViewIsLeague, c.league) << c.what;
    // Only the league view holds Pia's play, so it counts 2 players against 1.
    EXPECT_EQ(DayPlayers(20260110), c.league ? 2 : 1) << c.what;
  }
}

TEST_F(Views, SetViewRebuildsOnlyOnAChange) {
  JoinLeague();
  BuildView(true);
  Peer(4, {"Pia", 20260110, 2});  // arrives without a reload
  SetView(true);
  // Already a league view, so no rebuild happens and Pia is not yet seen.
  EXPECT_EQ(VCount(), 0);
  SetView(false);
  // Switching away and back forces a rebuild, which picks Pia up.
  SetView(true);
  EXPECT_EQ(VCount(), 1);
}

TEST_F(Views, IsMine) {
  JoinLeague();
  Own({"alice", DAY, 1});
  Peer(4, {"Alice", DAY, 2});
  Own({"Alicia", DAY, 3});
  BuildView(true);
  // League entries: 0 Alice@4, 1 alice@3, 2 Alicia@3.
  EXPECT_FALSE(IsMine(0));
  // In the league view, a play is mine only when its BBS is 3 and its name matches. Names match
  // ignoring case, which is why alice@3 counts and Alice@4 and Alicia@3 do not.
  EXPECT_TRUE(IsMine(1));
  EXPECT_FALSE(IsMine(2));
  // Indexes outside the view are never mine.
  EXPECT_FALSE(IsMine(-1));
  EXPECT_FALSE(IsMine(3));
  BuildView(false);  // locally the name alone decides
  EXPECT_TRUE(IsMine(0));
  EXPECT_FALSE(IsMine(1));
  // Local entries carry BBS 0.
  EXPECT_EQ(VBbsOf(0), 0);
}

TEST_F(Views, TopPlaysKeepsTheEarlierOfATie) {
  // 60 plays, one a day; the 50th and 51st best both score 1000.
  for (int d = 0; d < 60; ++d) {
    // Days 0 to 50, apart from 20 and 40, score 2000+d, which gives 49 plays. Days 20 and 40 both
    // score 1000 and fill the 50th and 51st places. The rest score 10.
    const int32_t score = d == 20 || d == 40 ? 1000 : (d <= 50 ? 2000 + d : 10);
    Own({"P" + std::to_string(d), AddDays(20251101, d), score});
  }
  BuildView(false);
  const TIdxArr top = TopPlays(50);
  ASSERT_EQ(top.size(), 50u);
  std::string tail;
  for (size_t k = 47; k < 50; ++k) tail += View.VPlays[static_cast<size_t>(top[k])].Name.Str() + " ";
  EXPECT_EQ(tail, "P1 P0 P20 ");  // P40 ties P20 but ranks later and stays out
  EXPECT_EQ(Names(TopPlays(1)), "P50");
  // A count of zero or below gives an empty list.
  EXPECT_TRUE(TopPlays(0).empty());
  EXPECT_TRUE(TopPlays(-5).empty());
  // A count above the number of plays returns all of them.
  EXPECT_EQ(TopPlays(1000).size(), 60u);
}

TEST_F(Views, BbsNames) {
  JoinLeague();
  Scores.BbsNames = {"", "The Dungeon", "", "Listed Here", "", "The Gilded Cage", "Hidden"};
  Scores.BbsHidden = {false, false, false, false, false, false, true};
  struct Case {
    uint16_t id;
    int32_t width;
    const char* name;
    const char* fit;
  };
  const Case cases[] = {
      {3, 20, "Here BBS", "Here BBS"},         // own id: the name set here wins
      {7, 20, "BBS #7", "BBS #7"},             // not listed
      {2, 20, "BBS #2", "BBS #2"},             // listed empty
      {1, 8, "The Dungeon", "Dungeon"},        // "The " dropped
      {1, 11, "The Dungeon", "The Dungeon"},   // fits: nothing dropped
      {5, 7, "The Gilded Cage", "Gilded"},     // "The " dropped, cut at 7, blank removed
      {5, 20, "The Gilded Cage", "The Gilded Cage"},
      {5, 0, "The Gilded Cage", ""},
      {5, -3, "The Gilded Cage", ""},
      {6, 3, "Hidden", "Hid"},
      {0, 20, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BbsName(c.id), c.name) << c.id;
    EXPECT_EQ(BbsFit(c.id, c.width), c.fit) << c.id << " at " << c.width;
  }
  Scores.BbsNames[1] = "the  Gilded Cage";  // any case; blanks at the cut go, others stay
  // Dropping "the " leaves " Gilded Cage". Cutting at 8 gives " Gilded ", whose trailing blank is
  // removed while the leading one stays.
  EXPECT_EQ(BbsFit(1, 8), " Gilded");
  Scores.BbsNames[1] = "Thirteen Char";
  EXPECT_EQ(BbsFit(1, 8), "Thirteen");
  Scores.BbsNames[1] = "Thirteen Char";
  // At width 9 the cut gives "Thirteen ", and the trailing blank goes.
  EXPECT_EQ(BbsFit(1, 9), "Thirteen");

  Settings.MyBBS = 0;  // not joined yet: id 0 is this BBS
  EXPECT_EQ(BbsName(0), "Here BBS");
  // With no configured name, id 0 maps to an empty name.
  Settings.CfgBBSName.clear();
  EXPECT_EQ(BbsName(0), "");
}

TEST_F(Views, BbsCount) {
  struct Case {
    uint16_t myBbs;
    std::vector<std::string> names;
    std::vector<bool> hidden;
    int32_t count;
  };
  // Entry 0 and empty names are not counted, and neither are hidden ids. The own BBS counts once
  // when joined, whether or not it is hidden or listed. Ids beyond the hidden list count as
  // visible.
  const Case cases[] = {
      {0, {}, {}, 0},
      {3, {}, {}, 1},                                                    // not on the list yet
      {3, {"Zero", "A", "", "Me"}, {false, false, false, false}, 2},     // entry 0 never counts
      {3, {"", "A", "B", "Me"}, {false, false, true, true}, 2},          // own BBS hidden: once
      {1, {"", "A", "B"}, {false, false, false}, 2},
      {2, {"", "A", "B", "C"}, {false}, 3},                              // a short hidden list
  };
  for (const Case& c : cases) {
    Settings.MyBBS = c.myBbs;
    Scores.BbsNames = c.names;
    Scores.BbsHidden = c.hidden;
    EXPECT_EQ(BbsCount(), c.count) << c.myBbs << " of " << c.names.size();
  }
}

TEST_F(Views, KindLabels) {
  JoinLeague(20260201);
  Settings.CfgSeed = 123456789;
  Settings.LgSeed = 987654321;
  BuildView(false);
  // Locally every day's label comes from BoardKindOf under CfgSeed.
  for (int32_t k = 20260101; k <= 20260131; ++k) EXPECT_EQ(ViewKindOf(k), BoardKindOf(k)) << k;
  BuildView(true);
  bool differs = false;
  for (int32_t k = 20260101; k <= 20260131; ++k) {
    // The league view uses LeagueKindOf, here with a different seed.
    EXPECT_EQ(ViewKindOf(k), LeagueKindOf(k)) << k;
    differs |= ViewKindOf(k) != BoardKindOf(k);
  }
  EXPECT_TRUE(differs);  // before the era the league labels days as it dealt them
}

TEST_F(Views, ShortBbsListOfACacheIsHarmless) {
  JoinLeague();
  Peer(4, {"Pia", DAY, 5});
  Scores.LgPlays.push_back(txtest::MakePlay({"Lou", DAY, 6}));  // no BBS id beside it
  BuildView(true);
  // A cached play with no BBS id beside it is given BBS 0. Its higher score still ranks it first.
  EXPECT_EQ(Names(DayRanking(DAY)), "Lou@0 Pia@4");
}

}  // namespace
