// Line input reads whole key words: a character byte of 0 marks an extended key, which is ignored.
// Every other byte, control characters included, is either an editing key or text.
#include "platform/console/read_line.h"

#include <algorithm>
#include <cstdint>

#include "platform/console/key_word.h"

namespace kolvare {

namespace {
constexpr int kLongestLine = 255;
}  // namespace

std::string ReadLine(Console& console, int limit) {
  const auto room = static_cast<std::size_t>(std::clamp(limit, 0, kLongestLine));
  std::string buffer;
  for (;;) {
    const std::uint8_t character = KeyCharacter(console.ReadRawKey());
    if (character == 0) continue;  // arrows, function keys, Alt combinations, Ctrl-Break
    if (character == kEnterCharacter || character == kEscCharacter) return buffer;
    if (character == kBackspaceCharacter) {
      if (buffer.empty()) continue;
      buffer.pop_back();
      console.WriteText("\x08 \x08");
    } else if (buffer.size() < room) {
      buffer.push_back(static_cast<char>(character));
      console.SetForeground(7);
      console.WriteChar(character);
    }
  }
}

}  // namespace kolvare
