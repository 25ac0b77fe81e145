// The demo pack (examples/pack) on the real binary in tmux: the browser lists its fourteen files
// under the count line with each one's record and comment box, its first screen is the README's
// picture, and scripts/run.sh starts on a fresh scratch copy, so editing and erasing there leave
// the source tree exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/file_names.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kPack = fs::path(KOLVARE_SOURCE_DIR) / "examples/pack";
const std::string kBoxBottom = "`" + std::string(77, '-') + "'";

std::string BoxLine(const std::string& text) {
  return "| " + text + std::string(76 - text.size(), ' ') + "|";
}

// The first-screen picture at the top of the README: the rows of its ```text block.
std::vector<std::string> ReadmePicture() {
  std::istringstream readme(ReadWholeFile(KOLVARE_SOURCE_DIR "/README.md"));
  std::vector<std::string> rows;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (inside && line == "```") break;
    if (inside) rows.push_back(line);
    inside = inside || line == "```text";
  }
  return rows;
}

std::map<std::string, std::string> PackFiles() {
  std::map<std::string, std::string> files;
  for (const std::string& name : FileNames(kPack)) files[name] = ReadWholeFile(kPack / name);
  return files;
}

TEST(DemoPack, BrowserListsThePackWithItsRecordsAndComments) {
  TempDir art;
  fs::copy(kPack, art.Path());
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), {.directory = art.Path().string()});
  ASSERT_TRUE(pane.WaitForText("14 Files Found"));

  const std::vector<std::string> firstScreen = {
      "  Scan  :       14 Files Found : Mem - 65184",
      "  File  :     KV-LOGO.ANS ...Sauce Found",
      "",
      "  Title : Kolvare Logo                             Standard Architecture for",
      "  Author: Ansi Robot                               Universal Comment Extensions",
      "  Group : Kolvare developers                       metadata at the end of a file",
      "",
      ".-F1 Help " + std::string(68, '-') + ":",
      "|" + std::string(77, ' ') + "|",
      BoxLine("Welcome to the Kolvare demo pack: fourteen pieces of text art."),
      BoxLine("Up/Down picks a file, a letter jumps to it, F1 shows the keys."),
      BoxLine("Enter edits Title, Author and Group; Alt-E erases; Esc quits."),
      BoxLine("F2 shows the whole record, F4 lists the pack, Alt-U undoes."),
      kBoxBottom,
      "",
  };
  for (std::size_t index = 0; index < firstScreen.size(); ++index)
    EXPECT_EQ(pane.Row(5 + index), firstScreen[index]) << "row " << 5 + index;
  const std::vector<std::string> picture = ReadmePicture();
  ASSERT_EQ(picture.size(), 18u);
  for (std::size_t index = 0; index < picture.size(); ++index)
    EXPECT_EQ(pane.Row(1 + index), picture[index]) << "README picture, row " << 1 + index;

  // Each further file as Down shows it: the name field, the Title, and the last row of the
  // comment box (0 for none); only fourteen comment lines push it down to row 24, and a shorter
  // box after a longer one leaves nothing of it below.
  const struct {
    std::string shown;
    std::string title;
    int boxBottomRow;
  } files[] = {
      {"LAKESIDE.ANS...Sauce Found", "Lakeside at Dusk", 24},
      {"MOSAIC.BIN  ...Sauce Found", "Mosaic in BinaryText", 15},
      {"NEON.ANS    ...Sauce Found", "Neon Sunrise (iCE colours)", 15},
      {"PACK.NFO    ...Sauce Found", "About the Kolvare demo pack", 0},
      {"PCBOARD.PCB ...Sauce Found", "Bulletin in PCBoard codes", 15},
      {"QUILT.IDF   ...Sauce Found", "Sea quilt in iCE Draw", 15},
      {"skyline-at-m...Sauce Found", "Skyline at Midnight (132 columns)", 16},
      {"SUNSET24.ANS...Sauce Found", "Aurora in 24-bit ANSI", 16},
      {"TUNDRA.TND  ...Sauce Found", "Dusk in TundraDraw", 15},
      {"UNTAGGED.ANS...Sauce Not Found", "N/A", 0},
      {"VINTER.ANS  ...Sauce Found", "Vinterkafé i Växjö ░▒▓█", 16},
      {"WORX.ADF    ...Sauce Found", "Dusk quilt in ArtWorx", 15},
      {"ZENITH.AVT  ...Sauce Found", "Terraces in Avatar", 15},
  };
  for (const auto& file : files) {
    pane.SendKeys({"Down"});
    ASSERT_TRUE(pane.WaitForText(file.shown)) << file.shown;
    EXPECT_EQ(pane.Row(6), "  File  :     " + file.shown);
    EXPECT_TRUE(pane.Row(8).starts_with("  Title : " + file.title + " ")) << pane.Row(8);
    if (file.boxBottomRow != 0) {
      EXPECT_EQ(pane.Row(file.boxBottomRow), kBoxBottom) << file.shown;
    }
    const int firstEmptyRow = file.boxBottomRow == 0 ? 14 : file.boxBottomRow + 1;
    for (int row = firstEmptyRow; row <= 25; ++row)
      EXPECT_EQ(pane.Row(row), "") << file.shown << " row " << row;
    if (file.shown.starts_with("VINTER")) {
      EXPECT_EQ(pane.Row(9),
                "  Author: Snöflinga ░▒▓█                           Universal Comment "
                "Extensions");
      EXPECT_EQ(pane.Row(10),
                "  Group : ▓Kolvare developers▓                     metadata at the end "
                "of a file");
    }
  }

  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

// F3 on each piece shows a picture in the format the pack meant, and Esc brings the list back.
TEST(DemoPack, F3ShowsEveryPiece) {
  TempDir art;
  fs::copy(kPack, art.Path());
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), {.directory = art.Path().string()});
  ASSERT_TRUE(pane.WaitForText("14 Files Found"));
  const struct {
    std::string shown;
    std::string status;
  } pieces[] = {
      {"KV-LOGO.ANS ...", " KV-LOGO.ANS  ANSI  CP437"},
      {"LAKESIDE.ANS...", " LAKESIDE.ANS  ANSI  CP437"},
      {"MOSAIC.BIN  ...", " MOSAIC.BIN  BinaryText  CP437"},
      {"NEON.ANS    ...", " NEON.ANS  ANSI iCE  CP437"},
      {"PACK.NFO    ...", " PACK.NFO  ASCII  CP437"},
      {"PCBOARD.PCB ...", " PCBOARD.PCB  PCBoard  CP437"},
      {"QUILT.IDF   ...", " QUILT.IDF  iCE Draw iCE  CP437 own font"},
      {"skyline-at-m...", " skyline-at-midnight.ans  ANSI  CP437"},
      {"SUNSET24.ANS...", " SUNSET24.ANS  ANSI  CP437"},
      {"TUNDRA.TND  ...", " TUNDRA.TND  TundraDraw  CP437"},
      {"UNTAGGED.ANS...", " UNTAGGED.ANS  ANSI  CP437"},
      {"VINTER.ANS  ...", " VINTER.ANS  ANSI  CP437"},
      {"WORX.ADF    ...", " WORX.ADF  ArtWorx iCE  CP437 own font"},
      {"ZENITH.AVT  ...", " ZENITH.AVT  Avatar  CP437"},
  };
  for (const auto& piece : pieces) {
    ASSERT_TRUE(pane.WaitForText(piece.shown)) << piece.shown;
    pane.SendKeys({"F3"});
    ASSERT_TRUE(pane.WaitForText(piece.status)) << piece.status;
    EXPECT_TRUE(pane.Row(25).starts_with(piece.status)) << pane.Row(25);
    EXPECT_NE(pane.Row(25).find(" 1-"), std::string::npos) << pane.Row(25);
    int rowsWithInk = 0;
    for (int row = 1; row <= 24; ++row) rowsWithInk += !pane.Row(row).empty();
    EXPECT_GE(rowsWithInk, 5) << piece.shown;
    pane.SendKeys({"Escape"});
    ASSERT_TRUE(pane.WaitForText("Files Found")) << piece.shown;
    pane.SendKeys({"Down"});
  }
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

TEST(DemoPack, RunScriptEditsAFreshCopyAndLeavesTheSourceTreeAlone) {
  const std::string statusCommand = "git -C " + ShellQuoted(KOLVARE_SOURCE_DIR) +
                                    " status --porcelain --untracked-files=all 2>&1";
  const CommandResult statusBefore = RunCommand(statusCommand);
  if (statusBefore.exitCode != 0) GTEST_SKIP() << "the source tree is no git work tree";
  const std::map<std::string, std::string> packBefore = PackFiles();

  TempDir scratch;
  const std::string demo = scratch / "demo";
  fs::create_directory(demo);
  WriteWholeFile(demo + "/LEFTOVER.TXT", "from an earlier run");
  TmuxSession pane(ShellQuoted(KOLVARE_SOURCE_DIR "/scripts/run.sh"),
                   {.environment = {"KOLVARE_BINARY=" KOLVARE_BINARY, "KOLVARE_DEMO_DIR=" + demo}});
  ASSERT_TRUE(pane.WaitForText("14 Files Found")) << pane.Row(1);

  pane.SendKeys({"Enter"});
  pane.Type("Edited by a test");
  pane.SendKeys({"Enter", "Enter", "Enter"});
  // Only the Title field changes: the rest of the file is written back byte for byte.
  std::string edited = packBefore.at("KV-LOGO.ANS");
  edited.replace(edited.size() - 128 + 7, 35, "Edited by a test" + std::string(19, ' '));
  EXPECT_TRUE(PollUntil([&] { return ReadWholeFile(demo + "/KV-LOGO.ANS") == edited; }))
      << pane.Row(8);

  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("LAKESIDE.ANS...Sauce Found"));
  pane.SendKeys({"M-e"});
  ASSERT_TRUE(pane.WaitForText("LAKESIDE.ANS...Sauce Not Found"));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);

  // Erasing takes "COMNT", the 14 lines of 64 bytes and the record; the end-of-file byte stays.
  const std::string& lakeside = packBefore.at("LAKESIDE.ANS");
  EXPECT_TRUE(ReadWholeFile(demo + "/LAKESIDE.ANS") ==
              lakeside.substr(0, lakeside.size() - 5 - 14 * 64 - 128));
  std::set<std::string> packNames;
  for (const auto& [name, bytes] : packBefore) packNames.insert(name);
  EXPECT_EQ(FileNames(demo), packNames);  // a fresh copy: the leftover is gone

  EXPECT_EQ(RunCommand(statusCommand).output, statusBefore.output);
  EXPECT_TRUE(PackFiles() == packBefore);
}

}  // namespace
}  // namespace kolvare::testing
