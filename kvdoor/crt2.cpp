/*
 * Keeps one shared text attribute; each setter masks in only its own bits, so a background of 1
 * over attribute 0x0E gives 0x1E.
 */
#include "kvdoor/crt2.h"

namespace kv {

TCrtState Crt;

uint8_t GetTextAttr() { return Crt.TextAttr; }

void SetTextAttr(uint8_t AAttr) { Crt.TextAttr = AAttr; }

void SetTextColour(uint8_t AColour) {
  Crt.TextAttr = static_cast<uint8_t>((Crt.TextAttr & 0x70) | (AColour & 0x8F));
}

void SetTextBackground(uint8_t AColour) {
  Crt.TextAttr = static_cast<uint8_t>((Crt.TextAttr & 0x8F) | ((AColour << 4) & 0x70));
}

}  // namespace kv
