// The record panel: what one display puts on rows 6-24 for files with and without a trailer, and
// the texts it leaves for the editor's empty answers.
#include "app/browser/record_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "app/shared/screen_layout.h"
#include "pack/pack_folders.h"
#include "platform/console/cp437_text.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/zip_builder.h"

namespace kolvare::testing {
namespace {

const std::string kBoxBottom =
    "`-----------------------------------------------------------------------------'";
const std::string kBlankBoxRow(79, ' ');

// Content, end-of-file marker, comment block when there are lines, record.
std::string ArtFile(RecordFields fields, const std::vector<std::string>& lines = {}) {
  std::string bytes = "\x1b[0mart\x1a";
  if (!lines.empty()) bytes += CommentBlockBytes(lines);
  return bytes + RecordBytes(fields);
}

RecordFields WithComments(int count) {
  RecordFields fields;
  fields.comments = static_cast<std::uint8_t>(count);
  return fields;
}

FileEntry& Entry(SessionRig& s, int index) {
  FileEntry* entry = s.session.entries.head;
  while (index-- > 0) entry = entry->next;
  return *entry;
}

void ExpectBoxAreaBlankFrom(const VideoMemory& video, int firstBlankRow) {
  for (int row = firstBlankRow; row <= 24; ++row)
    EXPECT_EQ(CellsText(video, row, 1, 79), kBlankBoxRow) << "row " << row;
}

TEST(RecordPanel, FileWithRecordShowsNameStatusAndFields) {
  SessionRig s;
  RecordFields fields;
  fields.title = "Dark Tower";
  fields.author = "somebody";
  fields.group = "Crew";
  s.AddFile("TOWER.ANS", ArtFile(fields));
  ShowEntry(s.session, Entry(s, 0));

  const VideoMemory& video = s.rig.video;
  EXPECT_EQ(CellsText(video, 6, 15, 44), "TOWER.ANS   ...Sauce Found    ");
  EXPECT_EQ(RowAttributes(video, 6, 15, 27), "70 70 70 70 70 70 70 70 70 70 70 70 07");
  EXPECT_EQ(RowAttributes(video, 6, 44, 44), "07");
  EXPECT_EQ(CellsText(video, 8, 11, 45), Padded("Dark Tower", 35));
  EXPECT_EQ(CellsText(video, 9, 11, 30), Padded("somebody", 20));
  EXPECT_EQ(CellsText(video, 10, 11, 30), Padded("Crew", 20));
  EXPECT_EQ(RowAttributes(video, 8, 11, 12), "07 07");
  EXPECT_EQ(video.At(79, 12).character, ' ');
  EXPECT_EQ(video.At(79, 13).character, ' ');
  ExpectBoxAreaBlankFrom(video, 14);
  EXPECT_EQ(video.cursorColumn, 1);
  EXPECT_EQ(video.cursorRow, 2);

  const Bytes<35>& title = s.session.trailer.workingTexts.title;
  EXPECT_EQ(std::string(title.begin(), title.end()), Padded("Dark Tower", 35));
}

TEST(RecordPanel, FileWithoutRecordShowsNotAvailableAndKeepsTheWorkingRecord) {
  SessionRig s;
  s.AddFile("A.ANS", ArtFile(WithComments(2), NumberedLines(2)));
  s.AddFile("B.TXT", "plain text, no trailer\x1a");
  ShowEntry(s.session, Entry(s, 0));
  const RecordTexts before = s.session.trailer.workingTexts;
  ShowEntry(s.session, Entry(s, 1));

  const VideoMemory& video = s.rig.video;
  EXPECT_EQ(CellsText(video, 6, 15, 44), "B.TXT       ...Sauce Not Found");
  EXPECT_EQ(CellsText(video, 8, 11, 45), Padded("N/A", 35));
  EXPECT_EQ(CellsText(video, 9, 11, 30), Padded("N/A", 20));
  EXPECT_EQ(CellsText(video, 10, 11, 30), Padded("N/A", 20));
  EXPECT_EQ(video.At(79, 12).character, ' ');
  EXPECT_EQ(video.At(79, 13).character, ' ');
  ExpectBoxAreaBlankFrom(video, 14);
  EXPECT_EQ(video.cursorRow, 2);
  EXPECT_EQ(0, std::memcmp(&before, &s.session.trailer.workingTexts, sizeof before));
}

TEST(RecordPanel, AMissingFileShowsAsNotFound) {
  SessionRig s;
  s.AddFile("MISSING.ANS", "");
  std::remove(s.Path("MISSING.ANS").c_str());
  ShowEntry(s.session, Entry(s, 0));
  EXPECT_EQ(CellsText(s.rig.video, 6, 30, 56), Padded("Sauce Not Found", 27));
}

// Under the logo, as the program shows it: a read-only file differs from a writable twin on row 6
// only, and once a writable file is shown again the screen is the writable one's cell for cell.
TEST(RecordPanel, AReadOnlyFileShowsItsRecordAndLinesWithItsStatusMarked) {
  SessionRig s;
  ShowLogo(s.rig.console);
  const std::string art = ArtFile(WithComments(2), NumberedLines(2));
  s.AddFile("A.ANS", art);
  s.AddFile("B.ANS", art);
  s.AddFile("C.TXT", "plain");
  for (const char* name : {"B.ANS", "C.TXT"}) chmod(s.Path(name).c_str(), 0444);
  ShowEntry(s.session, Entry(s, 0));
  const VideoMemory writable = s.rig.video;

  ShowEntry(s.session, Entry(s, 1));
  EXPECT_EQ(RowText(s.rig.video, 6),
            Padded("  File  :     B.ANS       ...Sauce Found (read-only)", 80));
  EXPECT_EQ(RowAttributes(s.rig.video, 6, 27, 52), RowAttributes(writable, 6, 27, 52));
  for (int row = 7; row <= 25; ++row)
    EXPECT_EQ(RowText(s.rig.video, row), RowText(writable, row)) << "row " << row;

  ShowEntry(s.session, Entry(s, 2));
  EXPECT_EQ(RowText(s.rig.video, 6),
            Padded("  File  :     C.TXT       ...Sauce Not Found (read-only)", 80));
  ShowEntry(s.session, Entry(s, 1));
  ShowEntry(s.session, Entry(s, 0));
  EXPECT_EQ(s.rig.video.cells, writable.cells);
}

TEST(RecordPanel, CommentBoxHangsFromTheCornerAndEndsBelowTheLastLine) {
  SessionRig s;
  s.AddFile("EIGHT.ANS", ArtFile(WithComments(8), NumberedLines(8)));
  s.AddFile("THREE.ANS", ArtFile(WithComments(3), {"first", "second", "third"}));
  ShowEntry(s.session, Entry(s, 0));
  EXPECT_EQ(CellsText(s.rig.video, 22, 1, 79), kBoxBottom);
  ShowEntry(s.session, Entry(s, 1));

  const VideoMemory& video = s.rig.video;
  EXPECT_EQ("\n" + ScreenRows(video, 12, 18), R"(
                                                                              :
                                                                              |
| first                                                                       |
| second                                                                      |
| third                                                                       |
`-----------------------------------------------------------------------------'

)");
  ExpectBoxAreaBlankFrom(video, 18);
  EXPECT_EQ(RowAttributes(video, 14, 1, 2), "07 07");
  EXPECT_EQ(video.cursorRow, 2);
}

TEST(RecordPanel, ShowsAtMostTenCommentLines) {
  SessionRig s;
  s.AddFile("MANY.ANS", ArtFile(WithComments(25), NumberedLines(25)));
  ShowEntry(s.session, Entry(s, 0));
  EXPECT_EQ("\n" + ScreenRows(s.rig.video, 14, 25), R"(
| comment 1                                                                   |
| comment 2                                                                   |
| comment 3                                                                   |
| comment 4                                                                   |
| comment 5                                                                   |
| comment 6                                                                   |
| comment 7                                                                   |
| comment 8                                                                   |
| comment 9                                                                   |
| comment 10                                                                  |
`-----------------------------------------------------------------------------'

)");
}

TEST(RecordPanel, NoCommentsAfterABoxLeavesTheBoxAreaAndCornerBlank) {
  SessionRig s;
  s.AddFile("A.ANS", ArtFile(WithComments(10), NumberedLines(10)));
  s.AddFile("B.ANS", ArtFile(WithComments(0)));
  ShowEntry(s.session, Entry(s, 0));
  ShowEntry(s.session, Entry(s, 1));
  EXPECT_EQ(CellsText(s.rig.video, 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(s.rig.video.At(79, 12).character, ' ');
  EXPECT_EQ(s.rig.video.At(79, 13).character, ' ');
  ExpectBoxAreaBlankFrom(s.rig.video, 14);
}

// A record that counts lines but has no block of its own must not show the lines another file
// left in the store.
TEST(RecordPanel, RecordWithoutItsCommentBlockShowsNoStaleLines) {
  SessionRig s;
  s.AddFile("A.ANS", ArtFile(WithComments(3), {"left behind", "by", "another file"}));
  s.AddFile("B.ANS", "art\x1a" + RecordBytes(WithComments(3)));
  ShowEntry(s.session, Entry(s, 0));
  ShowEntry(s.session, Entry(s, 1));
  EXPECT_EQ(CellsText(s.rig.video, 6, 30, 44), "Sauce Found    ");
  EXPECT_EQ(s.rig.video.At(79, 12).character, ' ');
  ExpectBoxAreaBlankFrom(s.rig.video, 14);
}

// A record's CR, LF and BS are its text: each shows as its glyph where it stands, and nothing
// else on the screen moves, the logo, the note row and the box's frame included.
TEST(RecordPanel, EveryFieldByteShowsAsItsGlyphAndMovesNothing) {
  SessionRig s;
  RecordFields fields = WithComments(2);
  fields.title = "Nice\r\n\n\nFile is read-only: nothing written";
  fields.author = std::string("ab\0cd\b\b\bx", 9);
  s.AddFile("CTRL.ANS", ArtFile(fields, {std::string(64, '\n'), "next\r"}));
  ShowLogo(s.rig.console);
  const VideoMemory logo = s.rig.video;
  ShowEntry(s.session, Entry(s, 0));
  const VideoMemory& video = s.rig.video;
  const auto shown = [&](int row, int first, int last) {
    const std::string bytes = CellsText(video, row, first, last);
    return Utf8FromCp437({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                         ControlBytes::Pictured);
  };
  const std::string title = "File is read-only: nothing written";
  EXPECT_EQ(shown(8, 11, 45), "Nice\u266A\u25D9\u25D9\u25D9" + title.substr(0, 27));
  EXPECT_EQ(shown(9, 11, 30), "ab cd\u25D8\u25D8\u25D8x" + std::string(11, ' '));
  EXPECT_EQ(video.At(13, 9).character, 0);  // a zero byte shows blank
  std::string lineFeeds;
  for (int index = 0; index < 64; ++index) lineFeeds += "\u25D9";
  EXPECT_EQ(shown(14, 1, 79), "| " + lineFeeds + std::string(12, ' ') + "|");
  EXPECT_EQ(shown(15, 1, 79), "| next\u266A" + std::string(71, ' ') + "|");
  EXPECT_EQ(CellsText(video, 16, 1, 79), kBoxBottom);
  ExpectBoxAreaBlankFrom(video, 17);
  // Everything of the logo but the cells the panel writes, row 11 (the note row) whole.
  const struct {
    int row, first, last;
  } kLogoCells[] = {{1, 1, 80},  {2, 1, 80},   {3, 1, 80},  {4, 1, 80},  {5, 1, 80},
                    {7, 1, 80},  {8, 1, 10},   {8, 46, 80}, {9, 1, 10},  {9, 31, 80},
                    {10, 1, 10}, {10, 31, 80}, {11, 1, 80}, {12, 1, 78}, {13, 1, 78}};
  for (const auto& cells : kLogoCells) {
    EXPECT_EQ(CellsText(video, cells.row, cells.first, cells.last),
              CellsText(logo, cells.row, cells.first, cells.last))
        << "row " << cells.row;
  }
  EXPECT_EQ(video.cursorRow, 2);
}

// Names alike in their first 12 characters are told apart on the blank row under the name; a name
// that fits the field changes nothing there, and a name too long for the row is cut at the corner.
TEST(RecordPanel, ACutNameIsShownWholeOnTheRowBelow) {
  SessionRig s;
  const std::string longest =
      "a_name_of_a_piece_that_goes_on_and_on_well_past_the_corner_of_the_box.ans";
  s.AddFile("activitypub_inbox.ans", "inbox");
  s.AddFile("activitypub_outbox.ans", "outbox");
  s.AddFile("ABCDEFGH.ANS", "fits");
  s.AddFile("\xC3\xA9t\xC3\xA9_en_couleurs.ans", "utf8");
  s.AddFile(longest, "long");
  const VideoMemory& video = s.rig.video;
  ShowLogo(s.rig.console);

  ShowEntry(s.session, Entry(s, 2));
  EXPECT_EQ("\n" + ScreenRows(video, 6, 7), R"(
  File  :     activitypub_...Sauce Not Found
              activitypub_outbox.ans
)");
  EXPECT_EQ(RowAttributes(video, 7, 15, 16), "07 07");
  ShowEntry(s.session, Entry(s, 1));
  EXPECT_EQ("\n" + ScreenRows(video, 6, 7), R"(
  File  :     activitypub_...Sauce Not Found
              activitypub_inbox.ans
)");
  ShowEntry(s.session, Entry(s, 3));
  EXPECT_EQ("\n" + ScreenRows(video, 6, 7), R"(
  File  :     a_name_of_a_...Sauce Not Found
              a_name_of_a_piece_that_goes_on_and_on_well_past_the_corner_of_...
)");
  EXPECT_EQ(CellsText(video, 7, 77, 80), "... ");  // the corner column is the last one used
  ShowEntry(s.session, Entry(s, 4));
  EXPECT_EQ("\n" + ScreenRows(video, 6, 7),
            "\n  File  :     \x82t\x82_en_coule...Sauce Not Found\n"
            "              \x82t\x82_en_couleurs.ans\n");
  ShowEntry(s.session, Entry(s, 0));
  EXPECT_EQ("\n" + ScreenRows(video, 6, 7), R"(
  File  :     ABCDEFGH.ANS...Sauce Not Found

)");
  EXPECT_EQ(RowText(video, 7), std::string(80, ' '));
  EXPECT_EQ(RowAttributes(video, 7, 15, 15), "07");
}

}  // namespace
}  // namespace kolvare::testing

namespace kolvare::testing {
namespace {

// An archive's cover stands in the comment box under an edge of its own, ten rows of 64 at most;
// comment lines of the archive's own record come first.
TEST(RecordPanel, AnArchiveShowsItsCoverWhereItsRecordHasNoCommentLines) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  std::string diz;
  for (int line = 1; line <= 12; ++line) diz += "line " + std::to_string(line) + "\r\n";
  diz = "caf\x82 " + std::string(70, 'w') + "\r\n" + diz;  // cut at 64, code page 437 as it was
  SessionRig s;
  s.AddFile("COVER.ZIP", BuildZip({.members = {{.name = "FILE_ID.DIZ", .content = diz}}}));
  s.AddFile("NOTED.ZIP", BuildZip({.members = {{.name = "FILE_ID.DIZ", .content = "cover"}}}) +
                             "\x1a" + CommentBlockBytes({"own comment"}) +
                             RecordBytes(WithComments(1)));

  ShowEntry(s.session, Entry(s, 0));
  const VideoMemory& video = s.rig.video;
  EXPECT_EQ(CellsText(video, 14, 1, 79),
            "| caf\x82 " + std::string(59, 'w') + std::string(12, ' ') + "|");
  EXPECT_EQ(CellsText(video, 15, 1, 79), "| line 1" + std::string(70, ' ') + "|");
  EXPECT_EQ(CellsText(video, 23, 1, 79), "| line 9" + std::string(70, ' ') + "|");
  EXPECT_EQ(CellsText(video, 24, 1, 79),
            "`- Pack cover, not part of the record " + std::string(40, '-') + "'");

  ShowEntry(s.session, Entry(s, 1));
  EXPECT_EQ(CellsText(video, 14, 1, 79), "| own comment" + std::string(65, ' ') + "|");
  EXPECT_EQ(CellsText(video, 15, 1, 79), kBoxBottom);
  ExpectBoxAreaBlankFrom(video, 16);
}

}  // namespace
}  // namespace kolvare::testing
