// Notes go into the cells directly, never through teletype output, so they move neither the
// cursor nor anything else on the screen.
#include "app/browser/note_line.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kPanelAttribute = 0x07;

Cell& CellOfNote(Console& console, int index) {
  return console.Screen().At(screen_map::kNote.column + index, screen_map::kNote.row);
}

}  // namespace

void NoteLine::Show(Console& console, std::string_view text) {
  Clear(console);
  if (text.empty()) return;
  covered_.emplace();
  for (int index = 0; index < screen_map::kNote.width; ++index) {
    (*covered_)[index] = CellOfNote(console, index);
    const char character = static_cast<std::size_t>(index) < text.size() ? text[index] : ' ';
    CellOfNote(console, index) = {static_cast<std::uint8_t>(character), kPanelAttribute};
  }
}

void NoteLine::Clear(Console& console) {
  if (!covered_) return;
  for (int index = 0; index < screen_map::kNote.width; ++index)
    CellOfNote(console, index) = (*covered_)[index];
  covered_.reset();
}

}  // namespace kolvare
