// --print with the built binary: the art in front of the trailer as UTF-8 text with SGR colours,
// exactly as the viewer's interpreter lays it out (colours, code page 437 glyphs, the width from
// the record or --width), never a raw control byte of the file, and the failures by their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_grid.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

RecordFields Character(std::uint16_t width, std::uint8_t fileType = 1) {
  RecordFields fields;
  fields.dataType = 1;
  fields.fileType = fileType;
  fields.tInfo1 = width;
  fields.flags = 0;
  return fields;
}

class PrintModeTest : public ::testing::Test {
 protected:
  ProgramResult Kolvare(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KOLVARE_BINARY);
    return RunProgram(arguments, directory.Path().string());
  }
  TempDir directory;
};

TEST_F(PrintModeTest, ColoursAndGlyphsOfTheArtInFrontOfItsTrailer) {
  WriteWholeFile(directory / "PIECE.ANS", "\x1b[1;31mRed\x1b[0m \xdb\xb0\r\n\x1b[44m  \x1a" +
                                              CommentBlockBytes({"not art"}) +
                                              RecordBytes(RecordFields{.comments = 1}));
  const ProgramResult run = Kolvare({"--print", "PIECE.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "\x1b[0;91;40mRed\x1b[0;37;40m \u2588\u2591\x1b[0m\n"
            "\x1b[0;37;44m  \x1b[0m\n");
}

TEST_F(PrintModeTest, TheWidthComesFromTheRecordUnlessGiven) {
  WriteWholeFile(directory / "WIDE.ANS", "abcdefghijkl\x1a" + RecordBytes(Character(8)));
  EXPECT_EQ(Kolvare({"--print", "WIDE.ANS"}).out,
            "\x1b[0;37;40mabcdefgh\x1b[0m\n\x1b[0;37;40mijkl\x1b[0m\n");
  EXPECT_EQ(Kolvare({"--print", "--width=6", "WIDE.ANS"}).out,
            "\x1b[0;37;40mabcdef\x1b[0m\n\x1b[0;37;40mghijkl\x1b[0m\n");
}

// 24-bit colours as they are, as the nearest of 256 or of 16; the 16 DOS colours the same in all.
TEST_F(PrintModeTest, ColoursAtTheDepthAsked) {
  WriteWholeFile(directory / "DEEP.ANS", "\x1b[38;2;255;128;0mA\x1b[0;34mB");
  const struct {
    const char* colours;
    const char* orange;
  } cases[] = {{"truecolor", "38;2;255;128;0"}, {"256", "38;5;208"}, {"16", "33"}};
  for (const auto& c : cases) {
    const ProgramResult run =
        Kolvare({"--print", std::string("--colors=") + c.colours, "DEEP.ANS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("\x1b[0;") + c.orange + ";40mA\x1b[0;34;40mB\x1b[0m\n")
        << c.colours;
  }
  const ProgramResult wrong = Kolvare({"--print", "--colors=many", "DEEP.ANS"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("invalid colors 'many' (auto, 16, 256 or truecolor)"), std::string::npos)
      << wrong.err;
}

// A TundraDraw file is found by its header whatever its name, and its record is no refusal.
TEST_F(PrintModeTest, TundraDrawByItsRecordOrItsHeader) {
  const std::string tundra = std::string("\x18TUNDRA24\x06T\0\0\0\xff\0\x10\x20\x30", 19);
  WriteWholeFile(directory / "NAMED.DAT", tundra + "\x1a" + RecordBytes(Character(80, 8)));
  WriteWholeFile(directory / "UNNAMED", tundra);
  for (const char* name : {"NAMED.DAT", "UNNAMED"}) {
    const ProgramResult run = Kolvare({"--print", "--colors", "truecolor", name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\x1b[0;38;2;0;0;255;48;2;16;32;48mT\x1b[0m\n") << name;
  }
}

// Programs that know no type for a binary format call it ASCII: its structure still shows it, while
// text that only bears such a format's name stays text.
TEST_F(PrintModeTest, BinaryFormatsUnderTheAsciiTypeShowAsTheirFormat) {
  for (const NamedBytes& picture : TwoCellPictures()) {
    WriteWholeFile(directory / "F.ANS", picture.bytes + "\x1a" + RecordBytes(Character(80, 0)));
    const ProgramResult run = Kolvare({"--print", "--colors=16", "F.ANS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\x1b[0;97;44mA\x1b[0;93;42mB\x1b[0m\n") << picture.name;
  }
  WriteWholeFile(directory / "TEXT.ADF", "\x01Hi\x1a" + RecordBytes(Character(80, 0)));
  EXPECT_EQ(Kolvare({"--print", "TEXT.ADF"}).out, "\x1b[0;37;40m\u263aHi\x1b[0m\n");
}

// What is no text picture is named, whatever the file is called, and never drawn as noise.
TEST_F(PrintModeTest, FilesThatAreNoTextPictureAreNamed) {
  for (const NamedBytes& file : NotTextFiles()) {
    const std::string name = file.name == "RIPscrip" ? "DOOR.RIP" : "NOISE.ANS";
    WriteWholeFile(directory / name, file.bytes);
    const std::string note = "kolvare: " + name + ": " + file.name + ", not a text-mode picture\n";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--print", name}, {"--render", name, "-o", "OUT.PNG"}}) {
      const ProgramResult run = Kolvare(command);
      EXPECT_EQ(run.exitCode, 1) << command[0];
      EXPECT_EQ(run.out, "") << command[0];
      EXPECT_EQ(run.err, note) << command[0];
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "OUT.PNG"));
  }
}

TEST_F(PrintModeTest, NoControlByteOfTheFileReachesTheTerminal) {
  // ASCII art draws its escapes as glyphs: only the writer's own SGR sequences may appear.
  WriteWholeFile(directory / "RAW.ASC", "\x1b]0;title\x07\x1b[2J\x9b\x08x");
  const ProgramResult run = Kolvare({"--print", "RAW.ASC"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "\x1b[0;37;40m\u2190]0;title\u2022\u2190[2J\u00a2\u25d8x\x1b[0m\n");
}

// Rows are written as they settle, yet drawing that comes back up at the very end, past the
// rows kept or not, lands where it belongs; a picture cut at the budget says so either way.
TEST_F(PrintModeTest, DrawingThatComesBackUpLateIsPrinted) {
  const int kept = ArtGrid(80, kRowsWithinBudget).RowLimit();
  std::string forward;
  std::string printed;  // of `forward`, but its first line
  for (int row = 0; row < 3000; ++row) {
    forward += std::to_string(row) + "\r\n";
    if (row > 0) printed += "\x1b[0;37;40m" + std::to_string(row) + "\x1b[0m\n";
  }
  const std::string tall(static_cast<std::size_t>(kept + 10) * 80, 'x');
  const std::string line(80, 'x');
  const struct {
    std::string art;
    int lines;
    std::string first;
    std::string rest;  // where it is checked whole
    bool cut;
  } cases[] = {
      {forward, 3000, "\x1b[0;37;40m0\x1b[0m\n", printed, false},
      {forward + "\x1b[1;2HZ", 3000, "\x1b[0;37;40m0Z\x1b[0m\n", printed, false},
      {tall, kept, "\x1b[0;37;40m" + line + "\x1b[0m\n", "", true},
      {tall + "\x1b[1;80HZ", kept, "\x1b[0;37;40m" + line.substr(1) + "Z\x1b[0m\n", "", true},
  };
  for (const auto& test : cases) {
    WriteWholeFile(directory / "LONG.ANS", test.art);
    const ProgramResult run = Kolvare({"--print", "LONG.ANS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), test.lines);
    const std::size_t firstEnd = run.out.find('\n') + 1;
    EXPECT_EQ(run.out.substr(0, firstEnd), test.first);
    if (!test.rest.empty()) {
      EXPECT_EQ(run.out.substr(firstEnd), test.rest);
    }
    EXPECT_EQ(run.err, test.cut ? "kolvare: LONG.ANS: only the first " + std::to_string(kept) +
                                      " rows are shown\n"
                                : "");
  }
}

TEST_F(PrintModeTest, FailuresAreReportedWithoutOutput) {
  RecordFields bitmap;
  bitmap.dataType = 2;
  WriteWholeFile(directory / "PHOTO.GIF", "GIF89a" + RecordBytes(bitmap));
  const ProgramResult picture = Kolvare({"--print", "PHOTO.GIF"});
  EXPECT_EQ(picture.exitCode, 1);
  EXPECT_EQ(picture.out, "");
  EXPECT_EQ(picture.err, "kolvare: PHOTO.GIF: bitmap image, not a text-mode picture\n");

  const ProgramResult missing = Kolvare({"--print", "NOSUCH.ANS"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "kolvare: NOSUCH.ANS: file not found\n");
}

// Paced, the text is the same; cut off by an ending signal (SIGTERM: a job the shell starts in
// the background ignores SIGINT, and so does the program then) or a closed pipe in the middle of
// a coloured run, the colours are reset and the cursor shown before the program ends.
TEST_F(PrintModeTest, PacedTheTextIsTheSameAndACutOffOutputPutsTheTerminalBack) {
  std::string slow;  // rows drawn top down, settling as they come: a minute at 2400 bps
  for (int row = 0; row < 1000; ++row) slow += "\x1b[1;3" + std::to_string(row % 8) + "mrow\r\n";
  WriteWholeFile(directory / "SLOW.ANS", slow);
  const ProgramResult whole = Kolvare({"--print", "--colors", "256", "SLOW.ANS"});
  const ProgramResult paced =
      Kolvare({"--print", "--colors", "256", "--baud", "10000000", "SLOW.ANS"});
  EXPECT_EQ(paced.exitCode, 0);
  EXPECT_EQ(paced.out, whole.out);

  const std::string program = ShellQuoted(KOLVARE_BINARY) + " --print --colors 16 --baud 2400 " +
                              ShellQuoted(directory / "SLOW.ANS");
  const CommandResult interrupted = RunCommand(
      "{ " + program + " & pid=$!; sleep 0.5; kill -TERM $pid; wait $pid; } 2>/dev/null");
  EXPECT_FALSE(interrupted.output.empty());
  EXPECT_TRUE(interrupted.output.ends_with("\x1b[0m\x1b[?25h")) << interrupted.output;
  // A closed pipe ends the run at once, its standard error being no terminal to put back.
  const CommandResult piped = RunCommand(program + " 2>&1 | head -c 1 >/dev/null; echo done");
  EXPECT_EQ(piped.output, "done\n");
}

}  // namespace
}  // namespace kolvare::testing
