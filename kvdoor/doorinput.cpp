// The one-line editor.
#include "kvdoor/ansi.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"

namespace kv {

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength, uint8_t AAttr) {
  const size_t vis = AVisibleLength;
  // The default is cut to AMaxLength first, so Escape can never return more than the field may
  // hold.
  const std::string def = ADefaultText.substr(0, AMaxLength);
  std::string text = def;
  const auto shown = [&](std::string_view s) {
    return APasswordCharacter ? std::string(s.size(), APasswordCharacter) : std::string(s);
  };

  const uint8_t saved = GetTextAttr();
  DoorTextAttr(AAttr);
  size_t offset = 0;  // the cursor's column within the field
  // The field redrawn from its first column; a text longer than the field
  // shows its end.
  const auto update = [&] {
    std::string out;
    if (offset > 0) out += AnsiCursorLeft(static_cast<int>(offset));
    // For example, a field of 10 holding 12 characters shows characters 3 to 12 and leaves the
    // cursor after the tenth column.
    if (text.size() >= vis) {
      out += shown(std::string_view(text).substr(text.size() - vis));
      offset = vis;
    } else {
      const size_t pad = vis - text.size();
      out += shown(text) + std::string(pad, ' ') + AnsiCursorLeft(static_cast<int>(pad));
      offset = text.size();
    }
    DoorWrite(out);
  };
  update();

  char k;
  do {
    k = DoorReadKey();
    if (k == 8 && !text.empty()) {
      text.pop_back();
      // While the text still fills the field, erasing shifts the visible window, so the whole
      // field is redrawn; otherwise one cell is blanked in place.
      if (text.size() >= vis) {
        update();
      } else {
        DoorWrite("\b \b");
        if (offset > 0) --offset;
      }
    } else if (k == 25 && !text.empty()) {
      text.clear();
      update();
    } else if (k != '\0' && AAllowedCharacters.find(k) != std::string::npos && text.size() < AMaxLength) {
      text += k;
      if (text.size() > vis) {
        update();
      } else {
        DoorWrite(std::string(1, APasswordCharacter ? APasswordCharacter : k));
        ++offset;
      }
    }
  } while (k != 13 && k != 27);

  DoorTextAttr(saved);
  DoorWriteLn();
  // Escape discards the edit and returns the trimmed default; Enter returns the edited text.
  return k == 27 ? def : text;
}

}  // namespace kv
