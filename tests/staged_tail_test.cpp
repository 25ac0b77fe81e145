// A file a kill left in the middle of a shorter tail (the stage between the write and the cut):
// every reader shows the new trailer and the true art in front of it, exactly as for the file once
// completed, and the next change of any kind, from the browser or a script, completes it. Also
// the stage's digest against published SHA-256 values.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/browser/browser.h"
#include "app/shared/screen_layout.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/stage_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"
#include "trailer/sha256.h"
#include "trailer/trailer_change.h"

namespace kolvare::testing {
namespace {

// Binary text, two rows of 80 cells and the marker: a format without an end of its own, so any
// byte of a stage taken for art would be on the screen.
std::string BinaryRows(const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) {
    for (const char c : Padded(row, 80)) {
      bytes += c;
      bytes += '\x1F';
    }
  }
  return bytes + "\x1a";
}

const std::string kArt = BinaryRows({"HELLO", "STAGED ART"});

std::string TrailerOf(const std::string& title, int lines) {
  RecordFields fields;
  fields.title = title;
  fields.dataType = 5;
  fields.fileType = 40;
  fields.comments = static_cast<std::uint8_t>(lines);
  return CommentBlockBytes(NumberedLines(lines)) + RecordBytes(fields);
}

// Comment lines lowered from `from` to `to`: a small stage, and the longest a write makes, which
// only the longer tail read holds.
struct Lowering {
  int from;
  int to;

  std::string Before() const { return kArt + TrailerOf("Title", from); }
  std::string Completed() const { return kArt + TrailerOf("Title", to); }
};

const Lowering kLowerings[] = {{40, 3}, {255, 254}};

// Lowers the comments of `path` as --comments-from does, killed as it is about to cut.
void LeaveStaged(const std::string& path, const Lowering& lowering) {
  WriteWholeFile(path, lowering.Before());
  const TracedResult run = RunTraced(
      [&] {
        ThrowingStopper stopper;
        FileSystem files(stopper);
        TrailerChange change;
        change.comments.emplace();
        for (const std::string& text : NumberedLines(lowering.to)) {
          CommentLine& line = change.comments->emplace_back();
          std::memcpy(line.data(), Padded(text, line.size()).data(), line.size());
        }
        const FixedClock clock;
        ChangeTrailer(files, path, change, clock);
      },
      [](const SystemCallStop& stop) {
        return stop.entering && stop.number == SYS_ftruncate ? AtStop::Kill : AtStop::Continue;
      });
  if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
  ASSERT_TRUE(run.killed);
  ASSERT_EQ(ReadWholeFile(path),
            StagedFile(lowering.Completed(), TrailerOf("Title", lowering.to).size(),
                       lowering.Before().size()));
}

// The browser's screens: the display, F3's picture, the display again.
std::vector<VideoMemory> BrowserScreens(const std::string& bytes) {
  SessionRig s;
  s.AddFile("ART.BIN", bytes);
  ShowLogo(s.rig.console);
  s.rig.device.ThenType({MakeKeyWord(scan_code::kF3, 0)});
  s.rig.device.ThenType({key::kEsc});
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  return s.rig.device.screensAtWait;
}

// The first `rows` rows of F3's picture as text, each without its trailing blanks; the art is
// ASCII.
std::string PictureRows(const VideoMemory& video, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    for (int column = 1; column <= video.picture.columns; ++column)
      line += static_cast<char>(video.picture.At(column, row).glyph);
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return text;
}

ProgramResult Kolvare(const TempDir& directory, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), KOLVARE_BINARY);
  return RunProgram(arguments, directory.Path().string());
}

TEST(StagedTail, EveryReaderShowsTheNewTrailerAndTheArtInFrontOfIt) {
  for (const Lowering& lowering : kLowerings) {
    SCOPED_TRACE(std::to_string(lowering.from) + " lines to " + std::to_string(lowering.to));
    TempDir staged;
    LeaveStaged(staged / "ART.BIN", lowering);
    if (IsSkipped()) return;
    TempDir completed;
    WriteWholeFile(completed / "ART.BIN", lowering.Completed());

    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--list", "ART.BIN"}, {"--list", "--json", "ART.BIN"}, {"--print", "ART.BIN"}}) {
      SCOPED_TRACE(arguments[1]);
      const ProgramResult fromStage = Kolvare(staged, arguments);
      const ProgramResult fromCompleted = Kolvare(completed, arguments);
      EXPECT_EQ(fromStage.exitCode, 0) << fromStage.err;
      EXPECT_EQ(fromStage.out, fromCompleted.out);
      EXPECT_EQ(fromStage.err, fromCompleted.err);
    }
    EXPECT_NE(
        Kolvare(staged, {"--list", "ART.BIN"}).out.find("\t" + std::to_string(lowering.to) + "\n"),
        std::string::npos);
    const std::string printed = Kolvare(staged, {"--print", "ART.BIN"}).out;
    EXPECT_NE(printed.find("STAGED ART"), std::string::npos);
    EXPECT_EQ(printed.find("COMNT"), std::string::npos);

    const std::vector<VideoMemory> fromStage = BrowserScreens(ReadWholeFile(staged / "ART.BIN"));
    const std::vector<VideoMemory> fromCompleted = BrowserScreens(lowering.Completed());
    ASSERT_EQ(fromStage.size(), 3u);
    ASSERT_EQ(fromCompleted.size(), 3u);
    EXPECT_EQ(CellsText(fromStage[0], 6, 30, 44), "Sauce Found    ");
    EXPECT_EQ(CellsText(fromStage[0], 16, 3, 11), "comment 3");
    ASSERT_TRUE(fromStage[1].picture.shown);
    EXPECT_EQ(PictureRows(fromStage[1], 2), "HELLO\nSTAGED ART\n");
    for (std::size_t i = 0; i < fromStage.size(); ++i) {
      EXPECT_EQ(fromStage[i].cells, fromCompleted[i].cells) << "screen " << i;
      EXPECT_EQ(fromStage[i].picture.cells, fromCompleted[i].picture.cells) << "screen " << i;
    }
  }
}

// What the next run does to a file left staged, and the Title of the trailer it must leave (none:
// the art alone).
struct NextRun {
  const char* name;
  std::function<void(const TempDir&)> run;
  std::string title;
};

void InTheBrowser(const TempDir& directory, std::vector<KeyWord> keys) {
  SessionRig s;
  s.AddFile("ART.BIN", ReadWholeFile(directory / "ART.BIN"));
  s.rig.device.ThenType(std::move(keys));
  s.rig.device.ThenType({key::kEsc});
  Browse(s.session);
  std::filesystem::copy_file(s.directory / "ART.BIN", directory / "ART.BIN",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(StagedTail, TheNextChangeOfAnyKindCompletesIt) {
  std::vector<KeyWord> typed = {key::kEnter};
  for (const KeyWord key : Keys("Typed\r\r\r")) typed.push_back(key);
  const NextRun runs[] = {
      {"--strip",
       [](const TempDir& d) {
         Kolvare(d, {"--strip", "ART.BIN"});
       },
       ""},
      {"--title",
       [](const TempDir& d) {
         Kolvare(d, {"--title", "Again", "ART.BIN"});
       },
       "Again"},
      {"the browser's Enter", [typed](const TempDir& d) { InTheBrowser(d, typed); }, "Typed"},
      {"the browser's Alt-E", [](const TempDir& d) { InTheBrowser(d, {key::kAltE}); }, ""},
  };
  for (const Lowering& lowering : kLowerings) {
    for (const NextRun& next : runs) {
      SCOPED_TRACE(next.name + (" after " + std::to_string(lowering.from) + " lines to " +
                                std::to_string(lowering.to)));
      TempDir directory;
      LeaveStaged(directory / "ART.BIN", lowering);
      if (IsSkipped()) return;
      next.run(directory);
      EXPECT_EQ(ReadWholeFile(directory / "ART.BIN"),
                next.title.empty() ? kArt : kArt + TrailerOf(next.title, lowering.to));
    }
  }
}

TEST(StagedTail, TheDigestIsSha256) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) {
    Sha256 digest;
    // In two pieces, so a block filled across calls is covered.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.message.data());
    digest.Add({bytes, c.message.size() / 3});
    digest.Add({bytes + c.message.size() / 3, c.message.size() - c.message.size() / 3});
    std::string hex;
    for (const std::uint8_t byte : digest.Finish()) {
      static constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
    EXPECT_EQ(hex, c.digest) << c.message.substr(0, 20);
  }
}

}  // namespace
}  // namespace kolvare::testing
