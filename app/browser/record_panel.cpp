// Every display re-reads the file, in one open and one read; nothing is cached between passes.
// Fields and comment lines go out byte for byte, trailing spaces included, each byte as its glyph:
// a CR, LF or BS in a record is the file's text, never a move of the cursor. An archive whose
// record has no comment lines shows its cover in their box instead, under an edge that says it
// is the pack's and not the record's.
#include "app/browser/record_panel.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared/pack_summary.h"
#include "app/shared/screen_layout.h"
#include "catalogue/display_name.h"
#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {

namespace {

constexpr std::size_t kMostCommentRowsShown = 10;
constexpr std::string_view kFoundText = "Sauce Found    ";
constexpr std::string_view kNotFoundText = "Sauce Not Found";
constexpr std::string_view kFoundReadOnlyText = "Sauce Found (read-only)";
constexpr std::string_view kNotFoundReadOnlyText = "Sauce Not Found (read-only)";
constexpr std::string_view kTitleMissing = "N/A                                ";
constexpr std::string_view kNameMissing = "N/A                 ";
constexpr std::string_view kBoxBottom =
    "`-------------------------------------------------------------------------"
    "----'";
constexpr std::string_view kCoverBottom =
    "`- Pack cover, not part of the record ------------------------------------"
    "----'";
constexpr std::size_t kCoverColumns = 64;  // as a comment line
constexpr std::string_view kCutMark = "...";
static_assert(kTitleMissing.size() == screen_map::kTitle.width &&
              kNameMissing.size() == screen_map::kAuthor.width &&
              kNameMissing.size() == screen_map::kGroup.width &&
              kBoxBottom.size() == screen_map::kBoxWidth &&
              kCoverBottom.size() == screen_map::kBoxWidth &&
              kNotFoundReadOnlyText.size() == screen_map::kStatus.width);

template <std::size_t N>
std::string_view AsText(const std::array<std::uint8_t, N>& field) {
  return {reinterpret_cast<const char*>(field.data()), N};
}

void ShowName(Console& console, const FileEntry& entry) {
  MoveTo(console, screen_map::kName);
  console.SetForeground(0);
  console.SetBackground(7);
  console.WriteText(AsText(entry.name));
  console.SetForeground(7);
  console.SetBackground(0);
  console.WriteText("...");
}

// A name the field cuts is shown whole on the row below, itself cut with "..." at the corner, so
// names alike in their first 12 characters can be told apart; the row is blank for every other.
void ShowFullName(Console& console, const FileEntry& entry) {
  const Slot& slot = screen_map::kFullName;
  std::string shown = ShownName(entry.fileName);
  if (shown.size() <= entry.name.size()) shown.clear();
  if (shown.size() > static_cast<std::size_t>(slot.width))
    shown = shown.substr(0, slot.width - kCutMark.size()).append(kCutMark);
  shown.resize(slot.width, ' ');
  MoveTo(console, slot);
  console.WriteText(shown);
}

// Written where ShowName left the cursor; the cells a longer text of an earlier display used
// get the logo's own back, so a writable file's row is the same as if none had been shown.
void ShowStatus(Console& console, bool found, bool readOnly) {
  std::string_view text = found ? kFoundText : kNotFoundText;
  if (readOnly) text = found ? kFoundReadOnlyText : kNotFoundReadOnlyText;
  console.WriteText(text);
  const Slot& slot = screen_map::kStatus;
  const int used = static_cast<int>(text.size());
  ShowLogoCells(console, {slot.column + used, slot.row, slot.width - used});
}

void ShowFields(Console& console, const SauceRecord& record) {
  MoveTo(console, screen_map::kTitle);
  console.WriteGlyphs(AsText(record.title));
  MoveTo(console, screen_map::kAuthor);
  console.WriteGlyphs(AsText(record.author));
  MoveTo(console, screen_map::kGroup);
  console.WriteGlyphs(AsText(record.group));
}

void ShowMissingFields(Console& console) {
  MoveTo(console, screen_map::kTitle);
  console.WriteText(kTitleMissing);
  MoveTo(console, screen_map::kAuthor);
  console.WriteText(kNameMissing);
  MoveTo(console, screen_map::kGroup);
  console.WriteText(kNameMissing);
}

void ShowCommentBox(Console& console, std::span<const CommentLine> lines) {
  OpenBox(console);
  for (const CommentLine& line : lines) {
    console.WriteText("| ");
    console.WriteGlyphs(AsText(line));
    console.MoveCursor(screen_map::kBoxWidth, console.CursorRow());
    console.WriteText("|");
    console.NewLine();
  }
  console.WriteText(kBoxBottom);
}

// The cover's UTF-8 lines as rows of glyphs, cut to a comment line's width; a character the
// screen has no glyph for shows as "?".
std::vector<std::string> CoverRows(std::string_view cover) {
  std::vector<std::string> rows(1);
  while (!cover.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(cover);
    const std::size_t used = std::max<std::size_t>(decoded.length, 1);
    cover.remove_prefix(used);
    if (decoded.length == 1 && decoded.character == '\n') {
      rows.emplace_back();
      continue;
    }
    const std::optional<std::uint8_t> glyph =
        decoded.length == 0 ? std::nullopt : Cp437Byte(decoded.character);
    if (rows.back().size() < kCoverColumns) rows.back() += static_cast<char>(glyph.value_or('?'));
  }
  while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
  if (rows.size() > kMostCommentRowsShown) rows.resize(kMostCommentRowsShown);
  return rows;
}

void ShowCoverBox(Console& console, const std::vector<std::string>& rows) {
  OpenBox(console);
  for (std::string row : rows) {
    row.resize(kCoverColumns, ' ');
    console.WriteText("| ");
    console.WriteGlyphs(row);
    console.MoveCursor(screen_map::kBoxWidth, console.CursorRow());
    console.WriteText("|");
    console.NewLine();
  }
  console.WriteText(kCoverBottom);
}

void ShowCoverOfPack(Console& console, const std::string& path) {
  const std::optional<PackSummary> pack = SummaryOfPack(path);
  if (!pack) return;
  const std::vector<std::string> rows = CoverRows(pack->cover);
  if (!rows.empty()) ShowCoverBox(console, rows);
}

}  // namespace

void ShowEntry(Session& session, const FileEntry& entry) {
  Console& console = session.console;
  TrailerStore& trailer = session.trailer;
  const std::string path = EntryPath(session.entries, entry);

  ShowName(console, entry);
  const bool found = trailer.ReadSauce(path);
  ShowStatus(console, found, trailer.ShownFileIsReadOnly());
  if (found) {
    const Trailer& shown = trailer.ShownTrailer();
    ShowFields(console, shown.record);
    ClearBox(console);
    const std::size_t lines = std::min(shown.lines.size(), kMostCommentRowsShown);
    if (lines > 0)
      ShowCommentBox(console, std::span(shown.lines).first(lines));
    else
      ShowCoverOfPack(console, path);
  } else {
    ShowMissingFields(console);
    ClearBox(console);
    ShowCoverOfPack(console, path);
  }
  ShowFullName(console, entry);
  console.MoveCursor(1, 2);
}

}  // namespace kolvare
