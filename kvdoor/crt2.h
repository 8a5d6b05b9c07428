// The shadow of the current PC text attribute: foreground in bits 0-3,
// background in bits 4-6, blink in bit 7. The colour builders read it to
// know the background when only the foreground changes, and the local
// console draws in it, so the shadow is the console's attribute too.
#pragma once
#include <cstdint>

namespace kv {

struct TCrtState {
  uint8_t TextAttr = 7;
};
extern TCrtState Crt;

uint8_t GetTextAttr();
void SetTextAttr(uint8_t AAttr);
// The colour's low four bits and its bit 7 replace foreground and blink.
void SetTextColour(uint8_t AColour);
// Three bits of background; foreground and blink stay.
void SetTextBackground(uint8_t AColour);

}  // namespace kv
