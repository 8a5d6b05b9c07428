#include "door/playscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/deal.h"
#include "core/playrec.h"
#include "core/settings.h"
#include "door/engine.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/playbot.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/ticks.h"
#include "support/gamefixture.h"

namespace {

using namespace tx;

constexpr int32_t kDay = 20260105;
const std::string kRight = "\x1b[C";

// How many cursor moves a piece of output holds: one per drawn cell in the well.
int Moves(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\x1b' && s[i + 1] == '[') {
      size_t j = i + 2;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
      if (j < s.size() && s[j] == 'H') ++n;
    }
  return n;
}

int Count(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t i = s.find(part); i != std::string::npos; i = s.find(part, i + part.size())) ++n;
  return n;
}

// What the caller's terminal holds: a tiny ANSI model that knows cursor
// moves, full SGR attributes, clearing and printing, so the well can be
// checked from the bytes that went down the line rather than from the
// screen's own record of what it drew.
struct TTerm {
  struct TCell {
    char ch = ' ';
    std::string sgr;
  };
  std::array<std::array<TCell, 80>, 24> cells{};
  int row = 0, col = 0;
  std::string sgr;
  size_t fed = 0;

  void Feed(const std::string& all) {
    for (; fed < all.size(); ++fed) {
      const char ch = all[fed];
      if (ch == '\x1b' && fed + 1 < all.size() && all[fed + 1] == '[') {
        size_t j = fed + 2;
        while (j < all.size() && !(all[j] >= '@' && all[j] <= '~')) ++j;
        if (j >= all.size()) return;
        const std::string params = all.substr(fed + 2, j - fed - 2);
        if (all[j] == 'H') {
          const size_t semi = params.find(';');
          row = std::stoi(params.substr(0, semi)) - 1;
          col = std::stoi(params.substr(semi + 1)) - 1;
        } else if (all[j] == 'm') {
          sgr = params;
        } else if (all[j] == 'J') {
          cells = {};
        }
        fed = j;
      } else if (ch == '\r') {
        col = 0;
      } else if (ch == '\n') {
        ++row;
      } else if (row >= 0 && row < 24 && col >= 0 && col < 80) {
        cells[row][col] = {ch, sgr};
        ++col;
      }
    }
  }
};

// The glyph pair and attribute the caller should see for a well code,
// written out here rather than taken from the screen's own table.
std::pair<std::string, std::string> Look(uint8_t code) {
  static const char* const fg[] = {"36", "33", "35", "32", "31", "34", "37"};
  if (code == 0) return {"\xFA ", "0;1;30;40"};
  if (code >= 1 && code <= 7) return {"\xDB\xDD", std::string("0;1;") + fg[code - 1] + ";4" + fg[code - 1][1]};
  if (code == CELL_GARBAGE) return {"\xB1\xB1", "0;37;40"};
  if (code >= CELL_GHOST && code < CELL_GHOST + 7) return {"\xB0\xB0", std::string("0;1;") + fg[code - CELL_GHOST] + ";40"};
  return {"??", "?"};
}

// Every well cell on the caller's screen shows what the game holds there.
::testing::AssertionResult CallerSeesWell(const TTerm& t) {
  const TShownCells w = WantedCells();
  for (int r = 0; r < FIELD_H; ++r)
    for (int c = 0; c < FIELD_W; ++c) {
      const auto& a = t.cells[FY - 1 + r][FX - 1 + 2 * c];
      const auto& b = t.cells[FY - 1 + r][FX + 2 * c];
      const auto [glyph, sgr] = Look(w[r][c]);
      if (std::string{a.ch, b.ch} != glyph || a.sgr != sgr || b.sgr != sgr)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " code " << int(w[r][c]);
    }
  return ::testing::AssertionSuccess();
}

class PlayScreenTest : public txtest::GameFixture {
 protected:
  void SetUp() override {
    Settings.CfgSeed = 987654321;
    Settings.CfgSpecial = false;
    Settings.PlayerName = "Test Player";
    DefaultKeys(Bindings.KeyMap);
  }

  static TDayBoard Deal(int count = -1) {
    TDayBoard b;
    BuildBoard(kDay, b);
    if (count >= 0) b.PieceCount = count;
    b.Pieces[0] = 2;  // a T first
    return b;
  }
  // The board opened and its first frame sent.
  void Open(const TDayBoard& b) {
    txtest::OpenBoard(b, scr);
    GameFrame();
  }
  std::string Drawn(void (*draw)()) {
    Screen.OutBuf.clear();
    draw();
    return Screen.OutBuf;
  }

  // The caller's screen after everything sent so far.
  ::testing::AssertionResult CallerSeesWell() {
    term.Feed(line->Sent);
    return ::CallerSeesWell(term);
  }

  TPlayScreen scr;
  TTerm term;
};

TEST_F(PlayScreenTest, EachCellCodeHasItsGlyphsAndColours) {
  struct Case {
    uint8_t code;
    std::string sgr, glyph;
  };
  const Case cases[] = {
      {0, "\x1b[0;1;30;40m", "\xFA "},       {1, "\x1b[0;1;36;46m", "\xDB\xDD"},
      {2, "\x1b[0;1;33;43m", "\xDB\xDD"},     {3, "\x1b[0;1;35;45m", "\xDB\xDD"},
      {4, "\x1b[0;1;32;42m", "\xDB\xDD"},     {5, "\x1b[0;1;31;41m", "\xDB\xDD"},
      {6, "\x1b[0;1;34;44m", "\xDB\xDD"},     {7, "\x1b[0;1;37;47m", "\xDB\xDD"},
      {8, "\x1b[0;37;40m", "\xB1\xB1"},       {11, "\x1b[0;1;36;40m", "\xB0\xB0"},
      {13, "\x1b[0;1;35;40m", "\xB0\xB0"},    {17, "\x1b[0;1;37;40m", "\xB0\xB0"},
      {CELL_FLASH, "\x1b[0;1;37;40m", "\xDB\xDB"}, {CELL_TOPPED, "\x1b[0;1;30;40m", "\xB1\xB1"},
      {42, "\x1b[0;37;40m", "  "},
  };
  for (const Case& c : cases) {
    Screen.CurAttr = -1;
    Screen.OutBuf.clear();
    PutCell(19, 9, c.code);
    EXPECT_EQ(Screen.OutBuf, "\x1b[22;49H" + c.sgr + c.glyph) << int(c.code);
    EXPECT_EQ(PlayView.Shown[19][9], c.code);
  }
  // The top left cell, and an attribute already in force is not sent again.
  Screen.OutBuf.clear();
  PutCell(0, 0, 42);
  EXPECT_EQ(Screen.OutBuf, "\x1b[3;31H  ");
}

TEST_F(PlayScreenTest, AFrameSendsOnlyWhatChangedInOneWrite) {
  Open(Deal());
  const int opened = line->Sends;
  EXPECT_EQ(opened, 2);  // the board's first screen, then the first frame

  // Nothing moved: an idle frame sends nothing at all.
  for (int i = 0; i < 5; ++i) GameFrame();
  EXPECT_EQ(line->Sends, opened);
  EXPECT_TRUE(Screen.OutBuf.empty());

  // One column right: the T's four cells and its ghost's four change, in one send.
  const size_t before = line->Sent.size();
  line->Type(kRight);
  GameFrame();
  EXPECT_EQ(line->Sends, opened + 1);
  const std::string sent = line->Sent.substr(before);
  EXPECT_EQ(Moves(sent), 8);
  EXPECT_EQ(Count(sent, "\xDB\xDD"), 2);  // two cells newly covered by the piece
  EXPECT_EQ(Count(sent, "\xB0\xB0"), 2);  // and two by its ghost
  EXPECT_EQ(Count(sent, "\xFA "), 4);     // four uncovered

  // Gravity moves the piece one row: again only what changed.
  const size_t before2 = line->Sent.size();
  TickClock.Now += FALLMS[0];
  GameFrame();
  const std::string fell = line->Sent.substr(before2);
  EXPECT_GT(Moves(fell), 0);
  EXPECT_LE(Moves(fell), 6);
  EXPECT_TRUE(CallerSeesWell());
}

TEST_F(PlayScreenTest, CoveredWellIsRedrawnWholeOnceThenOnlyChanges) {
  Open(Deal());
  CoverField("P A U S E D", "P to resume");
  ScrFlush();
  auto frame = [&] {
    const size_t before = line->Sent.size();
    Render();
    ScrFlush();
    return line->Sent.substr(before);
  };
  EXPECT_EQ(Moves(frame()), FIELD_W * FIELD_H);
  EXPECT_TRUE(CallerSeesWell());
  EXPECT_EQ(frame(), "");
  line->Type(kRight);
  GameFrame();
  EXPECT_TRUE(CallerSeesWell());
}

TEST_F(PlayScreenTest, PauseAndQuitQuestionCoverTheWell) {
  Open(Deal());
  const size_t before = line->Sent.size();
  line->Type("PP");
  GameFrame();
  const std::string sent = line->Sent.substr(before);
  EXPECT_NE(sent.find("\x1b[12;31H    P A U S E D     "), std::string::npos);
  EXPECT_NE(sent.find("\x1b[13;31H\x1b[0;37;40m    P to resume     "), std::string::npos);
  EXPECT_EQ(Game.State, gsPlay);
  EXPECT_TRUE(CallerSeesWell());

  line->Type("qn");
  GameFrame();
  EXPECT_EQ(Game.State, gsPlay);
  line->Type("QY");
  GameFrame();
  EXPECT_EQ(Game.State, gsQuit);
  EXPECT_NE(line->Sent.find("QUIT THIS BOARD?"), std::string::npos);
  EXPECT_NE(line->Sent.find("Score stands.  Y / N"), std::string::npos);
}

TEST_F(PlayScreenTest, GhostLiesUnderThePieceOrNowhere) {
  Open(Deal());
  auto ghosts = [] {
    int n = 0;
    for (const auto& row : WantedCells())
      for (uint8_t c : row) n += c >= CELL_GHOST && c < CELL_GHOST + 7;
    return n;
  };
  EXPECT_EQ(ghosts(), 4);
  Game.ShowGhost = false;
  InvalidateField();
  EXPECT_EQ(Count(Drawn(Render), "\xB0\xB0"), 0);
  EXPECT_EQ(ghosts(), 0);

  Game.ShowGhost = true;
  while (Fits(Game.CurP, Game.CurR, Game.CurX, Game.CurY + 1)) ++Game.CurY;
  EXPECT_EQ(ghosts(), 0);  // resting: the piece covers its ghost
}

TEST_F(PlayScreenTest, StatsBarRankAndScoreToBeat) {
  struct Case {
    int32_t count, placed, score;
    std::vector<int32_t> others;
    bool sealed;
    int marks;
    std::string left, rank, toBeat;
  };
  const Case cases[] = {
      {50, 25, 0, {}, false, 10, "25 of 50", "#1 of 1", "You are first in!"},
      {50, 49, 0, {}, false, 1, "1 of 50", "#1 of 1", "You are first in!"},
      {50, 50, 0, {}, false, 0, "0 of 50", "#1 of 1", "You are first in!"},
      {20, 0, 300, {500, 300}, false, 20, "20 of 20", "#2 of 3", "Ann"},
      {20, 0, 301, {500, 300}, false, 20, "20 of 20", "#2 of 3", "Ann"},
      {20, 0, 299, {500, 300}, false, 20, "20 of 20", "#3 of 3", "Ann"},
      {20, 0, 9000, {500}, true, 20, "20 of 20", "Sealed until Jan 05", "Sealed until Jan 05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + " " + c.rank);
    Game.Board = Deal(c.count);
    Game.Placed = c.placed;
    Game.Score = c.score;
    PlayView.Others = c.others;
    PlayView.LeaderName = "Ann";
    PlayView.Sealed = c.sealed;
    const std::string stats = Drawn(DrawStats);
    EXPECT_EQ(Count(stats, "\xFE"), c.marks);
    EXPECT_EQ(Count(stats, "\xFA"), 20 - c.marks);
    EXPECT_NE(stats.find("\x1b[18;5H" + PadR(c.left, 20)), std::string::npos);
    EXPECT_NE(stats.find("\x1b[22;5H"), std::string::npos);
    EXPECT_NE(stats.find(PadR(c.rank, 20)), std::string::npos);
    EXPECT_NE(Drawn(DrawFrame).find(c.toBeat), std::string::npos);
  }
}

TEST_F(PlayScreenTest, PreviewsShowHoldAndTheNextPiecesLeft) {
  TDayBoard b = Deal(3);
  b.Pieces = {};
  b.Pieces[0] = 0;
  b.Pieces[1] = 1;
  b.Pieces[2] = 6;
  Game.Board = b;
  Game.HoldP = -1;
  Game.NextIdx = 1;  // O and L still to come
  std::string out = Drawn([] { DrawPreviews(false); });
  EXPECT_EQ(Count(out, "\xDB\xDD"), 8);
  EXPECT_NE(out.find("\x1b[4;61H\x1b[0;1;33;43m\xDB\xDD"), std::string::npos);  // O, centred
  EXPECT_NE(out.find("\x1b[7;64H\x1b[0;1;37;47m\xDB\xDD"), std::string::npos);  // L, shifted one column
  ASSERT_NE(out.find("\x1b[10;59H"), std::string::npos);
  EXPECT_EQ(Count(out.substr(out.find("\x1b[10;59H")), "\xDB"), 0) << "the third place stays blank";

  Game.NextIdx = 3;
  Game.HoldP = 0;
  out = Drawn([] { DrawPreviews(false); });
  EXPECT_EQ(Count(out, "\xDB\xDD"), 4);  // only the held I, never among the next
  EXPECT_NE(out.find("\x1b[4;8H\x1b[0;1;36;46m\xDB\xDD"), std::string::npos);

  out = Drawn([] { DrawPreviews(true); });
  EXPECT_EQ(Count(out, "\xDB\xDD"), 0);
  EXPECT_EQ(Moves(out), 8);  // four places of two blank rows
}

TEST_F(PlayScreenTest, EventLinesAndHelpBar) {
  // Each event shows whole, up to the screen's edge (25 columns from 56),
  // and clearing blanks all of it.
  struct Case {
    std::string l1, l2;
    uint8_t attr;
    std::string sgr1;
  } cases[] = {
      {"SINGLE", "+400   combo x3", 0x0B, "\x1b[0;1;36;40m"},
      {"TOPPED OUT", "The stack hit the ceiling", 0x0C, "\x1b[0;1;31;40m"},
      {"ALL PIECES PLACED!", "+1,600 bonus", 0x0A, "\x1b[0;1;32;40m"},
  };
  for (const Case& c : cases) {
    Screen.CurAttr = -1;
    Screen.OutBuf.clear();
    ShowEvent(c.l1, c.l2, c.attr);
    EXPECT_EQ(Screen.OutBuf, "\x1b[19;56H" + c.sgr1 + c.l1 + std::string(25 - c.l1.size(), ' ') +
                                 "\x1b[20;56H\x1b[0;1;37;40m" + c.l2 + std::string(25 - c.l2.size(), ' '));
    Screen.OutBuf.clear();
    ClearEvent();
    EXPECT_EQ(Screen.OutBuf, "\x1b[19;56H\x1b[0;37;40m" + std::string(25, ' ') + "\x1b[20;56H" + std::string(25, ' '));
  }

  const std::string def = "Left/Right Move  Up Rotate  Down Soft  Space Drop  C Hold  P Pause  Q Quit";
  EXPECT_NE(Drawn(DrawHelp).find("\x1b[24;" + std::to_string((79 - def.size()) / 2 + 1) + "H" + def),
            std::string::npos);
  // Long key names are cut to 77 columns.
  for (auto& row : Bindings.KeyMap) row[0] = K_RIGHT;
  const std::string help = Drawn(DrawHelp);
  const std::string full = "Right/Right Move  Right Rotate  Right Soft  Right Drop  Right Hold  Right Pause  Right Quit";
  EXPECT_NE(help.find("\x1b[24;2H" + full.substr(0, 77)), std::string::npos);
  EXPECT_EQ(help.find(full.substr(0, 78)), std::string::npos);
}

TEST_F(PlayScreenTest, TopOutGreysTheStackRowByRow) {
  Open(Deal());
  for (int c = 0; c < FIELD_W; c += 2) Game.Field[FIELD_H - 1][c] = CELL_GARBAGE;
  Game.Field[5][3] = 4;
  Game.PieceLive = false;
  Render();
  ScrFlush();
  const int sends = line->Sends;
  const size_t before = line->Sent.size();
  const int64_t t0 = Ticks();
  TopOutFill();
  EXPECT_EQ(line->Sends - sends, 2);  // a row with nothing to grey sends nothing
  EXPECT_EQ(Ticks() - t0, FIELD_H * TOPOUT_ROW_MS);
  const std::string sent = line->Sent.substr(before);
  EXPECT_EQ(Moves(sent), 6);
  EXPECT_EQ(Count(sent, "\xB1\xB1"), 6);
  EXPECT_EQ(PlayView.Shown, TPlayView::Undrawn());
}

TEST_F(PlayScreenTest, ScriptedBoardsPlayToTheirEnd) {
  struct Case {
    txtest::TPlayBot::TRule rule;
    bool special;
    TState end;
  };
  const Case cases[] = {
      {txtest::TPlayBot::Greedy, false, gsFinished},
      {txtest::TPlayBot::Greedy, true, gsFinished},
      {txtest::TPlayBot::Stacker, true, gsTopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    Settings.CfgSpecial = c.special;
    Game = TGame{};
    PlayView = {};
    txtest::TBotScreen bot(line);
    bot.Bot.Rule = c.rule;
    std::vector<uint8_t> saves;
    bot.OnSave = [&](uint8_t s) { saves.push_back(s); };
    TDayBoard b;
    BuildBoard(kDay, b);
    txtest::OpenBoard(b, bot);
    int frames = 0;
    while (txtest::PlayFrame()) {
      // After every frame the caller's well is what a full redraw would show.
      ASSERT_TRUE(CallerSeesWell()) << "frame " << frames;
      ASSERT_LT(++frames, 1'000'000);
    }
    EXPECT_EQ(Game.State, c.end);
    EXPECT_EQ(saves.size(), static_cast<size_t>(Game.Placed));
    EXPECT_TRUE(std::all_of(saves.begin(), saves.end(), [](uint8_t s) { return s == ST_PLAYING; }));
    if (c.end == gsFinished) {
      EXPECT_EQ(Game.Placed, b.PieceCount);
    } else {
      EXPECT_LT(Game.Placed, b.PieceCount);
    }
  }
}

}  // namespace
