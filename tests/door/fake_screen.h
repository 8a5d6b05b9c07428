// A play screen for tests: records what the engine draws and plays keys
// from a script against the test clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "door/engine.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/ticks.h"
#include "support/gamefixture.h"

namespace txtest {

struct TEvent {
  std::string L1, L2;
  uint8_t Attr;
};

struct TCell {
  int32_t R, C;
  uint8_t Code;
};

class TFakeScreen : public tx::TGameScreen {
 public:
  // A key that the screen layer hands over once the clock has reached At.
  struct TScripted {
    int64_t At;
    int32_t Key;
  };

  void Render() override { ++Renders; }
  void DrawStats() override { ++Stats; }
  void DrawScore() override { ++ScoreDraws; }
  void DrawPreviews(bool AHide) override { ++(AHide ? HiddenPreviews : Previews); }
  void PutCell(int32_t R, int32_t C, uint8_t Code) override { Cells.push_back({R, C, Code}); }
  void ShowEvent(const std::string& L1, const std::string& L2, uint8_t A) override { Events.push_back({L1, L2, A}); }
  void ClearEvent() override { ++EventClears; }
  void CoverField(const std::string& L1, const std::string& L2) override { Covers.push_back({L1, L2, 0}); }
  void Flush() override { ++Flushes; }

  int32_t PollKey() override {
    ++Polls;
    if (Bot) {
      const int32_t k = Bot();
      if (k != tx::K_NONE) return k;
    }
    if (Keys.empty() || Keys.front().At > tx::Ticks()) return tx::K_NONE;
    const int32_t k = Keys.front().Key;
    Keys.pop_front();
    return k;
  }

  // As the screen layer waits: poll, and nap 10 ms after every empty poll.
  int32_t WaitKey() override {
    Flush();
    for (;;) {
      if (Keys.empty()) {
        // The script ran dry inside a wait: fail, and get out of any question.
        ADD_FAILURE() << "the engine waits for a key the script does not have";
        return (Dry ^= 1) ? tx::K_ENTER : 'Y';
      }
      const int32_t k = PollKey();
      if (k != tx::K_NONE) return k;
      tx::Nap(10);
    }
  }

  void SaveProgress(uint8_t AStatus) override { Saves.push_back(AStatus); }

  void Press(int32_t K) { Keys.push_back({tx::Ticks(), K}); }
  void PressAt(int64_t At, int32_t K) { Keys.push_back({At, K}); }

  std::deque<TScripted> Keys;
  std::function<int32_t()> Bot;  // consulted before the script on every poll
  std::vector<TEvent> Events;
  std::vector<TEvent> Covers;
  std::vector<TCell> Cells;
  std::vector<uint8_t> Saves;
  int Renders = 0, Stats = 0, ScoreDraws = 0, Previews = 0, HiddenPreviews = 0;
  int EventClears = 0, Flushes = 0, Polls = 0;

 private:
  int Dry = 0;
};

// A fresh engine for each test: the default keys, the test clock at AStart,
// the settings with ASeed, and the recording screen installed.
class EngineFixture : public GameFixture {
 protected:
  void StartEngine(uint32_t ASeed, int64_t AStart) {
    tx::Settings.CfgSeed = ASeed;
    ManualTicks(AStart);
    tx::DefaultKeys(tx::Bindings.KeyMap);
    tx::Game.Screen = &Scr;
  }
  TFakeScreen Scr;
};

}  // namespace txtest
