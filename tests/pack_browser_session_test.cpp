// Packs in the built program on a real terminal (tmux): an archive's cover in the comment box,
// Right into the pack and into a pack inside it, F3 and F2 on a member, the save and Alt-U as
// the bytes of the rewritten ZIP show them, Backspace back out on the pack's entry, and F4's rows
// of the pack and its members.
#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kolvare::testing {
namespace {

std::string Unzipped(const TempDir& art, const std::string& member) {
  return RunCommand("unzip -p " + ShellQuoted(art / "PACK.ZIP") + " " + ShellQuoted(member)).output;
}

// A row of the comment box: the text from column 3, the right edge in column 79.
std::string BoxRow(const std::string& text) {
  return "| " + text + std::string(76 - text.size(), ' ') + "|";
}

TEST(PackBrowserSession, IntoAPackAndAPackInsideItChangingAMemberAndBackOut) {
  TempDir art;
  RecordFields fields = Fields("Harbour Lights", "Mira", "Kolvare", 0);
  const std::string tagged = "harbour art\x1a" + RecordBytes(fields);
  const std::string diz = "BEST PACK 1996\r\nby Mira\r\n";
  // Made by Info-ZIP, as packs are: the pack holds the cover, the art and a pack of its own.
  TempDir made;
  WriteWholeFile(made / "FILE_ID.DIZ", diz);
  WriteWholeFile(made / "HARBOUR.ANS", tagged);
  WriteWholeFile(made / "DEEP.ANS", "deep");
  const std::string zip = "cd " + ShellQuoted(made.Path().string()) + " && zip -qX ";
  ASSERT_EQ(RunCommand(zip + "INNER.ZIP DEEP.ANS").exitCode, 0);
  ASSERT_EQ(RunCommand(zip + ShellQuoted(art / "PACK.ZIP") + " FILE_ID.DIZ HARBOUR.ANS INNER.ZIP")
                .exitCode,
            0);
  const std::string inner = ReadWholeFile(made / "INNER.ZIP");
  WriteWholeFile(art / "OTHER.TXT", "a loose file");
  TmuxOptions options;
  options.directory = art.Path().string();
  TmuxSession pane(ShellQuoted(KOLVARE_BINARY), options);
  ASSERT_TRUE(pane.WaitForText("OTHER.TXT   ...Sauce Not Found"));
  pane.SendKeys({"Right"});  // no archive: a note, nothing opened
  ASSERT_TRUE(pane.WaitForText("Not a pack: only an archive opens as a folder"));

  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("PACK.ZIP    ...Sauce Not Found"));
  ASSERT_TRUE(pane.WaitForText("Pack cover, not part of the record"));
  EXPECT_EQ(pane.Row(14), BoxRow("BEST PACK 1996"));
  EXPECT_EQ(pane.Row(15), BoxRow("by Mira"));
  EXPECT_EQ(pane.Row(16), "`- Pack cover, not part of the record " + std::string(40, '-') + "'");

  pane.SendKeys({"Right"});
  ASSERT_TRUE(pane.WaitForText("FILE_ID.DIZ ...Sauce Not Found"));
  EXPECT_TRUE(pane.Row(5).find("   3 Files Found") != std::string::npos) << pane.Row(5);
  pane.SendKeys({"h"});
  ASSERT_TRUE(pane.WaitForText("HARBOUR.ANS ...Sauce Found"));
  EXPECT_EQ(pane.Row(6).find("read-only"), std::string::npos) << pane.Row(6);
  EXPECT_TRUE(pane.WaitForText("Title : Harbour Lights"));

  pane.SendKeys({"F3"});
  ASSERT_TRUE(pane.WaitForText("rows 1-1 of 1"));
  EXPECT_EQ(pane.Row(1), "harbour art");
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitForText("HARBOUR.ANS ...Sauce Found"));

  const std::string dizBefore = Unzipped(art, "FILE_ID.DIZ");
  const std::string innerBefore = Unzipped(art, "INNER.ZIP");
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("SAUCE version 00"));
  pane.Type("!");
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("Title : Harbour Lights!")) << pane.Row(24);
  fields.title = "Harbour Lights!";
  EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(art / "PACK.ZIP")).exitCode, 0);
  EXPECT_EQ(Unzipped(art, "HARBOUR.ANS"), "harbour art\x1a" + RecordBytes(fields));
  EXPECT_EQ(Unzipped(art, "FILE_ID.DIZ"), diz);
  EXPECT_EQ(dizBefore, diz);
  EXPECT_EQ(Unzipped(art, "INNER.ZIP"), innerBefore);

  pane.SendKeys({"M-u"});
  ASSERT_TRUE(pane.WaitForText("Last change undone"));
  EXPECT_EQ(Unzipped(art, "HARBOUR.ANS"), tagged);
  EXPECT_EQ(Unzipped(art, "INNER.ZIP"), inner);

  pane.SendKeys({"i", "Right"});
  ASSERT_TRUE(pane.WaitForText("DEEP.ANS    ...Sauce Not Found"));
  EXPECT_TRUE(pane.Row(5).find("   1 Files Found") != std::string::npos) << pane.Row(5);
  pane.SendKeys({"BSpace"});
  ASSERT_TRUE(pane.WaitForText("INNER.ZIP   ...Sauce Not Found"));
  EXPECT_TRUE(pane.Row(5).find("   3 Files Found") != std::string::npos) << pane.Row(5);
  pane.SendKeys({"BSpace"});
  ASSERT_TRUE(pane.WaitForText("PACK.ZIP    ...Sauce Not Found"));
  EXPECT_TRUE(pane.Row(5).find("   2 Files Found") != std::string::npos) << pane.Row(5);
  EXPECT_EQ(pane.Row(14), BoxRow("BEST PACK 1996"));
  pane.SendKeys({"BSpace"});  // the outermost list: nothing to go back to

  // F4: the pack's row has its count of members and its cover; a filter finds the members of
  // the packs opened, and Enter on one opens its pack on it.
  pane.SendKeys({"F4"});
  ASSERT_TRUE(PollUntil([&] { return pane.Row(25).ends_with("  2/2"); })) << pane.Row(25);
  EXPECT_TRUE(pane.Row(3).starts_with("► PACK.ZIP     BEST PACK 1…")) << pane.Row(3);
  EXPECT_NE(pane.Row(3).find("Pack, 3 members"), std::string::npos) << pane.Row(3);
  EXPECT_EQ(pane.Row(4), "");
  pane.SendKeys({"/"});
  pane.Type("deep");
  ASSERT_TRUE(PollUntil([&] { return pane.Row(25).ends_with("  1/2"); })) << pane.Row(25);
  // At 80 columns the name column cuts PACK.ZIP/INNER.ZIP/DEEP.ANS.
  EXPECT_EQ(pane.Row(2), "  PACK.ZIP/IN…" + std::string(42, ' ') + "ANSI, no record        4");
  pane.SendKeys({"BSpace", "BSpace", "BSpace", "BSpace"});
  pane.Type("harbour");
  ASSERT_TRUE(PollUntil([&] { return pane.Row(25).ends_with("  1/2"); })) << pane.Row(25);
  EXPECT_EQ(pane.Row(2),
            "  PACK.ZIP/HA… Harbour Lig… Mira     Kolvare 1996-07-04 ANSi                 140");
  pane.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(pane.WaitForText("HARBOUR.ANS ...Sauce Found"));
  EXPECT_TRUE(pane.Row(5).find("   3 Files Found") != std::string::npos) << pane.Row(5);
  pane.SendKeys({"BSpace"});
  ASSERT_TRUE(pane.WaitForText("PACK.ZIP    ...Sauce Not Found"));
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

}  // namespace
}  // namespace kolvare::testing
