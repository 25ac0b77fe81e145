// Notes go into the cells directly, never through teletype output, so they move neither the
// cursor nor anything else on the screen.
#include "app/note_line.h"

#include <string_view>

namespace kolvare {
namespace {

constexpr std::uint8_t kPanelAttribute = 0x07;

constexpr std::string_view TextOf(Note note) {
  switch (note) {
    case Note::FileChanged:
      return "File changed on disk: shown anew, nothing written";
    case Note::HeldByAnotherProgram:
      return "File held by another program: nothing written";
    case Note::ReadOnly:
      return "File is read-only: nothing written";
    case Note::NothingToUndo:
      return "Nothing to undo";
    case Note::NotAsLeft:
      return "File changed since that change: not undone";
    case Note::Undone:
      return "Last change undone";
    case Note::RecordWritten:
      return "Record written";
  }
  return "";
}

constexpr bool AllNotesFit() {
  for (const Note note : {Note::FileChanged, Note::HeldByAnotherProgram, Note::ReadOnly,
                          Note::NothingToUndo, Note::NotAsLeft, Note::Undone, Note::RecordWritten})
    if (TextOf(note).size() > screen_map::kNote.width) return false;
  return true;
}
static_assert(AllNotesFit());

Cell& CellOfNote(Console& console, int index) {
  return console.Screen().At(screen_map::kNote.column + index, screen_map::kNote.row);
}

}  // namespace

void NoteLine::Show(Console& console, Note note) {
  Clear(console);
  covered_.emplace();
  const std::string_view text = TextOf(note);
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
