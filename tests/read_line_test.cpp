// Bounded line input: what is kept, what is echoed where, and which keys are refused.
#include "platform/console/read_line.h"

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace kolvare::testing {
namespace {

// Runs ReadLine(limit) at column 11, row 8 with `keys` arriving at the first wait.
std::string TypeInto(ConsoleRig& rig, int limit, std::vector<KeyWord> keys) {
  rig.device.ThenType(std::move(keys));
  rig.console.MoveCursor(11, 8);
  return ReadLine(rig.console, limit);
}

std::vector<KeyWord> operator+(std::vector<KeyWord> a, const std::vector<KeyWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReadLine, KeepsAndEchoesOnlyUpToTheLimit) {
  ConsoleRig rig;
  const std::string typed = "abcdefghijklmnopqrstuvwxy";  // 25 letters
  EXPECT_EQ(TypeInto(rig, 20, Keys(typed + "\r")), typed.substr(0, 20));
  EXPECT_EQ(CellsText(rig.video, 8, 11, 36), typed.substr(0, 20) + std::string(6, ' '));
  EXPECT_EQ(rig.video.cursorColumn, 31);
}

TEST(ReadLine, LimitZeroTakesNothing) {
  ConsoleRig rig;
  EXPECT_EQ(TypeInto(rig, 0, Keys("abc\r")), "");
  EXPECT_EQ(CellsText(rig.video, 8, 11, 14), "    ");
}

TEST(ReadLine, BackspaceErasesTheLastCharacterAndDoesNothingOnAnEmptyLine) {
  ConsoleRig rig;
  rig.video.At(10, 8).character = 'Z';  // would be erased by a stray backspace echo
  EXPECT_EQ(TypeInto(rig, 20, Keys("\bab\b\bc\r")), "c");
  EXPECT_EQ(CellsText(rig.video, 8, 10, 13), "Zc  ");
  EXPECT_EQ(rig.video.cursorColumn, 12);
}

TEST(ReadLine, EscEndsTheLineLikeEnter) {
  ConsoleRig rig;
  EXPECT_EQ(TypeInto(rig, 20,
                     Keys("ab\x1b"
                          "cd\r")),
            "ab");
  // The rest stays waiting for whoever reads next.
  EXPECT_TRUE(rig.console.KeyAvailable());
}

// The Ctrl-Break word is refused too, but it always comes with the break flag: see below.
TEST(ReadLine, IgnoresExtendedKeys) {
  ConsoleRig rig;
  const std::vector<KeyWord> refused = {key::kUp, key::kF1, key::kAltX, key::kDown};
  EXPECT_EQ(TypeInto(rig, 20, Keys("a") + refused + Keys("b\r")), "ab");
  EXPECT_EQ(CellsText(rig.video, 8, 11, 14), "ab  ");
}

TEST(ReadLine, StoresCodePage437BytesAndEchoesThem) {
  ConsoleRig rig;
  // e-acute, u-umlaut and the light shade block as the terminal delivers them: one byte each.
  const std::vector<KeyWord> typed = {MakeKeyWord(0, 0x82), MakeKeyWord(0, 0x81),
                                      MakeKeyWord(0, 0xB0)};
  EXPECT_EQ(TypeInto(rig, 20, typed + Keys("\r")), "\x82\x81\xB0");
  EXPECT_EQ(rig.video.At(11, 8).character, 0x82);
  EXPECT_EQ(rig.video.At(12, 8).character, 0x81);
  EXPECT_EQ(rig.video.At(13, 8).character, 0xB0);
}

TEST(ReadLine, ControlCharactersAreKeptAndActOnTheScreen) {
  ConsoleRig rig;
  const std::vector<KeyWord> typed = {MakeKeyWord(0, 'a'), MakeKeyWord(0x22, 0x07),
                                      MakeKeyWord(0x24, 0x0A), MakeKeyWord(0, 'b')};
  EXPECT_EQ(TypeInto(rig, 20, typed + Keys("\r")),
            "a\x07\x0A"
            "b");
  EXPECT_EQ(rig.video.At(11, 8).character, 'a');
  EXPECT_EQ(rig.video.At(12, 8).character, 0x07);  // the bell shows its glyph, rings nothing
  EXPECT_EQ(rig.video.At(13, 9).character, 'b');   // the line feed moved the echo down a row
}

TEST(ReadLine, EchoSetsForegroundSevenKeepingTheBackground) {
  ConsoleRig rig;
  rig.console.SetBackground(1);
  rig.console.SetForeground(0x1E);  // yellow, blinking
  TypeInto(rig, 20, Keys("x\r"));
  EXPECT_EQ(rig.video.At(11, 8).attribute, 0x17);
}

TEST(ReadLine, CtrlBreakEndsTheProgramAtTheNextEcho) {
  ConsoleRig rig;
  rig.device.ThenType(Keys("a"));
  rig.device.ThenBreak();
  rig.device.ThenType(Keys("b\r"));
  rig.console.MoveCursor(11, 8);
  try {
    ReadLine(rig.console, 20);
    FAIL() << "ReadLine returned after Ctrl-Break";
  } catch (const ProgramStopped& stopped) {
    EXPECT_EQ(stopped.exitCode, 255);
  }
  EXPECT_EQ(CellsText(rig.video, 8, 11, 15), "ab^C ");
}

}  // namespace
}  // namespace kolvare::testing
