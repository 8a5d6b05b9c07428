// Plays a scripted board through the engine and the real play screen on a
// fake caller's line, and writes what the caller was sent, send by send,
// with what the well must show at each check point. A terminal emulator
// test reads the file and compares the screen with the layout.
//
//   playscreen_child MODE OUTFILE
//   MODE: frame   the first screen of a board with a leader to beat
//         finish  a whole board played to its end by the greedy bot
//         topout  every piece dropped where it appears, then the greying
//         pause   five pieces, a pause, and the resumed well
//         keys    the key editor: W bound to "Move left" (its key file is
//                 written beside OUTFILE)
//
// OUTFILE holds records: one type byte, a 32-bit little-endian length, then
// the payload. 'S' a send as it went on the wire; 'W' the 200 cell codes the
// well must show after the sends so far (row by row from the top); 'I' a
// line "name=value" of the engine's state.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/deal.h"
#include "core/settings.h"
#include "door/engine.h"
#include "door/keyedit.h"
#include "door/keymap.h"
#include "door/playbot.h"
#include "door/playscreen.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "support/gameline.h"
#include "kvdoor/comm.h"

namespace {

using namespace tx;

constexpr int32_t kDay = 20260105;

struct TOut {
  FILE* F = nullptr;
  std::shared_ptr<txtest::TFakeLine> Line;  // its sends are kept apart
  size_t Written = 0;  // chunks already in the file

  void Record(char type, const std::string& payload) {
    const uint32_t n = static_cast<uint32_t>(payload.size());
    const unsigned char len[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                  static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    std::fputc(type, F);
    std::fwrite(len, 1, 4, F);
    std::fwrite(payload.data(), 1, payload.size(), F);
  }
  void Sends() {
    for (; Written < Line->Chunks.size(); ++Written) Record('S', Line->Chunks[Written]);
  }
  void Well(const TShownCells& cells) {
    Sends();
    std::string w;
    for (const auto& row : cells) w.append(row.begin(), row.end());
    Record('W', w);
  }
  void Info(const std::string& name, int64_t value) { Record('I', name + "=" + std::to_string(value)); }
  void State() {
    const TGame& g = Game;
    Info("score", g.Score);
    Info("lines", g.Lines);
    Info("level", g.Level);
    Info("placed", g.Placed);
    Info("count", g.Board.PieceCount);
    Info("state", g.State);
  }
};

TDayBoard Deal(bool special) {
  Settings.CfgSpecial = special;
  TDayBoard b;
  BuildBoard(kDay, b);
  return b;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: playscreen_child frame|finish|topout|pause|keys OUTFILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  TOut out;
  out.F = std::fopen(argv[2], "wb");
  if (!out.F) return 2;

  Settings.CfgSeed = 987654321;
  Settings.CfgPieces = 50;
  Settings.PlayerName = "Test Player";
  TickClock = {true, 1'000'000};
  DefaultKeys(Bindings.KeyMap);
  auto wire = txtest::AttachSocketLine();
  wire->KeepChunks = true;
  out.Line = wire;
  txtest::TBotScreen screen(wire);

  if (mode == "frame") {
    TDayBoard b = Deal(false);
    const uint8_t first[] = {2, 0, 1, 6};  // T now; I, O, L next
    for (size_t i = 0; i < sizeof first; ++i) b.Pieces[i] = first[i];
    PlayView.Others = {5000, 1200};
    PlayView.LeaderName = "Ann Other";
    PlayView.LeaderBBS = "Far Away BBS";
    txtest::OpenBoard(b, screen);
    Render();
    ScrFlush();
    out.Well(WantedCells());
  } else if (mode == "finish" || mode == "topout") {
    screen.Bot.Rule = mode == "finish" ? txtest::TPlayBot::Greedy : txtest::TPlayBot::Stacker;
    txtest::OpenBoard(Deal(true), screen);
    int32_t placed = Game.Placed;
    while (txtest::PlayFrame()) {
      if (Game.Placed != placed) {
        placed = Game.Placed;
        out.Well(WantedCells());
      }
    }
    if (Game.State == gsTopped) {
      Game.PieceLive = false;
      Render();
      TopOutFill();
      TShownCells grey{};
      for (int32_t r = 0; r < FIELD_H; ++r)
        for (int32_t c = 0; c < FIELD_W; ++c) grey[r][c] = Game.Field[r][c] ? CELL_TOPPED : 0;
      out.Well(grey);
    } else {
      DrawStats();
      ScrFlush();
      out.Well(WantedCells());
    }
  } else if (mode == "pause") {
    txtest::OpenBoard(Deal(true), screen);
    while (Game.Placed < 5 && txtest::PlayFrame()) {
    }
    out.Well(WantedCells());
    wire->Type("PP");  // pause, and resume at once
    txtest::PlayFrame();
    out.Well(WantedCells());
  } else if (mode == "keys") {
    const std::string path = argv[2];
    const size_t slash = path.find_last_of("/\\");
    Settings.DataDir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    wire->Type("\x1b[D\rw\x1b");  // slot 4 of Move left, set it to W, leave
    EditKeys();
    ScrFlush();
  } else {
    return 2;
  }
  out.Sends();
  out.State();
  std::fclose(out.F);
  return 0;
}
