// Editing always writes: there is no confirmation and no way to abandon a started edit, since Esc
// ends a field just as Enter does. For a file that already has a record only the three fields
// change; everything else, comment lines included, is written back as it was loaded.
#include "app/record_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/screen_layout.h"
#include "platform/console/read_line.h"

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
  if (answer.empty()) return;
  field.fill(' ');
  std::copy_n(answer.begin(), std::min(answer.size(), N), field.begin());
}

}  // namespace

ShownChange EditEntry(Session& session) {
  Console& console = session.console;
  SauceRecord& record = session.trailer.record;
  const std::string path = EntryPath(session.entries, *session.entries.current);
  // Decided from the display the edit starts from; should the file change while the user types,
  // the write finds it no longer as shown and leaves it alone.
  const bool startsNewRecord = !session.trailer.ShownFileHasRecord();

  BlankFields(console);
  const Answers answers = AskFields(console);
  TakeAnswer(record.title, answers.title);
  TakeAnswer(record.author, answers.author);
  TakeAnswer(record.group, answers.group);
  if (startsNewRecord) session.trailer.StartNewRecord(session.clock);
  return session.trailer.WriteSauce(path);
}

}  // namespace kolvare
