// Every display re-reads the file; nothing is cached between passes. Fields and comment lines go
// out byte for byte through teletype output, trailing spaces included.
#include "app/record_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/screen_layout.h"

namespace kolvare {

namespace {

constexpr int kMostCommentRowsShown = 10;
constexpr std::string_view kFoundText = "Sauce Found    ";
constexpr std::string_view kNotFoundText = "Sauce Not Found";
constexpr std::string_view kTitleMissing = "N/A                                ";
constexpr std::string_view kNameMissing = "N/A                 ";
constexpr std::string_view kBoxBottom =
    "`-------------------------------------------------------------------------"
    "----'";
static_assert(kTitleMissing.size() == 35 && kNameMissing.size() == 20 && kBoxBottom.size() == 79);

template <std::size_t N>
std::string_view AsText(const std::array<std::uint8_t, N>& field) {
  return {reinterpret_cast<const char*>(field.data()), N};
}

void ShowName(Console& console, const FileEntry& entry) {
  console.MoveCursor(15, 6);
  console.SetForeground(0);
  console.SetBackground(7);
  console.WriteText(AsText(entry.name));
  console.SetForeground(7);
  console.SetBackground(0);
  console.WriteText("...");
}

void ShowFields(Console& console, const SauceRecord& record) {
  console.MoveCursor(11, 8);
  console.WriteText(AsText(record.title));
  console.MoveCursor(11, 9);
  console.WriteText(AsText(record.author));
  console.MoveCursor(11, 10);
  console.WriteText(AsText(record.group));
}

void ShowMissingFields(Console& console) {
  console.MoveCursor(11, 8);
  console.WriteText(kTitleMissing);
  console.MoveCursor(11, 9);
  console.WriteText(kNameMissing);
  console.MoveCursor(11, 10);
  console.WriteText(kNameMissing);
}

// The box hangs from the corner at column 79 of rows 12 and 13; each line's right edge goes to
// column 79 of whatever row the line's own bytes left the cursor on.
void ShowCommentBox(Console& console, const CommentStore& comments, int lines) {
  console.MoveCursor(79, 12);
  console.WriteText(":");
  console.MoveCursor(79, 13);
  console.WriteText("|");
  console.NewLine();
  for (int line = 0; line < lines; ++line) {
    console.WriteText("| ");
    console.WriteText(AsText(comments.lines[line]));
    console.MoveCursor(79, console.CursorRow());
    console.WriteText("|");
    console.NewLine();
  }
  console.WriteText(kBoxBottom);
}

}  // namespace

void ShowEntry(Session& session, const FileEntry& entry) {
  Console& console = session.console;
  TrailerStore& trailer = session.trailer;
  const std::string path = EntryPath(session.entries, entry);

  ShowName(console, entry);
  if (trailer.HasSauce(path)) {
    console.WriteText(kFoundText);
    trailer.ReadSauce(path);
    ShowFields(console, trailer.record);
    ClearBox(session);
    const int lines = std::min(trailer.CommentLinesInUse(), kMostCommentRowsShown);
    if (lines > 0) ShowCommentBox(console, trailer.comments, lines);
  } else {
    console.WriteText(kNotFoundText);
    ShowMissingFields(console);
    ClearBox(session);
  }
  console.MoveCursor(1, 2);
}

}  // namespace kolvare
