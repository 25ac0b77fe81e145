// The browser's one-line notes: why a key that changes a file changed nothing, or that its change
// landed where the screen does not show it. A note stands on the blank row under the fields, in the
// panel's colours, until the next key, and the cells it covered then get back exactly what they
// held.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "app/shared/screen_layout.h"
#include "platform/console/console.h"

namespace kolvare {

class NoteLine {
 public:
  // Replaces a note already shown; an empty text shows none. The text fits the row (change_words).
  void Show(Console& console, std::string_view text);
  // Nothing happens when no note is shown.
  void Clear(Console& console);
  bool Shown() const { return covered_.has_value(); }

 private:
  std::optional<std::array<Cell, screen_map::kNote.width>> covered_;
};

}  // namespace kolvare
