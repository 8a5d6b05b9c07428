// The score file as other nodes, a crash or a broken disk may leave it:
// loaded, ranked into the view, and appended to.
#include <cstddef>
#include <cstdint>

#include "core/corereset.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  tx::CoreReset();
  tx::Settings.DataDir = txfuzz::ScratchDir();
  tx::Settings.PlayerName = "Fuzz";
  txfuzz::PutFile("tumbrix.dat", AData, ASize);
  if (!tx::LoadPlays()) __builtin_trap();
  for (int32_t i = 0; i < tx::PlayCount(); ++i) tx::FindPlay("Fuzz", tx::Scores.Plays[static_cast<size_t>(i)].DateKey);
  tx::TPlayRec r;
  r.Sig = tx::REC_SIG;
  r.DateKey = r.PlayedKey = 20260115;
  r.Name.Set("Fuzz");
  int32_t index = -1;
  const bool added = tx::AppendPlay(r, index);
  if (added && index != static_cast<int32_t>(ASize / tx::PLAYREC_SIZE)) __builtin_trap();
  tx::CoreReset();
  return 0;
}
