// What the falling-block engine needs from the world around it: the play
// screen's drawing, the screen layer's keys, and the play record's rewrite.
// The engine holds the rules and the state; everything it shows or reads
// goes through this one interface, so a test can play a board against a
// recording fake and the play screen can draw it for a caller.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

// Effect cell code: a full row flashing before it is cleared.
inline constexpr uint8_t CELL_FLASH = 100;

class TGameScreen {
 public:
  virtual ~TGameScreen() = default;

  // Draws the well as it should look now (Game.Field, the falling piece and
  // its ghost) where it differs from what was last drawn.
  virtual void Render() = 0;
  // Redraws score, lines, level, pieces left, the bar and the rank.
  virtual void DrawStats() = 0;
  // Redraws the score value alone (after a soft-drop step).
  virtual void DrawScore() = 0;
  // The hold and next-three previews, or blanks in their place.
  virtual void DrawPreviews(bool AHide) = 0;
  // Draws one well cell with a code and records it as drawn there, so the
  // next Render puts back whatever belongs in the cell.
  virtual void PutCell(int32_t R, int32_t C, uint8_t Code) = 0;
  // Draws two event lines, the first in attribute A. The engine keeps their
  // time: ShowGameEvent calls this, and the frame loop calls ClearEvent
  // once the event's time has passed.
  virtual void ShowEvent(const std::string& L1, const std::string& L2, uint8_t A) = 0;
  // Blanks the event lines.
  virtual void ClearEvent() = 0;
  // Covers the well with a two-line panel and hides the previews; the well
  // counts as not drawn afterwards, so the next Render redraws all of it.
  virtual void CoverField(const std::string& L1, const std::string& L2) = 0;
  // Sends everything drawn so far to the caller.
  virtual void Flush() = 0;

  // The next key or K_NONE, never waiting. May end the program through the
  // kit's hang-up, idle and time-up hooks.
  virtual int32_t PollKey() = 0;
  // Flushes, then waits for a key.
  virtual int32_t WaitKey() = 0;

  // Rewrites the play record from the engine's counters.
  virtual void SaveProgress(uint8_t AStatus) = 0;
};

}  // namespace tx
