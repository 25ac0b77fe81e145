// Detection, reading, removal and writing against fixture files built byte by byte: every case
// states the exact bytes the file must hold afterwards, and what the working record and comment
// store must hold, including which store lines belong to the record. Every change follows a
// display (ReadSauce) of the file, as in the browser: a change acts only on the file as shown.
#include "trailer/trailer_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/console_rig.h"
#include "tests/support/file_names.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "trailer/read_trailer.h"

namespace kolvare {
namespace {

using testing::CommentBlockBytes;
using testing::NumberedLines;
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
};

std::string StoreLine(const TrailerStore& store, int line) {
  const CommentLine& bytes = store.comments.lines[line - 1];
  return std::string(bytes.begin(), bytes.end());
}

std::string RecordText(const SauceRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Fills the whole store with a line no fixture has, to see which lines a read replaced.
void FillStore(TrailerStore& store, char fill) {
  for (CommentLine& line : store.comments.lines) line.fill(static_cast<std::uint8_t>(fill));
}

struct FixtureCase {
  const char* name;
  std::string file;
  int linesLoaded;
  std::string afterStrip;
  std::string afterWriteBack;  // after a display then WriteSauce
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
      {"101 lines", c + kMarker + Block(101) + Record(101), 100, c + kMarker,
       c + kMarker + Block(101) + Record(101)},
      {"255 lines without marker", c + Block(255) + Record(255), 100, c,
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
    FillStore(rig.store, 'Z');

    const std::optional<Trailer> trailer = ReadTrailer(rig.files, path);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(RecordText(trailer->record), fixture.file.substr(fixture.file.size() - 128));
    EXPECT_EQ(trailer->lines.size(), static_cast<std::size_t>(fixture.linesLoaded));
    if (fixture.linesLoaded > 0) {
      EXPECT_EQ(std::string(trailer->lines.back().begin(), trailer->lines.back().end()),
                testing::Padded("comment " + std::to_string(fixture.linesLoaded), 64));
    }
    EXPECT_EQ(trailer->layout.keptLength, fixture.afterStrip.size());

    EXPECT_TRUE(rig.store.ReadSauce(path));
    EXPECT_EQ(ReadWholeFile(path), fixture.file) << "reading changed the file";
    EXPECT_EQ(RecordText(rig.store.record), fixture.file.substr(fixture.file.size() - 128));
    EXPECT_EQ(rig.store.CommentLinesInUse(), fixture.linesLoaded);
    for (int line = 1; line <= fixture.linesLoaded; ++line) {
      EXPECT_EQ(StoreLine(rig.store, line), testing::Padded("comment " + std::to_string(line), 64));
    }
    if (fixture.linesLoaded < kCommentStoreLines) {
      EXPECT_EQ(StoreLine(rig.store, fixture.linesLoaded + 1), std::string(64, 'Z'));
    }

    rig.store.WriteSauce(path);
    EXPECT_EQ(ReadWholeFile(path), fixture.afterWriteBack);
    ASSERT_TRUE(rig.store.ReadSauce(path));
    rig.store.WriteSauce(path);
    EXPECT_EQ(ReadWholeFile(path), fixture.afterWriteBack) << "writing twice differs from once";

    WriteWholeFile(path, fixture.file);
    ASSERT_TRUE(rig.store.ReadSauce(path));
    rig.store.StripSauce(path);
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
    EXPECT_FALSE(ReadTrailer(rig.files, path));
    rig.store.StripSauce(path);  // nothing to remove: left alone
    EXPECT_EQ(ReadWholeFile(path), bytes);
  }
}

TEST(TrailerStoreTest, ReadSauceAnswersForEachFileAnewAndKeepsTheLastRecord) {
  TempDir dir;
  WriteWholeFile(dir / "A", Content(10) + Record(0));
  WriteWholeFile(dir / "B", Content(100));
  Rig rig;
  EXPECT_TRUE(rig.store.ReadSauce(dir / "A"));
  EXPECT_FALSE(rig.store.ReadSauce(dir / "B"));
  EXPECT_FALSE(rig.store.ReadSauce(dir / "missing"));
  EXPECT_FALSE(ReadTrailer(rig.files, dir / "missing"));
  EXPECT_EQ(RecordText(rig.store.record), Record(0)) << "a file without a record changed it";
}

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;  // `record` stands for the new record's bytes
};

TEST(TrailerStoreTest, WritingANewRecordAppendsMarkerAndRecord) {
  RecordFields fields;
  fields.fileSize = 0xDEADBEEF;  // written as it stands, never recomputed
  const std::string record = RecordBytes(fields);
  const std::string c500 = Content(500);
  const std::vector<AppendCase> cases = {
      {"500 bytes, no marker", c500, c500 + kMarker + record},
      {"500 bytes ending in the marker", c500.substr(0, 499) + kMarker,
       c500.substr(0, 499) + kMarker + record},
      {"empty file", "", kMarker + record},
      {"128 bytes that look like a record", Record(0), Record(0) + kMarker + record},
  };
  for (const AppendCase& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, test.before);
    Rig rig;
    EXPECT_FALSE(rig.store.ReadSauce(path));
    std::memcpy(&rig.store.record, record.data(), 128);
    rig.store.WriteSauce(path);
    EXPECT_EQ(ReadWholeFile(path), test.after);
    ASSERT_TRUE(rig.store.ReadSauce(path));
    rig.store.WriteSauce(path);
    EXPECT_EQ(ReadWholeFile(path), test.after) << "read and written back";
  }
}

TEST(TrailerStoreTest, EditedRecordReplacesTheOldTrailerAndKeepsItsLines) {
  TempDir dir;
  const std::string path = dir / "ART.ANS";
  const std::string c = Content(300);
  WriteWholeFile(path, c + kMarker + Block(2) + Record(2));
  Rig rig;
  rig.store.ReadSauce(path);
  std::memcpy(rig.store.record.title.data(), "New title", 9);

  rig.store.WriteSauce(path);

  RecordFields edited;
  edited.title = "New title";  // the old Title was space-padded past its 9th byte
  edited.comments = 2;
  EXPECT_EQ(ReadWholeFile(path), c + kMarker + Block(2) + RecordBytes(edited));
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
  ASSERT_EQ(rig.store.CommentLinesInUse(), 0);

  rig.store.WriteSauce(path);
  EXPECT_EQ(ReadWholeFile(path), content + Record(1));

  Rig later;
  ASSERT_TRUE(later.store.ReadSauce(path));
  EXPECT_EQ(later.store.CommentLinesInUse(), 0);
  later.store.StripSauce(path);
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
  rig.store.ReadSauce(dir / "STALE");
  EXPECT_EQ(rig.store.CommentLinesInUse(), 0);
  EXPECT_EQ(StoreLine(rig.store, 1), testing::Padded("comment 1", 64)) << "store lines kept";
  rig.store.WriteSauce(dir / "STALE");
  EXPECT_EQ(ReadWholeFile(dir / "STALE"), staleThree);

  // Shown after a file with lines, a file without a record owns none; the editor then starts a
  // record with Comments 0.
  rig.store.ReadSauce(dir / "LINES");
  EXPECT_EQ(rig.store.CommentLinesInUse(), 5);
  EXPECT_FALSE(rig.store.ReadSauce(dir / "PLAIN"));
  EXPECT_EQ(rig.store.CommentLinesInUse(), 0);
  rig.store.record.comments = 0;
  rig.store.WriteSauce(dir / "PLAIN");
  RecordFields plain;
  EXPECT_EQ(ReadWholeFile(dir / "PLAIN"), c + kMarker + RecordBytes(plain));
}

TEST(TrailerStoreTest, FewerLinesLeaveTheLaterStoreLinesAsTheyWere) {
  TempDir dir;
  const std::string c = Content(50);
  WriteWholeFile(dir / "EIGHT",
                 c + kMarker + CommentBlockBytes(std::vector<std::string>(8, "old")) + Record(8));
  WriteWholeFile(dir / "THREE", c + kMarker + Block(3) + Record(3));
  Rig rig;
  rig.store.ReadSauce(dir / "EIGHT");
  rig.store.ReadSauce(dir / "THREE");
  EXPECT_EQ(rig.store.CommentLinesInUse(), 3);
  EXPECT_EQ(StoreLine(rig.store, 3), testing::Padded("comment 3", 64));
  EXPECT_EQ(StoreLine(rig.store, 4), testing::Padded("old", 64));
  EXPECT_EQ(StoreLine(rig.store, 8), testing::Padded("old", 64));
}

// The record and the lines stay in the store, but the lines belong to no file any more.
TEST(TrailerStoreTest, ReadSauceOnAFileThatCannotBeOpenedKeepsTheRecordButNotItsLines) {
  TempDir dir;
  Rig rig;
  WriteWholeFile(dir / "ART", Content(50) + kMarker + Block(1) + Record(1));
  rig.store.ReadSauce(dir / "ART");
  const std::string before = RecordText(rig.store.record);
  EXPECT_FALSE(rig.store.ReadSauce(dir / "missing"));
  EXPECT_EQ(RecordText(rig.store.record), before);
  EXPECT_EQ(StoreLine(rig.store, 1), testing::Padded("comment 1", 64));
  EXPECT_EQ(rig.store.CommentLinesInUse(), 0);
}

// Every edit the program makes keeps the record's Comments, so a new tail is never shorter than
// the old one (FilesWithATrailer writes every shape back). A caller that lowers Comments gets the
// shorter tail, the block gone and nothing of it left behind.
TEST(TrailerStoreTest, LoweringCommentsWritesAShorterTail) {
  const std::string c = Content(100);
  const struct {
    const char* name;
    std::string file;
    int lowerTo;
    std::string after;
  } cases[] = {
      {"three lines to none", c + kMarker + Block(3) + Record(3), 0, c + kMarker + Record(0)},
      {"one line to none, marker added", c + Block(1) + Record(1), 0, c + kMarker + Record(0)},
      {"200 lines to none", c + kMarker + Block(200) + Record(200), 0, c + kMarker + Record(0)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    const std::string path = dir / "ART.ANS";
    WriteWholeFile(path, test.file);
    Rig rig;
    ASSERT_TRUE(rig.store.ReadSauce(path));
    rig.store.record.comments = static_cast<std::uint8_t>(test.lowerTo);
    rig.store.WriteSauce(path);
    EXPECT_EQ(ReadWholeFile(path), test.after);
  }
}

}  // namespace
}  // namespace kolvare
