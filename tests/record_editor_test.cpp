// The record editor, reached with Enter from the browser as a user reaches it: the screen while it
// asks, and the exact bytes it leaves in the file.
#include "app/browser/record_editor.h"

#include <gtest/gtest.h>

#include "app/browser/browser.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"

namespace kolvare::testing {
namespace {

constexpr KeyWord kEnter = key::kEnter;

std::string WithTrailer(const std::string& content, const RecordFields& fields,
                        const std::vector<std::string>& lines = {}) {
  return content + (lines.empty() ? "" : CommentBlockBytes(lines)) + RecordBytes(fields);
}

RecordFields SampleFields() {
  RecordFields fields;
  fields.title = "Old Title";
  fields.author = "Old Author";
  fields.group = "Old Group";
  fields.comments = 2;
  fields.filler = std::string(22, 'F');
  return fields;
}

// Enter on the entry reached by `moves`, then the three answers, then Esc to leave the browser.
void EditWith(SessionRig& s, std::vector<KeyWord> moves, const std::vector<std::string>& answers) {
  if (!moves.empty()) s.rig.device.ThenType(std::move(moves));
  s.rig.device.ThenType({kEnter});
  std::vector<KeyWord> typed;
  for (const std::string& answer : answers)
    for (const KeyWord key : Keys(answer + "\r")) typed.push_back(key);
  s.rig.device.ThenType(typed);
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
}

std::string Trailer(const std::string& bytes) {
  return bytes.substr(bytes.size() - 128);
}

TEST(EditEntry, ThreeEntersWriteTheSameTrailerBack) {
  const struct {
    const char* name;
    std::string content;
    std::string expectedContent;
  } cases[] = {
      {"MarkerBeforeTrailer", "art\x1a", "art\x1a"},
      {"NoMarker", "art", "art\x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig s;
    const std::vector<std::string> lines = {"line one", "line two"};
    s.AddFile("A.ANS", WithTrailer(c.content, SampleFields(), lines));
    EditWith(s, {}, {"", "", ""});
    EXPECT_EQ(s.FileBytes("A.ANS"), WithTrailer(c.expectedContent, SampleFields(), lines));
  }
}

// The box shows 10 lines; the record keeps all of its 255.
TEST(EditEntry, ARecordOfManyLinesIsWrittenBackWhole) {
  SessionRig s;
  RecordFields fields = SampleFields();
  fields.comments = 255;
  s.AddFile("A.ANS", WithTrailer("art\x1a", fields, NumberedLines(255)));
  EditWith(s, {}, {"New", "", ""});
  fields.title = "New";
  EXPECT_EQ(s.FileBytes("A.ANS"), WithTrailer("art\x1a", fields, NumberedLines(255)));
}

TEST(EditEntry, AsksInPlaceWithTheCursorShownAndStoresThePaddedAnswer) {
  SessionRig s;
  s.AddFile("A.ANS", WithTrailer("art\x1a", SampleFields(), {"l1", "l2"}));
  EditWith(s, {}, {"", "ab", ""});

  const auto& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  const VideoMemory& asking = screens[1];
  EXPECT_EQ(CellsText(asking, 8, 11, 45), std::string(35, ' '));
  EXPECT_EQ(CellsText(asking, 9, 11, 30), std::string(20, ' '));
  EXPECT_EQ(CellsText(asking, 10, 11, 30), std::string(20, ' '));
  EXPECT_TRUE(asking.CursorVisible());
  EXPECT_EQ(asking.cursorColumn, 11);
  EXPECT_EQ(asking.cursorRow, 8);

  RecordFields expected = SampleFields();
  expected.author = "ab";
  EXPECT_EQ(s.FileBytes("A.ANS"), WithTrailer("art\x1a", expected, {"l1", "l2"}));
  const VideoMemory& after = screens[2];
  EXPECT_FALSE(after.CursorVisible());
  EXPECT_EQ(CellsText(after, 9, 11, 30), "ab" + std::string(18, ' '));
  EXPECT_EQ(CellsText(after, 8, 11, 45), Padded("Old Title", 35));
}

TEST(EditEntry, EscEndsAFieldAndTheRecordIsStillWritten) {
  SessionRig s;
  s.AddFile("A.ANS", WithTrailer("art\x1a", SampleFields(), {"l1", "l2"}));
  s.rig.device.ThenType({kEnter});
  s.rig.device.ThenType(Keys("new\x1b\x1bg\r"));
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  RecordFields expected = SampleFields();
  expected.title = "new";
  expected.group = "g";
  EXPECT_EQ(s.FileBytes("A.ANS"), WithTrailer("art\x1a", expected, {"l1", "l2"}));
}

TEST(EditEntry, NewRecordIsDatedTodayAndMeasuresTheFile) {
  const struct {
    const char* name;
    std::string content;
    std::string expectedContent;
  } cases[] = {
      {"WithoutMarker", std::string(500, 'x'), std::string(500, 'x') + "\x1a"},
      {"EndingInMarker", std::string(499, 'x') + "\x1a", std::string(499, 'x') + "\x1a"},
      {"Empty", "", "\x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig s;
    s.clock.date = {2026, 12, 31};
    s.AddFile("NEW.TXT", c.content);
    EditWith(s, {}, {"My Title", "Me", "Us"});

    RecordFields expected;
    expected.title = "My Title";
    expected.author = "Me";
    expected.group = "Us";
    expected.date = "20261231";
    expected.fileSize = static_cast<std::uint32_t>(c.content.size() + 1);
    expected.dataType = expected.fileType = 0;
    expected.tInfo1 = expected.tInfo2 = 0;
    expected.comments = expected.flags = 0;
    expected.filler = std::string(22, ' ');
    EXPECT_EQ(s.FileBytes("NEW.TXT"), c.expectedContent + RecordBytes(expected));
    EXPECT_EQ(CellsText(s.rig.device.screensAtWait.back(), 6, 30, 44), "Sauce Found    ");
  }
}

// Tagging a pack: the Author and Group of the last record shown carry over to a file without one.
TEST(EditEntry, EmptyFieldsOfANewRecordKeepTheLastRecordsValues) {
  SessionRig s;
  s.AddFile("A.ANS", WithTrailer("art\x1a", SampleFields(), {"l1", "l2"}));
  s.AddFile("B.ANS", "plain");
  EditWith(s, {key::kDown}, {"Fresh", "", ""});
  const std::string trailer = Trailer(s.FileBytes("B.ANS"));
  EXPECT_EQ(trailer.substr(7, 35), Padded("Fresh", 35));
  EXPECT_EQ(trailer.substr(42, 20), Padded("Old Author", 20));
  EXPECT_EQ(trailer.substr(62, 20), Padded("Old Group", 20));
  EXPECT_EQ(trailer[104], 0);  // the old record's comment lines do not travel with it
  EXPECT_EQ(s.FileBytes("B.ANS").size(), 5u + 1 + 128);
}

TEST(EditEntry, EmptyFieldsBeforeAnyRecordWasLoadedAreZeroBytes) {
  SessionRig s;
  s.AddFile("B.ANS", "plain");
  EditWith(s, {}, {"", "", ""});
  const std::string trailer = Trailer(s.FileBytes("B.ANS"));
  EXPECT_EQ(trailer.substr(0, 7), "SAUCE00");
  EXPECT_EQ(trailer.substr(7, 75), std::string(75, '\0'));
}

}  // namespace
}  // namespace kolvare::testing
