// Every screen while the terminal shrinks below the size the program starts at, down to 1x1, and
// grows back to 80x25, as the terminal backend reports it: the view draws again at each size
// within the terminal's cells, and comes back cell for cell as it was before the shrink, its
// scrolling included. Run under AddressSanitizer, a cell drawn outside the page stops the test.
#include <gtest/gtest.h>

#include <functional>

#include "app/browser/browser.h"
#include "app/shared/screen_layout.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"

namespace kolvare::testing {
namespace {

const KeyWord kF1 = MakeKeyWord(scan_code::kF1, 0);
const KeyWord kF2 = MakeKeyWord(scan_code::kF2, 0);
const KeyWord kF3 = MakeKeyWord(scan_code::kF3, 0);
const KeyWord kF4 = MakeKeyWord(scan_code::kF4, 0);
const KeyWord kEnd = MakeKeyWord(scan_code::kEnd, 0);
const KeyWord kShiftTab = MakeKeyWord(scan_code::kTab, 0);

struct ScreenCase {
  const char* name;
  // Typed in the browser; the screen waits for a key once they are taken. Each leaves the
  // screen scrolled, where it scrolls, so a size that moved the scrolling for good shows.
  std::vector<KeyWord> opening;
};

const ScreenCase kScreens[] = {
    {"Browser", {}},
    {"Help", {kF1}},
    {"WholeRecord", {kF2, kShiftTab, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown}},
    {"Viewer", {kF3, key::kDown, key::kDown}},
    {"PackList", {kF4, kEnd}},
};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

const ScreenSize kSmallSizes[] = {{1, 1}, {80, 1}, {10, 2}, {80, 5}, {80, 12}, {20, 24}};

// The terminal backend's part in a resize: the new size, then the view's own redraw.
void ResizeTerminal(ConsoleRig& rig, ScreenSize size) {
  rig.device.size = size;
  PictureScreen& picture = rig.video.picture;
  if (picture.shown && picture.redraw) picture.redraw(size.columns, size.rows);
}

void ExpectSameScreen(const VideoMemory& shown, const VideoMemory& expected) {
  EXPECT_EQ(shown.cells, expected.cells);
  EXPECT_EQ(shown.picture.shown, expected.picture.shown);
  EXPECT_EQ(shown.picture.columns, expected.picture.columns);
  EXPECT_EQ(shown.picture.rows, expected.picture.rows);
  EXPECT_EQ(LayerRows(shown.picture, 1, shown.picture.rows),
            LayerRows(expected.picture, 1, expected.picture.rows));
  EXPECT_TRUE(shown.picture.cells == expected.picture.cells);
}

// A pack that fills more than a small screen: fourteen comment lines, 40 rows of art, four files.
void AddPack(SessionRig& s) {
  std::string art;
  for (int row = 0; row < 40; ++row)
    art += "\x1b[1;3" + std::to_string(row % 8) + "m" + std::string(70, 'A' + row % 26) + "\r\n";
  RecordFields fields = Fields("Harbour Lights", "Mira", "Kolvare", 14);
  fields.fileSize = static_cast<std::uint32_t>(art.size());
  s.AddFile("HARBOUR.ANS",
            art + "\x1a" + CommentBlockBytes(NumberedLines(14)) + RecordBytes(fields));
  for (const char* name : {"ISLAND.ANS", "KEEL.ANS", "LIGHT.ANS"})
    s.AddFile(name, "art\x1a" + RecordBytes(Fields(name, "Vex", "Kolvare")));
}

class SmallTerminalTest : public ::testing::TestWithParam<std::tuple<ScreenCase, ScreenSize>> {};

TEST_P(SmallTerminalTest, DrawsWhatFitsAndComesBackWholeAt80x25) {
  const auto& [screen, small] = GetParam();
  SessionRig s;
  AddPack(s);
  ConsoleRig& rig = s.rig;
  if (!screen.opening.empty()) rig.device.ThenType(screen.opening);
  rig.device.ThenType({}, [&] { ResizeTerminal(rig, small); });
  rig.device.ThenType({}, [&] { ResizeTerminal(rig, {80, 25}); });
  rig.device.ThenType({key::kEsc});
  rig.device.ThenType({key::kEsc});
  ShowLogo(rig.console);
  Browse(s.session);

  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  const std::size_t before = screen.opening.empty() ? 0 : 1;
  ASSERT_GE(screens.size(), before + 3);
  const VideoMemory& shrunk = screens[before + 1];
  const PictureScreen& layer = shrunk.picture;
  ASSERT_EQ(layer.shown, screens[before].picture.shown);
  if (layer.shown) {
    ASSERT_EQ(layer.columns, small.columns);
    ASSERT_EQ(layer.rows, small.rows);
    for (int column = 1; column <= layer.columns; ++column)  // the bottom row is the screen's bar
      EXPECT_EQ(layer.At(column, layer.rows).background, ScreenColour::Indexed(7)) << column;
    if (small.columns == 80 && small.rows > 1) {  // the top row as at full size
      EXPECT_EQ(LayerRows(layer, 1, 1), LayerRows(screens[before].picture, 1, 1));
    }
  } else {
    EXPECT_EQ(shrunk.cells, screens[before].cells);  // the text screen is painted clipped
  }
  ExpectSameScreen(screens[before + 2], screens[before]);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<ScreenCase, ScreenSize>>& info) {
  const ScreenSize size = std::get<1>(info.param);
  return std::string(std::get<0>(info.param).name) + "At" + std::to_string(size.rows) + "x" +
         std::to_string(size.columns);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, SmallTerminalTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kSmallSizes)),
                         CaseName);

}  // namespace
}  // namespace kolvare::testing
