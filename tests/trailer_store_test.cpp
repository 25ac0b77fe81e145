// The browser's view of a file and the engine's changes against fixture files built byte by byte:
// every case states the exact bytes the file must hold afterwards, and what the view holds,
// including which lines belong to the record. A change follows a display (ReadSauce) and expects
// the file as shown, as in the browser, or expects nothing in particular, as a script does.
#include "app/shared/trailer_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/console_rig.h"
#include "tests/support/file_names.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "trailer/examine_trailer.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

using testing::CommentBlockBytes;
using testing::NewRecordFields;
using testing::NumberedLines;
using testing::Padded;
using testing::ReadWholeFile;
using testing::RecordBytes;
using testing::RecordFields;
using testing::TempDir;
using testing::WriteWholeFile;

const std::string kMarker = "\x1A";

// Art-like content: printable, never 1Ah at the end, never "SAUCE" or "COMNT".
std::string Content(std::size_t bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) text += static_cast<char>('a' + i % 23);
  return text;
}

std::string Record(int comments) {
  RecordFields fields;
  fields.comments = static_cast<std::uint8_t>(comments);
  return RecordBytes(fields);
}

std::string Block(int lines) {
  return CommentBlockBytes(NumberedLines(lines));
}

std::string RecordWithVersion(const std::string& version) {
  std::string record = Record(0);
  record.replace(5, 2, version);
  return record;
}

std::string RecordWithRawFields() {
  std::string record = Record(0);
  record.replace(7, 6, std::string("\0\x07\x08\n\r\0", 6));   // Title
  record.replace(42, 20, std::string(20, '\0'));              // Author
  record.replace(90, 4, std::string("\xFF\x00\x00\x80", 4));  // FileSize
  return record;
}

struct Rig {
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
  TrailerStore store{files};
  testing::FixedClock clock;

  // A key on the file the last display showed.
  ChangeOutcome Change(const std::string& path, const TrailerEdit& edit) {
    return ChangeTrailer(files, path, edit, clock, store.ShownTail());
  }
  ChangeOutcome ShowThenChange(const std::string& path, const TrailerEdit& edit) {
    store.ReadSauce(path);
    return Change(path, edit);
  }
};

std::string RecordText(const SauceRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string LineText(const CommentLine& line) {
  return std::string(line.begin(), line.end());
}

template <std::size_t N>
Bytes<N> Field(const std::string& text) {
  Bytes<N> field;
  const std::string padded = Padded(text, N);
  std::copy(padded.begin(), padded.end(), field.begin());
  return field;
}

struct FixtureCase {
  const char* name;
  std::string file;
  int lines;
  std::string afterStrip;
  std::string afterWriteBack;  // after a display then a change that sets nothing
};

std::vector<FixtureCase> TrailerCases() {
  const std::string c = Content(100);
  return {
      {"record after marker", c + kMarker + Record(0), 0, c + kMarker, c + kMarker + Record(0)},
      {"record without marker", c + Record(0), 0, c, c + kMarker + Record(0)},
      {"two lines after marker", c + kMarker + Block(2) + Record(2), 2, c + kMarker,
       c + kMarker + Block(2) + Record(2)},
      {"three lines without marker", c + Block(3) + Record(3), 3, c,
       c + kMarker + Block(3) + Record(3)},
      {"declares two lines, no block", c + kMarker + Record(2), 0, c + kMarker,
       c + kMarker + Record(2)},
      {"block of two, record declares three", c + kMarker + Block(2) + Record(3), 0,
       c + kMarker + Block(2), c + kMarker + Block(2) + kMarker + Record(3)},
      {"block would begin before the file", "x" + Record(5), 0, "x", "x" + kMarker + Record(5)},
      {"129 bytes: marker and record", kMarker + Record(0), 0, kMarker, kMarker + Record(0)},
      {"129 bytes: one content byte", "x" + Record(0), 0, "x", "x" + kMarker + Record(0)},
      {"only a block in front", Block(2) + Record(2), 2, "", kMarker + Block(2) + Record(2)},
      {"version not 00", c + kMarker + RecordWithVersion("99"), 0, c + kMarker,
       c + kMarker + RecordWithVersion("99")},
      {"zero and control bytes in fields", c + kMarker + RecordWithRawFields(), 0, c + kMarker,
       c + kMarker + RecordWithRawFields()},
      {"100 lines", c + kMarker + Block(100) + Record(100), 100, c + kMarker,
       c + kMarker + Block(100) + Record(100)},
      {"101 lines", c + kMarker + Block(101) + Record(101), 101, c + kMarker,
       c + kMarker + Block(101) + Record(101)},
      {"255 lines without marker", c + Block(255) + Record(255), 255, c,
       c + kMarker + Block(255) + Record(255)},
  };
}

TEST(TrailerStoreTest, FilesWithATrailer) {
  for (const FixtureCase& fixture : TrailerCases()) {
    SCOPED_TRACE(fixture.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, fixture.file);
    Rig rig;

    const std::optional<Trailer> trailer = ExamineTrailer(rig.files, path).trailer;
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->layout.keptLength, fixture.afterStrip.size());

    EXPECT_TRUE(rig.store.ReadSauce(path));
    EXPECT_EQ(ReadWholeFile(path), fixture.file) << "reading changed the file";
    const Trailer& shown = rig.store.ShownTrailer();
    EXPECT_EQ(RecordText(shown.record), fixture.file.substr(fixture.file.size() - 128));
    ASSERT_EQ(shown.lines.size(), static_cast<std::size_t>(fixture.lines));
    for (int line = 1; line <= fixture.lines; ++line)
      EXPECT_EQ(LineText(shown.lines[line - 1]), Padded("comment " + std::to_string(line), 64));
    EXPECT_EQ(shown.lines.size(), trailer->lines.size());

    EXPECT_EQ(rig.Change(path, TrailerChange{}).result, ChangeResult::Changed);
    EXPECT_EQ(ReadWholeFile(path), fixture.afterWriteBack);
    rig.ShowThenChange(path, TrailerChange{});
    EXPECT_EQ(ReadWholeFile(path), fixture.afterWriteBack) << "writing twice differs from once";

    WriteWholeFile(path, fixture.file);
    EXPECT_EQ(rig.ShowThenChange(path, TrailerRemoval{}).result, ChangeResult::Changed);
    EXPECT_EQ(ReadWholeFile(path), fixture.afterStrip);
    EXPECT_EQ(testing::FileNames(dir), std::set<std::string>{"ART.ANS"}) << "a copy was left";
  }
}

TEST(TrailerStoreTest, FilesWithoutATrailerAreNotReportedAndNotStripped) {
  const std::string c = Content(200);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"content only", c},
      {"128 bytes that are a record", Record(0)},
      {"SAUCE too early", c + Record(0) + "x"},
      {"sauce in lower case", c + "sauce" + Record(0).substr(5)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, bytes);
    Rig rig;
    EXPECT_FALSE(rig.store.ReadSauce(path));
    EXPECT_FALSE(ExamineTrailer(rig.files, path).trailer);
    EXPECT_EQ(rig.Change(path, TrailerRemoval{}).result, ChangeResult::NothingToChange);
    EXPECT_EQ(ReadWholeFile(path), bytes);
  }
}

TEST(TrailerStoreTest, ReadSauceAnswersForEachFileAnewAndKeepsTheLastTexts) {
  TempDir dir;
  RecordFields fields;
  fields.title = "Kept";
  WriteWholeFile(dir / "A", Content(10) + RecordBytes(fields));
  WriteWholeFile(dir / "B", Content(100));
  Rig rig;
  EXPECT_TRUE(rig.store.ReadSauce(dir / "A"));
  EXPECT_FALSE(rig.store.ReadSauce(dir / "B"));
  EXPECT_TRUE(rig.store.ShownTail()) << "a file without a record is still expected as shown";
  EXPECT_FALSE(rig.store.ReadSauce(dir / "missing"));
  EXPECT_FALSE(rig.store.ShownTail());
  EXPECT_EQ(std::string(rig.store.workingTexts.title.begin(), rig.store.workingTexts.title.end()),
            Padded("Kept", 35))
      << "a file without a record changed the texts";
}

// The one rule for a new record: blank texts unless the change sets them, today's date, the length
// plus one; anything the change sets is written as it stands (FileSize is never recomputed).
TEST(TrailerStoreTest, ANewRecordIsAppendedWithTheMarker) {
  const std::string c500 = Content(500);
  RecordFields titled = NewRecordFields(500);
  titled.title = "Titled";
  RecordFields sized = NewRecordFields(0);
  sized.fileSize = 0xDEADBEEF;
  TrailerChange setTitle;
  setTitle.title = Field<35>("Titled");
  TrailerChange setSize;
  setSize.fileSize = 0xDEADBEEF;
  const struct {
    const char* name;
    std::string before;
    TrailerChange change;
    std::string after;
  } cases[] = {
      {"500 bytes, no marker", c500, setTitle, c500 + kMarker + RecordBytes(titled)},
      {"500 bytes ending in the marker", c500.substr(0, 499) + kMarker, setTitle,
       c500.substr(0, 499) + kMarker + RecordBytes(titled)},
      {"nothing set", c500, {}, c500 + kMarker + RecordBytes(NewRecordFields(500))},
      {"empty file, FileSize set", "", setSize, kMarker + RecordBytes(sized)},
      {"128 bytes that look like a record",
       Record(0),
       {},
       Record(0) + kMarker + RecordBytes(NewRecordFields(128))},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, test.before);
    Rig rig;
    EXPECT_FALSE(rig.store.ReadSauce(path));
    EXPECT_EQ(rig.Change(path, test.change).result, ChangeResult::Changed);
    EXPECT_EQ(ReadWholeFile(path), test.after);
    rig.ShowThenChange(path, TrailerChange{});
    EXPECT_EQ(ReadWholeFile(path), test.after) << "read and written back";
  }
}

TEST(TrailerStoreTest, EditedRecordReplacesTheOldTrailerAndKeepsItsLines) {
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const std::string c = Content(300);
  WriteWholeFile(path, c + kMarker + Block(200) + Record(200));
  Rig rig;
  TrailerChange change;
  change.title = Field<35>("New title");
  rig.ShowThenChange(path, change);

  RecordFields edited;
  edited.title = "New title";
  edited.comments = 200;
  EXPECT_EQ(ReadWholeFile(path), c + kMarker + Block(200) + RecordBytes(edited));
}

// The record declares a line it has no block for. A marker added in front of it would move the
// place its block would begin onto "COMNT" in the content: read back, the content would become a
// comment line, and removal would take it away. The content keeps its every byte instead.
TEST(TrailerStoreTest, AnAddedMarkerNeverTurnsContentIntoACommentBlock) {
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const std::string content = Content(10) + "COMNT" + Content(63);  // "COMNT" 69 bytes from the end
  WriteWholeFile(path, content + Record(1));
  Rig rig;
  ASSERT_TRUE(rig.store.ReadSauce(path));
  ASSERT_TRUE(rig.store.ShownTrailer().lines.empty());

  rig.Change(path, TrailerChange{});
  EXPECT_EQ(ReadWholeFile(path), content + Record(1));

  Rig later;
  ASSERT_TRUE(later.store.ReadSauce(path));
  EXPECT_TRUE(later.store.ShownTrailer().lines.empty());
  later.Change(path, TrailerRemoval{});
  EXPECT_EQ(ReadWholeFile(path), content);
}

TEST(TrailerStoreTest, LinesOfAnotherFileAreNeverShownOrWritten) {
  TempDir dir;
  const std::string c = Content(50);
  const std::string withLines = c + kMarker + Block(5) + Record(5);
  const std::string staleThree = c + kMarker + Record(3);
  WriteWholeFile(dir / "LINES", withLines);
  WriteWholeFile(dir / "STALE", staleThree);
  WriteWholeFile(dir / "PLAIN", c);
  Rig rig;

  rig.store.ReadSauce(dir / "LINES");
  rig.ShowThenChange(dir / "STALE", TrailerChange{});
  EXPECT_TRUE(rig.store.ShownTrailer().lines.empty());
  EXPECT_EQ(ReadWholeFile(dir / "STALE"), staleThree);

  // Shown after a file with lines, a file without a record owns none: its new record has
  // Comments 0.
  rig.store.ReadSauce(dir / "LINES");
  rig.ShowThenChange(dir / "PLAIN", TrailerChange{});
  EXPECT_EQ(ReadWholeFile(dir / "PLAIN"), c + kMarker + RecordBytes(NewRecordFields(50)));
}

// A change that lowers Comments gets the shorter tail, the block gone and nothing of it left.
TEST(TrailerStoreTest, FewerLinesWriteAShorterTail) {
  const std::string c = Content(100);
  const std::vector<CommentLine> two = {Field<64>("comment 1"), Field<64>("comment 2")};
  const struct {
    const char* name;
    std::string file;
    std::vector<CommentLine> lines;
    std::string after;
  } cases[] = {
      {"three lines to none", c + kMarker + Block(3) + Record(3), {}, c + kMarker + Record(0)},
      {"one line to none, marker added", c + Block(1) + Record(1), {}, c + kMarker + Record(0)},
      {"200 lines to none", c + kMarker + Block(200) + Record(200), {}, c + kMarker + Record(0)},
      {"200 lines to two", c + kMarker + Block(200) + Record(200), two,
       c + kMarker + Block(2) + Record(2)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, test.file);
    Rig rig;
    TrailerChange change;
    change.comments = test.lines;
    rig.ShowThenChange(path, change);
    EXPECT_EQ(ReadWholeFile(path), test.after);
  }
}

// The browser expects the file as it showed it; a script expects whatever the lock finds.
TEST(TrailerStoreTest, AChangeExpectingTheShownFileLeavesAChangedOneAlone) {
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const std::string c = Content(100);
  WriteWholeFile(path, c + kMarker + Record(0));
  Rig rig;
  ASSERT_TRUE(rig.store.ReadSauce(path));
  WriteWholeFile(path, c + Record(0));
  TrailerChange change;
  change.title = Field<35>("New");
  EXPECT_EQ(rig.Change(path, change).result, ChangeResult::NotAsExpected);
  EXPECT_EQ(ReadWholeFile(path), c + Record(0));

  EXPECT_EQ(ChangeTrailer(rig.files, path, change, rig.clock).result, ChangeResult::Changed);
  RecordFields changed;
  changed.title = "New";
  EXPECT_EQ(ReadWholeFile(path), c + kMarker + RecordBytes(changed));
}

}  // namespace
}  // namespace kolvare
