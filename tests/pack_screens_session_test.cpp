// F4, F2 and Alt-U in the built program on a real terminal (tmux) at 80x25 and 132x40: the list
// and the record screen as the terminal shows them, a write through F2 and its undo on the bytes
// on disk, and the browser's screen given back exactly after each.
#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

// A terminal size and the list's rows as it shows them there: the columns share the width.
struct Size {
  int columns;
  int rows;
  std::string header, harbour, plain;
};

class PackScreensSession : public ::testing::TestWithParam<Size> {};

TEST_P(PackScreensSession, ListRecordWriteAndUndoOnTheRealTerminal) {
  TempDir art;
  RecordFields fields = Fields("Harbour Lights", "Mira", "Kolvare", 2);
  const std::string tagged =
      "art\x1a" + CommentBlockBytes({"first", "second"}) + RecordBytes(fields);
  WriteWholeFile(art / "HARBOUR.ANS", tagged);
  WriteWholeFile(art / "plain.txt", "no record");
  TmuxOptions options;
  options.directory = art.Path().string();
  options.columns = GetParam().columns;
  options.rows = GetParam().rows;
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), options);
  ASSERT_TRUE(pane.WaitForText("HARBOUR.ANS ...Sauce Found"));
  const std::string browser = pane.ScreenWithColours();

  pane.SendKeys({"F4"});
  // Every row filled in by the workers: the count stands alone at the end of the keys.
  ASSERT_TRUE(PollUntil([&] { return pane.Row(GetParam().rows).ends_with("  2/2"); }));
  EXPECT_EQ(pane.Row(1), GetParam().header);
  EXPECT_EQ(pane.Row(2), GetParam().harbour);
  EXPECT_EQ(pane.Row(3), GetParam().plain);
  EXPECT_TRUE(pane.Row(GetParam().rows).starts_with(" ↑↓ PgUp PgDn Home End  n t a g d s sort"));
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(PollUntil([&] { return pane.ScreenWithColours() == browser; }));

  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("SAUCE version 00"));
  EXPECT_EQ(pane.Row(2), "  Title          : Harbour Lights");
  EXPECT_EQ(pane.Row(15), "  1 │first                                                           │");
  pane.Type("!");
  pane.SendKeys({"F2"});
  // The browser shows the new Title; F2's own field showed it already before the write.
  ASSERT_TRUE(pane.WaitForText("Title : Harbour Lights!"));
  EXPECT_EQ(pane.Row(11), "          Record written");
  fields.title = "Harbour Lights!";
  EXPECT_EQ(ReadWholeFile(art / "HARBOUR.ANS"),
            "art\x1a" + CommentBlockBytes({"first", "second"}) + RecordBytes(fields));

  pane.SendKeys({"M-u"});
  ASSERT_TRUE(pane.WaitForText("Last change undone"));
  EXPECT_EQ(ReadWholeFile(art / "HARBOUR.ANS"), tagged);
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PackScreensSession,
    ::testing::Values(
        Size{80, 25,
             "  Name ▲       Title        Author   Group   Date       Type             Size",
             "► HARBOUR.ANS  Harbour Lig… Mira     Kolvare 1996-07-04 ANSi                 265",
             "  plain.txt                                             ASCII, no record       9"},
        // At 132 columns the Title has room for all of its 35 characters.
        Size{132, 40,
             "  Name ▲       Title                               Author               "
             "Group               Date       Type                  Size",
             "► HARBOUR.ANS  Harbour Lights                      Mira                 "
             "Kolvare             1996-07-04 ANSi                      265",
             "  plain.txt" + std::string(92, ' ') + "ASCII, no record            9"}),
    [](const auto& info) {
      return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
    });

}  // namespace
}  // namespace kolvare::testing
