// Teletype output, attributes and the Ctrl-Break test of the console, read back from video memory.
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace kolvare::testing {
namespace {

struct TeletypeCase {
  const char* name;
  int startColumn, startRow;
  std::string text;
  int endColumn, endRow;
};

class TeletypeTest : public ::testing::TestWithParam<TeletypeCase> {};

TEST_P(TeletypeTest, MovesTheCursorAsDos) {
  const TeletypeCase& c = GetParam();
  ConsoleRig rig;
  rig.console.MoveCursor(c.startColumn, c.startRow);
  rig.console.WriteText(c.text);
  EXPECT_EQ(rig.video.cursorColumn, c.endColumn);
  EXPECT_EQ(rig.video.cursorRow, c.endRow);
}

INSTANTIATE_TEST_SUITE_P(
    Console, TeletypeTest,
    ::testing::Values(TeletypeCase{"SeventyNineLeavesColumn80", 1, 3, std::string(79, 'x'), 80, 3},
                      TeletypeCase{"EightyWrapsToNextRow", 1, 3, std::string(80, 'x'), 1, 4},
                      TeletypeCase{"NewLineAfter79", 1, 3, std::string(79, 'x') + "\r\n", 1, 4},
                      TeletypeCase{"BackspaceInColumnOneStays", 1, 7, "\x08", 1, 7},
                      TeletypeCase{"BackspaceMovesLeft", 5, 7, "\x08", 4, 7},
                      TeletypeCase{"CarriageReturn", 40, 7, "\r", 1, 7},
                      TeletypeCase{"LineFeedKeepsColumn", 40, 7, "\n", 40, 8},
                      TeletypeCase{"BellIsAGlyphLikeAnyOther", 40, 7, "\x07", 41, 7},
                      TeletypeCase{"LineFeedOnRow25Stays", 3, 25, "\n", 3, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Console, LineFeedOnRow25ScrollsAllRowsAndFillsWithCurrentAttribute) {
  ConsoleRig rig;
  rig.console.MoveCursor(1, 1);
  rig.console.WriteText("top");
  rig.console.MoveCursor(1, 2);
  rig.console.WriteText("second");
  rig.console.SetBackground(1);
  rig.console.MoveCursor(80, 25);
  rig.console.WriteText("z");  // wraps past the last cell
  EXPECT_EQ(RowText(rig.video, 1).substr(0, 6), "second");
  EXPECT_EQ(rig.video.At(80, 24).character, 'z');
  EXPECT_EQ(RowText(rig.video, 25), std::string(80, ' '));
  EXPECT_EQ(rig.video.At(1, 25).attribute, 0x17);
  EXPECT_EQ(rig.video.cursorColumn, 1);
  EXPECT_EQ(rig.video.cursorRow, 25);
}

// A bell byte in a Title must not ring the user's terminal: it shows as its glyph instead.
TEST(Console, BellIsDrawnAsItsGlyph) {
  ConsoleRig rig;
  rig.console.MoveCursor(1, 1);
  rig.console.WriteText(
      "a\x07"
      "b");
  EXPECT_EQ(CellsText(rig.video, 1, 1, 4),
            "a\x07"
            "b ");
}

// A file's bytes act on nothing: the controls teletype output moves the cursor with are put in
// their cells like any other byte, and the cursor advances and wraps as after any other.
TEST(Console, WriteGlyphsPutsControlBytesInTheirCells) {
  ConsoleRig rig;
  rig.console.SetBackground(1);
  rig.console.MoveCursor(76, 25);
  rig.console.WriteGlyphs(std::string_view("a\b\r\n\x07\0", 6));
  EXPECT_EQ(CellsText(rig.video, 24, 76, 80), std::string_view("a\b\r\n\x07", 5));
  EXPECT_EQ(rig.video.At(80, 24).attribute, 0x17);
  EXPECT_EQ(rig.video.At(1, 25).character, 0);  // the sixth byte, after the wrap and scroll
  EXPECT_EQ(rig.video.cursorColumn, 2);
  EXPECT_EQ(rig.video.cursorRow, 25);
}

TEST(Console, WriteNumberPadsToWidthButNeverCuts) {
  const struct {
    long value;
    int width;
    std::string expected;
  } cases[] = {{7, 4, "   7"}, {123456, 5, "123456"}, {-5, 3, " -5"}, {0, 0, "0"}};
  for (const auto& c : cases) {
    ConsoleRig rig;
    rig.console.MoveCursor(1, 1);
    rig.console.WriteNumber(c.value, c.width);
    EXPECT_EQ(CellsText(rig.video, 1, 1, static_cast<int>(c.expected.size())), c.expected);
    EXPECT_EQ(rig.video.cursorColumn, 1 + static_cast<int>(c.expected.size()));
  }
}

TEST(Console, ForegroundAndBackgroundArithmetic) {
  const struct {
    int foreground, background;
    std::uint8_t expected;
  } cases[] = {{0, 7, 0x70}, {7, 0, 0x07}, {15, 1, 0x1F}, {20, 0, 0x84}, {7, 9, 0x17}};
  for (const auto& c : cases) {
    ConsoleRig rig;
    rig.console.SetForeground(c.foreground);
    rig.console.SetBackground(c.background);
    EXPECT_EQ(rig.console.CurrentAttribute(), c.expected) << c.foreground << "/" << c.background;
  }
  ConsoleRig rig;
  rig.console.SetForeground(20);  // blink set
  rig.console.SetForeground(7);   // blink cleared, background kept
  EXPECT_EQ(rig.console.CurrentAttribute(), 0x07);
}

TEST(Console, MoveCursorIgnoresPositionsOffScreen) {
  ConsoleRig rig;
  rig.console.MoveCursor(10, 5);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    rig.console.MoveCursor(column, row);
    EXPECT_EQ(rig.video.cursorColumn, 10);
    EXPECT_EQ(rig.video.cursorRow, 5);
  }
}

TEST(Console, CopyToScreenBypassesCursorAndAttribute) {
  ConsoleRig rig;
  rig.console.MoveCursor(7, 9);
  const std::uint8_t image[] = {'K', 0x0F, 'o', 0x07, 0x00, 0x70};
  rig.console.CopyToScreen(image, sizeof image);
  EXPECT_EQ(rig.video.At(1, 1), (Cell{'K', 0x0F}));
  EXPECT_EQ(rig.video.At(3, 1), (Cell{0x00, 0x70}));
  EXPECT_EQ(rig.video.cursorColumn, 7);
  EXPECT_EQ(rig.console.CurrentAttribute(), kNormalAttribute);
}

TEST(Console, CursorShapes) {
  ConsoleRig rig;
  rig.console.CursorOff();
  EXPECT_EQ(rig.video.cursorShape, 0x2607);
  EXPECT_FALSE(rig.video.CursorVisible());
  rig.console.CursorOn();
  EXPECT_EQ(rig.video.cursorShape, 0x0506);
  EXPECT_TRUE(rig.video.CursorVisible());
}

TEST(Console, SetTextModeClearsAndResetsAttribute) {
  ConsoleRig rig;
  rig.console.SetBackground(4);
  rig.console.MoveCursor(5, 5);
  rig.console.WriteText("x");
  rig.console.SetTextMode(3);
  EXPECT_EQ(rig.console.CurrentAttribute(), 0x07);
  EXPECT_EQ(rig.video.At(5, 5), (Cell{' ', 0x07}));
  EXPECT_EQ(rig.video.cursorColumn, 1);
  EXPECT_EQ(rig.video.cursorRow, 1);
}

// Where the break flag is tested: text output and NextKey stop with "^C" at the cursor and 255.
struct BreakCase {
  const char* name;
  void (*operation)(Console&);
  bool stops;
};

class BreakTest : public ::testing::TestWithParam<BreakCase> {};

// A terminal on which Ctrl-Break has just been pressed.
struct BreakingDevice : ConsoleDevice {
  std::vector<KeyWord> Collect(Wait) override { return {key::kBreak}; }
  std::vector<KeyWord> ShowProgress() override { return {}; }
};

TEST_P(BreakTest, TestedOnlyWhereDosTestsIt) {
  VideoMemory video;
  BreakingDevice device;
  ThrowingStopper stopper;
  Console console(video, device, stopper);
  console.MoveCursor(10, 20);
  console.KeyAvailable();  // the flag goes up while keys are collected
  bool stopped = false;
  try {
    GetParam().operation(console);
  } catch (const ProgramStopped& stop) {
    stopped = true;
    EXPECT_EQ(stop.exitCode, 255);
    EXPECT_EQ(stop.message, "");
  }
  EXPECT_EQ(stopped, GetParam().stops);
  if (stopped) {
    // "^C" and a new line at the cursor, wherever the operation had left it.
    EXPECT_NE(RowText(video, video.cursorRow - 1).find("^C"), std::string::npos);
    EXPECT_EQ(video.cursorColumn, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Console, BreakTest,
    ::testing::Values(BreakCase{"WriteText", [](Console& c) { c.WriteText("x"); }, true},
                      BreakCase{"WriteChar", [](Console& c) { c.WriteChar('x'); }, true},
                      BreakCase{"WriteGlyphs", [](Console& c) { c.WriteGlyphs("\n"); }, true},
                      BreakCase{"WriteNumber", [](Console& c) { c.WriteNumber(1, 1); }, true},
                      BreakCase{"NewLine", [](Console& c) { c.NewLine(); }, true},
                      BreakCase{"NextKey", [](Console& c) { c.NextKey(); }, true},
                      BreakCase{"KeyAvailable", [](Console& c) { c.KeyAvailable(); }, false},
                      BreakCase{"FlushKeys", [](Console& c) { c.FlushKeys(); }, false},
                      BreakCase{"ReadRawKey", [](Console& c) { c.ReadRawKey(); }, false},
                      BreakCase{"MoveCursor", [](Console& c) { c.MoveCursor(1, 1); }, false},
                      BreakCase{"CursorOn", [](Console& c) { c.CursorOn(); }, false},
                      BreakCase{"CursorOff", [](Console& c) { c.CursorOff(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvare::testing
