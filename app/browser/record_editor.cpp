// Editing always writes: there is no confirmation and no way to abandon a started edit, since Esc
// ends a field just as Enter does. The change sets all three texts, so the carry-over of empty
// answers is decided here and nowhere else; for a file that already has a record everything else,
// comment lines included, is written back as it was shown.
#include "app/browser/record_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/shared/pack_change.h"
#include "app/shared/screen_layout.h"
#include "platform/console/read_line.h"
#include "sauce/field_text.h"

namespace kolvare {

namespace {

void BlankFields(Console& console) {
  for (const Slot& slot : {screen_map::kTitle, screen_map::kAuthor, screen_map::kGroup}) {
    MoveTo(console, slot);
    console.WriteText(std::string(slot.width, ' '));
  }
}

struct Answers {
  std::string title;
  std::string author;
  std::string group;
};

Answers AskFields(Console& console) {
  Answers answers;
  MoveTo(console, screen_map::kTitle);
  console.CursorOn();
  answers.title = ReadLine(console, screen_map::kTitle.width);
  MoveTo(console, screen_map::kAuthor);
  answers.author = ReadLine(console, screen_map::kAuthor.width);
  MoveTo(console, screen_map::kGroup);
  answers.group = ReadLine(console, screen_map::kGroup.width);
  console.CursorOff();
  return answers;
}

// An answer goes over a field of spaces, so what was typed ends up padded; an empty answer keeps
// the field's old value.
template <std::size_t N>
void TakeAnswer(std::array<std::uint8_t, N>& field, const std::string& answer) {
  if (!answer.empty()) PutPadded(field, answer);
}

}  // namespace

ChangeOutcome EditEntry(Session& session) {
  Console& console = session.console;
  TrailerStore& shown = session.trailer;
  const std::string path = EntryPath(session.entries, *session.entries.current);

  BlankFields(console);
  const Answers answers = AskFields(console);
  // The carry-over: an empty answer keeps the field's last value. For a file with a record that
  // is its own, which the display in front of this edit put here; for a file without one, the
  // texts of the last record shown or typed in this run. The change then sets all three.
  RecordTexts& texts = shown.workingTexts;
  TakeAnswer(texts.title, answers.title);
  TakeAnswer(texts.author, answers.author);
  TakeAnswer(texts.group, answers.group);
  if (!shown.ShownTail()) return {ChangeResult::NothingToChange};
  TrailerChange change;
  change.title = texts.title;
  change.author = texts.author;
  change.group = texts.group;
  return ChangeShownTrailer(session.files, path, change, session.clock, shown.ShownTail());
}

}  // namespace kolvare
