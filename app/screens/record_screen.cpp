// The screen reads the file once, when it opens, and keeps that tail as what was shown: a write
// goes ahead only when the file under the name is still that file in that state, so typing for a
// while never writes over what another program did meanwhile.
#include "app/screens/record_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/screens/full_screen.h"
#include "app/screens/record_form.h"
#include "app/screens/screen_page.h"
#include "app/shared/change_words.h"
#include "app/shared/pack_change.h"
#include "app/shared/proposed_record.h"
#include "platform/console/key_word.h"
#include "platform/text/utf8.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kTextAttribute = 0x07;
constexpr std::uint8_t kBarAttribute = 0x70;
constexpr std::uint8_t kFieldAttribute = 0x1F;
constexpr std::uint8_t kCursorAttribute = 0x70;
constexpr std::uint8_t kNoteAttribute = 0x0F;
constexpr int kLabelColumn = 3;
constexpr int kValueColumn = 20;
constexpr int kLineNumberWidth = 4;

struct RecordView {
  std::string name;  // terminal text
  TrailerExamination shown;
  RecordForm form;
  // For a file without a record: the proposal shown, which a write stores as it was shown.
  RecordMaker newRecord;
  std::string note;   // why nothing was written, until the next key
  int firstLine = 0;  // the first comment line on screen
  bool written = false;
};

// What a field's value means, where the number alone does not say it.
std::string Meaning(const RecordForm& form, FormField field, const SauceRecord& record) {
  if (field == FormField::Date) {
    if (const std::optional<CalendarDate> date = DecodeDate(record.date)) return DateText(*date);
    return "not a date";
  }
  if (field == FormField::TInfo1 && record.dataType == 1 && form.Value(field) == "0") return "80";
  if (field == FormField::Font && !FontByName(form.Value(field)) && !form.Value(field).empty() &&
      form.Value(field) != "(none)")
    return "not a listed font";
  return "";
}

bool IsEdited(FormField field) {
  return field != FormField::Type && field != FormField::Ice && field != FormField::LetterSpacing &&
         field != FormField::Aspect && field != FormField::Font;
}

void DrawField(ScreenPage& page, int row, const RecordView& view, FormField field,
               const SauceRecord& record) {
  const RecordForm& form = view.form;
  const bool current = form.Current() == field;
  page.WriteText(kLabelColumn, row,
                 FieldLabel(field, FindFileType(record.dataType, record.fileType)), kTextAttribute,
                 kValueColumn - kLabelColumn - 2);
  page.WriteText(kValueColumn - 2, row, ":", kTextAttribute, 1);
  const std::string value = form.Value(field);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(value.data()),
                                            value.size());
  const int width = field == FormField::Title                                 ? 35
                    : field == FormField::Author || field == FormField::Group ? 20
                    : field == FormField::Font                                ? 22
                                                                              : 12;
  const std::uint8_t attribute = current ? kFieldAttribute : kTextAttribute;
  page.Fill(kValueColumn, row, width, attribute);
  page.WriteBytes(kValueColumn, row, bytes, attribute);
  if (current && IsEdited(field))
    page.SetAttribute(kValueColumn + static_cast<int>(form.CursorColumn()), row, kCursorAttribute);
  if (const std::string meaning = Meaning(form, field, record); !meaning.empty())
    page.WriteText(kValueColumn + width + 2, row, "(" + meaning + ")", kTextAttribute, 30);
}

// Returns the first line shown: the one shown before, moved only as far as the cursor's line needs.
int DrawComments(ScreenPage& page, int firstRow, int lastRow, const RecordView& view,
                 const ChangedTrailer& edited) {
  const RecordForm& form = view.form;
  const std::vector<std::string>& lines = form.CommentText();
  const bool current = form.Current() == FormField::Comments;
  const int visible = std::max(1, lastRow - firstRow + 1);
  const int firstLine =
      std::clamp(view.firstLine, std::max(0, form.CommentRow() - visible + 1), form.CommentRow());
  const int count = edited.lines.empty() && !current ? 0 : static_cast<int>(lines.size());
  page.WriteText(kLabelColumn, firstRow - 1,
                 "Comments: " + std::to_string(edited.record.comments) + " lines", kTextAttribute,
                 40);
  for (int index = 0; index < visible && firstLine + index < count; ++index) {
    const int line = firstLine + index;
    const int row = firstRow + index;
    char number[16];
    std::snprintf(number, sizeof number, "%3d", line + 1);
    page.WriteText(1, row, number, kTextAttribute, kLineNumberWidth);
    page.WriteText(kLineNumberWidth + 1, row, "\u2502", kTextAttribute, 1);
    const std::uint8_t attribute =
        current && line == form.CommentRow() ? kFieldAttribute : kTextAttribute;
    page.Fill(kLineNumberWidth + 2, row, static_cast<int>(kCommentLineBytes), attribute);
    const std::string& text = lines[static_cast<std::size_t>(line)];
    page.WriteBytes(kLineNumberWidth + 2, row,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    attribute);
    if (current && line == form.CommentRow())
      page.SetAttribute(kLineNumberWidth + 2 + static_cast<int>(form.CursorColumn()), row,
                        kCursorAttribute);
    page.WriteText(kLineNumberWidth + 2 + static_cast<int>(kCommentLineBytes), row, "\u2502",
                   kTextAttribute, 1);
  }
  return firstLine;
}

std::string TitleText(const RecordView& view) {
  std::string text = " " + view.name + "  ";
  if (!view.shown.trailer)
    text += "no record: this one is proposed, written only on F2";
  else
    text += "SAUCE version " + std::string(view.shown.trailer->record.version.begin(),
                                           view.shown.trailer->record.version.end());
  if (view.shown.readOnly) text += "  (read-only)";
  return text;
}

std::string KeysText(FormField current) {
  if (current == FormField::Comments)
    return " \u2191\u2193 Tab  Enter split  Bksp join  Ctrl-Y delete line  F2 write  Esc leave";
  if (current == FormField::Font)
    return " \u2191\u2193 Tab field  \u2190\u2192 Space choose  type a name to find it  F2 write  "
           "Esc leave";
  return " \u2191\u2193 Tab field  \u2190\u2192 edit/choose  Space  T today  F2 write  Esc leave";
}

// Returns the first comment line shown, which a draw after a key keeps: a draw for a new terminal
// size leaves the scrolling as the keys left it, so a screen shrunk and grown again comes back
// whole.
int Draw(Console& console, const RecordView& view) {
  ScreenPage page = PageForScreen(console);
  const ChangedTrailer edited = view.form.Edited();
  page.FillRow(1, kBarAttribute);
  page.WriteText(1, 1, TitleText(view), kBarAttribute, page.Columns());
  int row = 2;
  for (const FormField field : view.form.Fields()) {
    if (field == FormField::Comments) break;
    DrawField(page, row++, view, field, edited.record);
  }
  const int firstLine = DrawComments(page, row + 1, page.Rows() - 2, view, edited);
  std::string note = view.note.empty() ? view.form.Refusal() : view.note;
  page.WriteText(2, page.Rows() - 1, note, kNoteAttribute, page.Columns() - 1);
  page.FillRow(page.Rows(), kBarAttribute);
  page.WriteText(1, page.Rows(), KeysText(view.form.Current()), kBarAttribute, page.Columns());
  ShowPage(console, page);
  return firstLine;
}

ScreenStep Write(Session& session, const std::string& path, RecordView& view) {
  if (view.shown.readOnly) {
    view.note = ChangeWords(ChangePlace::WholeRecord, {ChangeResult::ReadOnly});
    return ScreenStep::Stay;
  }
  TrailerChange change = view.form.Change();
  change.newRecord = view.newRecord;
  const ChangeOutcome outcome =
      ChangeShownTrailer(session.files, path, change, session.clock, &view.shown.tail);
  if (outcome.result != ChangeResult::Changed) {
    view.note = ChangeWords(ChangePlace::WholeRecord, outcome);
    return ScreenStep::Stay;
  }
  session.undo.Record(path, view.shown.tail, outcome);
  view.written = true;
  return ScreenStep::Leave;
}

ScreenStep ActOnKey(Session& session, const std::string& path, RecordView& view, KeyWord key) {
  view.note.clear();
  if (key == MakeKeyWord(0, kEscCharacter)) return ScreenStep::Leave;
  if (key == MakeKeyWord(scan_code::kF2, 0)) return Write(session, path, view);
  view.form.Press(key);
  return ScreenStep::Stay;
}

}  // namespace

RecordScreenEnd EditWholeRecord(Session& session) {
  const FileEntry& entry = *session.entries.current;
  const std::string path = EntryPath(session.entries, entry);
  TrailerExamination shown = ExamineTrailer(session.files, path, Examiner::Display);
  if (shown.openCode != 0) return RecordScreenEnd::Left;
  SauceRecord record = shown.trailer ? shown.trailer->record
                                     : ProposeRecord(session.files, path, entry.fileName,
                                                     shown.Length(), session.clock);
  std::vector<CommentLine> lines =
      shown.trailer ? shown.trailer->lines : std::vector<CommentLine>{};
  RecordMaker newRecord;
  if (!shown.trailer) newRecord = [record](std::uint64_t) { return record; };
  RecordView view{PrintableUtf8(entry.fileName),
                  std::move(shown),
                  RecordForm(record, std::move(lines), session.clock),
                  std::move(newRecord),
                  {}};
  Console& console = session.console;
  RunFullScreen(console, {.draw = [&] { view.firstLine = Draw(console, view); },
                          .resized = [&](int, int) { Draw(console, view); },
                          .act = [&](KeyWord key) { return ActOnKey(session, path, view, key); }});
  return view.written ? RecordScreenEnd::Written : RecordScreenEnd::Left;
}

}  // namespace kolvare
