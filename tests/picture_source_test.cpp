// Loading a file's picture for the viewer: the bytes in front of the trailer only, in the format
// its record or name gives, from files the trailer operations cannot open too.
#include "app/shared/picture_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/support/console_rig.h"
#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

struct LoadRig {
  std::unique_ptr<PictureReader> Load(const std::string& name, const std::string& bytes) {
    WriteWholeFile(directory / name, bytes);
    std::unique_ptr<PictureReader> reader = OpenPicture(files, directory / name, name);
    if (reader) reader->ReadAll();
    return reader;
  }
  std::string RowOf(const PictureReader& loaded, int row, int columns) const {
    std::string text;
    for (int column = 0; column < columns; ++column)
      text += static_cast<char>(loaded.Picture().grid.At(column, row).Glyph());
    return text;
  }

  TempDir directory;
  ThrowingStopper stopper;
  FileSystem files{stopper};
};

TEST(PictureSource, OnlyTheBytesInFrontOfTheTrailerAreShown) {
  LoadRig rig;
  RecordFields fields;
  fields.dataType = 5;  // BinaryText, 4 characters wide
  fields.fileType = 2;
  fields.comments = 1;
  const std::string cells =
      "A\x07"
      "B\x07"
      "C\x07"
      "D\x07"
      "E\x07"
      "F\x07"
      "G\x07"
      "H\x07";
  const auto loaded =
      rig.Load("PIECE.DAT", cells + CommentBlockBytes({"a comment"}) + RecordBytes(fields));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Settings().format, ArtFormat::BinaryText);
  const ArtGrid& grid = loaded->Picture().grid;
  EXPECT_EQ(grid.Width(), 4);
  EXPECT_EQ(grid.Height(), 2);
  EXPECT_EQ(rig.RowOf(*loaded, 0, 4) + rig.RowOf(*loaded, 1, 4), "ABCDEFGH");
}

// The viewer picks its font by the name --list shows: the bytes in front of the padding, a NUL
// inside and what follows it included.
TEST(PictureSource, TheFontNameIsTheOneTheListingShows) {
  struct Case {
    std::string filler;
    std::string name;
  };
  const Case cases[] = {
      {"IBM VGA 850", "IBM VGA 850"},
      {"Amiga Topaz 1+" + std::string(8, ' '), "Amiga Topaz 1+"},
      {std::string("IBM VGA 850  \0xy", 16), std::string("IBM VGA 850  \0xy", 16)},
      {std::string("IBM VGA \0 \0", 11), "IBM VGA"},
  };
  for (const Case& one : cases) {
    LoadRig rig;
    RecordFields fields;
    fields.filler = one.filler;
    const auto loaded = rig.Load("FONT.ANS", "art" + RecordBytes(fields));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Settings().fontName, one.name);
    const ProgramResult listed =
        RunProgram({KOLVARE_BINARY, "--list", "--json", "FONT.ANS"}, rig.directory.Path());
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(nlohmann::json::parse(listed.out)["font"], one.name);
  }
}

TEST(PictureSource, WithoutARecordTheNameChoosesAndEveryByteCounts) {
  LoadRig rig;
  const auto binary = rig.Load("NO-RECORD.BIN", std::string(320, 'x') + "SAUCE00");
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->Settings().format, ArtFormat::BinaryText);
  EXPECT_EQ(binary->Picture().grid.Height(), 2);  // 327 bytes: two rows of 80 pairs and a bit
  const auto text = rig.Load("README.TXT", "line one\r\nline two\x1ahidden");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Settings().format, ArtFormat::Ascii);
  EXPECT_EQ(rig.RowOf(*text, 1, 8), "line two");
  EXPECT_EQ(text->Picture().grid.Height(), 2);
}

TEST(PictureSource, AReadOnlyFileOpensAndAMissingOneGivesNothing) {
  LoadRig rig;
  WriteWholeFile(rig.directory / "LOCKED.ANS", "\x1b[31mred");
  chmod((rig.directory / "LOCKED.ANS").c_str(), 0444);
  const auto locked = OpenPicture(rig.files, rig.directory / "LOCKED.ANS", "LOCKED.ANS");
  ASSERT_TRUE(locked);
  EXPECT_EQ(rig.RowOf(*locked, 0, 3), "red");
  EXPECT_EQ(locked->Picture().grid.At(0, 0).Attribute(), 0x04);
  EXPECT_FALSE(OpenPicture(rig.files, rig.directory / "GONE.ANS", "GONE.ANS"));
  EXPECT_FALSE(OpenPicture(rig.files, rig.directory.Path(), "."));
  ASSERT_EQ(mkfifo((rig.directory / "PIPE.ANS").c_str(), 0600), 0);  // must not wait for a writer
  EXPECT_FALSE(OpenPicture(rig.files, rig.directory / "PIPE.ANS", "PIPE.ANS"));
}

// The first screen reads a few KiB of a long picture; the rest comes when asked for.
TEST(PictureSource, TheFirstScreenReadsWhatItNeeds) {
  LoadRig rig;
  std::string lines;
  for (int line = 0; line < 20000; ++line) lines += "line " + std::to_string(line) + "\r\n";
  WriteWholeFile(rig.directory / "LONG.ANS", lines);
  const std::unique_ptr<PictureReader> reader =
      OpenPicture(rig.files, rig.directory / "LONG.ANS", "LONG.ANS");
  ASSERT_TRUE(reader);
  reader->ReadRows(25);
  EXPECT_LE(reader->BytesRead(), 8u * 1024);
  EXPECT_GE(reader->Picture().grid.Height(), 25);
  EXPECT_EQ(rig.RowOf(*reader, 24, 7), "line 24");
  EXPECT_FALSE(reader->Complete());
  reader->ReadAll();
  EXPECT_TRUE(reader->Complete());
  EXPECT_EQ(reader->BytesRead(), lines.size());
  EXPECT_EQ(reader->Picture().grid.Height(), 20000);
}

// The 1Ah in front of a record marks the end of the content: no format takes it for a cell.
TEST(PictureSource, TheMarkerInFrontOfARecordIsNoCell) {
  LoadRig rig;
  RecordFields fields;
  fields.dataType = 5;  // BinaryText, 2 characters wide
  fields.fileType = 1;
  const auto loaded = rig.Load("TWO.BIN", std::string("A\x07"
                                                      "B\x07\x1a",
                                                      5) +
                                              RecordBytes(fields));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->BytesRead(), 4u);
  EXPECT_EQ(loaded->Picture().grid.Height(), 1);
}

}  // namespace
}  // namespace kolvare::testing
