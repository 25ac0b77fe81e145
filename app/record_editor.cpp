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
#include "platform/dos/date_stamp.h"

namespace kolvare {

namespace {

template <std::size_t N>
void FillWithSpaces(std::array<std::uint8_t, N>& field) {
  field.fill(' ');
}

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
  FillWithSpaces(field);
  std::copy_n(answer.begin(), std::min(answer.size(), N), field.begin());
}

void MeasureFileSize(FileSystem& files, const std::string& path, SauceRecord& record) {
  File file;
  if (files.OpenExisting(file, path) != 0) return;
  // The field holds 32 bits; larger files keep the low bits, as any reader of the field expects.
  WriteLittleEndian32(record.fileSize, static_cast<std::uint32_t>(files.FileLength(file) + 1));
  files.CloseFile(file);
}

void CompleteNewRecord(Session& session, const std::string& path) {
  SauceRecord& record = session.trailer.record;
  std::copy_n("SAUCE", 5, record.id.begin());
  std::copy_n("00", 2, record.version.begin());
  MakeDateStamp(session.clock, record.date);
  MeasureFileSize(session.files, path, record);
  record.dataType = 0;
  record.fileType = 0;
  WriteLittleEndian16(record.tInfo1, 0);
  WriteLittleEndian16(record.tInfo2, 0);
  WriteLittleEndian16(record.tInfo3, 0);
  WriteLittleEndian16(record.tInfo4, 0);
  record.comments = 0;
  record.flags = 0;
  FillWithSpaces(record.filler);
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
  if (!session.trailer.HasSauce(path)) CompleteNewRecord(session, path);
  session.trailer.WriteSauce(path);
}

}  // namespace kolvare
