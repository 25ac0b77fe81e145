// Editing always writes: there is no confirmation and no way to abandon a started edit, since Esc
// ends a field just as Enter does. For a file that already has a record only the three fields
// change; everything else, comment lines included, is written back as it was loaded.
#include "app/record_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/console/read_line.h"

namespace kolvare {

namespace {

constexpr int kTitleLength = 35;
constexpr int kNameLength = 20;

void BlankFields(Console& console) {
  console.MoveCursor(11, 8);
  console.WriteText(std::string(kTitleLength, ' '));
  console.MoveCursor(11, 9);
  console.WriteText(std::string(kNameLength, ' '));
  console.MoveCursor(11, 10);
  console.WriteText(std::string(kNameLength, ' '));
}

struct Answers {
  std::string title;
  std::string author;
  std::string group;
};

Answers AskFields(Console& console) {
  Answers answers;
  console.MoveCursor(11, 8);
  console.CursorOn();
  answers.title = ReadLine(console, kTitleLength);
  console.MoveCursor(11, 9);
  answers.author = ReadLine(console, kNameLength);
  console.MoveCursor(11, 10);
  answers.group = ReadLine(console, kNameLength);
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

void EditEntry(Session& session) {
  Console& console = session.console;
  SauceRecord& record = session.trailer.record;
  const std::string path = EntryPath(session.entries, *session.entries.current);

  BlankFields(console);
  const Answers answers = AskFields(console);
  TakeAnswer(record.title, answers.title);
  TakeAnswer(record.author, answers.author);
  TakeAnswer(record.group, answers.group);
  if (!session.trailer.HasSauce(path)) session.trailer.StartNewRecord(path, session.clock);
  session.trailer.WriteSauce(path);
}

}  // namespace kolvare
