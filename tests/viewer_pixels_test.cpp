// The viewer on a terminal that draws sixel: the picture rows are blank cells under an image of
// the screenful --render would draw, paged by the rows the image holds; P switches to text and
// back, and Esc leaves no image behind. A terminal that does not say its size in pixels, or a
// session whose terminal draws no images, gets text.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "app/screens/viewer_screen.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/session_rig.h"

namespace kolvare::testing {
namespace {

KeyWord Extended(std::uint8_t scanCode) {
  return MakeKeyWord(scanCode, 0);
}

// Row r shows 'A' + r % 26 in colour r % 16 on blue.
ArtPicture Rows(int height) {
  ArtPicture picture{ArtGrid(80, kRowsWithinBudget)};
  for (int row = 0; row < height; ++row)
    picture.grid.Fill(row, 0, 79,
                      ArtCell::OfAttribute(static_cast<std::uint8_t>('A' + row % 26),
                                           static_cast<std::uint8_t>(0x10 | row % 16)));
  return picture;
}

// A font whose every glyph is a box, so each cell shows both its colours.
CellFont Boxes() {
  CellFont font{"IBM VGA", {}, {}, 16, std::vector<std::uint8_t>(256 * 16, 0x81)};
  for (int glyph = 0; glyph < 256; ++glyph) font.bitmaps[glyph * 16] = 0xFF;
  return font;
}

std::string RowText(const VideoMemory& video, int row) {
  std::string text;
  for (int column = 1; column <= video.picture.columns; ++column)
    text += static_cast<char>(video.picture.At(column, row).glyph);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ViewerPixels, AnImageAScreenfulAtATimeThenTextThenNothing) {
  ConsoleRig rig;
  rig.device.size = {80, 25, 640, 400};
  const VideoMemory before = rig.video;
  const ArtPicture picture = Rows(60);
  const CellFont font = Boxes();
  for (const KeyWord key : {Extended(scan_code::kPageDown), Keys("p").front(), key::kEsc})
    rig.device.ThenType({key});
  ViewPicture(rig.console, ArtSettings{}, picture, "ROWS.ANS", {},
              [&](const ArtPicture& shown, const ViewOptions&) {
                return std::optional<ViewerPixels>(std::in_place, shown, font, ImageKind::Sixel);
              });

  ASSERT_EQ(rig.device.screensAtWait.size(), 3u);
  // 24 rows of 16 pixels above the status row: 24 picture rows an image.
  const std::vector<std::pair<int, std::string>> pages = {{0, "fit  r 1-24/60"},
                                                          {24, "fit  r 25-48/60"}};
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const VideoMemory& shown = rig.device.screensAtWait[page];
    EXPECT_EQ(shown.picture.image.kind, ImageKind::Sixel);
    // A sixel image of the screenful's size: 80 columns of 8 pixels, 24 rows of 16.
    const std::string& sequence = shown.picture.image.sequence;
    EXPECT_TRUE(sequence.starts_with("\x1bPq\"1;1;640;384#")) << sequence.substr(0, 20);
    EXPECT_TRUE(sequence.ends_with("\x1b\\"));
    EXPECT_EQ(RowText(shown, 1), "");
    EXPECT_NE(RowText(shown, 25).find("IBM VGA pixels " + pages[page].second), std::string::npos)
        << RowText(shown, 25);
  }
  EXPECT_NE(rig.device.screensAtWait[0].picture.image.serial,
            rig.device.screensAtWait[1].picture.image.serial);
  EXPECT_TRUE(rig.device.screensAtWait[0].picture.image.sequence !=
              rig.device.screensAtWait[1].picture.image.sequence);

  const VideoMemory& text = rig.device.screensAtWait[2];
  EXPECT_EQ(text.picture.image.kind, ImageKind::None);
  EXPECT_EQ(RowText(text, 1), std::string(80, 'Y'));
  EXPECT_EQ(RowText(text, 25).find("pixels"), std::string::npos);
  EXPECT_EQ(rig.video.picture.image.kind, ImageKind::None);
  EXPECT_FALSE(rig.video.picture.shown);
  EXPECT_EQ(rig.video.cells, before.cells);
}

TEST(ViewerPixels, TextWhereTheTerminalGivesNoPixelSizeOrDrawsNoImages) {
  ConsoleRig rig;
  rig.device.size = {80, 25, 0, 0};
  const ArtPicture picture = Rows(30);
  rig.device.ThenType({key::kEsc});
  int made = 0;
  ViewPicture(rig.console, ArtSettings{}, picture, "ROWS.ANS", {},
              [&](const ArtPicture& shown, const ViewOptions&) {
                ++made;
                return std::optional<ViewerPixels>(std::in_place, shown, Boxes(), ImageKind::Sixel);
              });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(rig.device.screensAtWait.at(0).picture.image.kind, ImageKind::None);
  EXPECT_EQ(RowText(rig.device.screensAtWait.at(0), 1), std::string(80, 'A'));

  // The browser's F3 asks the terminal; tmux and the like draw no images.
  SessionRig session;
  session.AddFile("ROWS.ANS", std::string(100, 'x'));
  session.session.entries.current = session.session.entries.head;
  session.rig.device.size = {80, 25, 640, 400};
  session.rig.device.ThenType({key::kEsc});
  ViewEntry(session.session);
  EXPECT_EQ(session.rig.device.screensAtWait.at(0).picture.image.kind, ImageKind::None);
  EXPECT_EQ(RowText(session.rig.device.screensAtWait.at(0), 1), std::string(80, 'x'));
}

// F, 9, A and I change the pixels for the view only, each shown on the status row: the font (the
// one the picture shows is stepped over), the ninth column, the DOS aspect and the iCE colours.
TEST(ViewerPixels, ViewKeysChangeThePixelsAndSayHow) {
  SessionRig session;
  const std::string art = std::string(100, 'x') + "\x1b[5;44mB";
  session.AddFile("ROWS.ANS", art);
  session.session.entries.current = session.session.entries.head;
  session.rig.device.size = {80, 25, 720, 400};
  session.rig.device.images = ImageKind::Sixel;
  for (const char* key : {"f", "9", "a", "i"}) session.rig.device.ThenType({Keys(key).front()});
  session.rig.device.ThenType({key::kEsc});
  ViewEntry(session.session);
  // Two rows of 80 columns, at 1:1 on a terminal of 720 pixels: 16 pixels each in VGA, 8 in
  // VGA50, 1.35 times as tall with the DOS aspect.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"640;32", "ANSI  CP437 IBM VGA pixels fit  r"},
      {"640;16", "ANSI  CP437 IBM VGA50 pixels fit  r"},
      {"720;16", "ANSI  CP437 IBM VGA50 pixels fit 9-dot  r"},
      {"720;22", "ANSI  CP437 IBM VGA50 pixels fit 9-dot DOS aspect  r"},
      {"720;22", "ANSI iCE  CP437 IBM VGA50 pixels 9-dot DOS aspect  r"},
  };
  const std::vector<VideoMemory>& screens = session.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const std::string& sequence = screens[index].picture.image.sequence;
    EXPECT_TRUE(sequence.starts_with("\x1bPq\"1;1;" + expected[index].first))
        << index << ": " << sequence.substr(0, 20);
    EXPECT_NE(RowText(screens[index], 25).find(expected[index].second), std::string::npos)
        << index << ": " << RowText(screens[index], 25);
  }
  // iCE: the blinking cell's background is bright blue, in the image's colours.
  EXPECT_EQ(screens[3].picture.image.sequence.find("33;33;100"), std::string::npos);
  EXPECT_NE(screens[4].picture.image.sequence.find("#2;2;33;33;100"), std::string::npos)
      << screens[4].picture.image.sequence.substr(0, 80);
  EXPECT_EQ(session.FileBytes("ROWS.ANS"), art);
}

// A still picture's blinking cells alternate phases at the VGA's rate, each wait lasting until the
// next change and no longer; B stops them in the "on" phase and the viewer then waits for a key
// alone; iCE colours (I) stop them too.
TEST(ViewerPixels, BlinkingCellsOfAStillPictureAlternateUntilBOrIce) {
  ArtPicture picture = Rows(3);
  picture.grid.Put(4, 1, ArtCell::OfAttribute('X', 0x9E));  // blinking yellow on blue
  const CellFont font = Boxes();
  ConsoleRig rig;
  rig.device.size = {80, 25, 640, 400};
  rig.device.quietWaits = 3;
  for (const char* key : {"b", "B", "i"}) rig.device.ThenType({Keys(key).front()});
  rig.device.ThenType({key::kEsc});
  ViewPicture(rig.console, ArtSettings{}, picture, "BLINK.ANS", {},
              [&](const ArtPicture& shown, const ViewOptions& options) {
                return std::optional<ViewerPixels>(std::in_place, shown, font, ImageKind::Sixel,
                                                   options.Layout(shown));
              });

  ViewerPixels expected(picture, font, ImageKind::Sixel);
  expected.Fit(PixelFit::Fitted, 640);
  const std::string on = expected.Screenful(0, 384, 0, 640);
  expected.Blink(BlinkPhase::Off);
  const std::string off = expected.Screenful(0, 384, 0, 640);
  ASSERT_NE(on, off);
  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 7u);
  std::set<std::string> phases;
  for (std::size_t index = 0; index < 4; ++index) {
    const std::string& shown = screens[index].picture.image.sequence;
    EXPECT_TRUE(shown == on || shown == off) << index;
    phases.insert(shown);
  }
  EXPECT_EQ(phases.size(), 2u);
  // Timed waits before the first B and after the second; the others wait for a key alone.
  ASSERT_EQ(rig.device.timedWaits.size(), 5u);
  for (const int wait : rig.device.timedWaits) {
    EXPECT_GE(wait, 0);
    EXPECT_LE(wait, 229);
  }
  EXPECT_EQ(screens[4].picture.image.sequence, on);
  EXPECT_NE(screens[6].picture.image.sequence, on);
  EXPECT_NE(screens[6].picture.image.sequence, off);
  EXPECT_NE(RowText(screens[6], 25).find("ANSI iCE"), std::string::npos) << RowText(screens[6], 25);
}

// Fitted to the terminal's width in pixels, by one factor both ways; Z gives 1:1, where Right
// moves the window sideways.
TEST(ViewerPixels, FittedToTheTerminalWidthOrOneToOneScrolled) {
  struct Case {
    int pixelWidth;
    std::vector<KeyWord> keys;
    std::string header;  // the sixel's size
    std::string rows;
  };
  const std::vector<Case> cases = {
      {320, {}, "\"1;1;320;384#", "pixels fit  r 1-48/60"},    // halved
      {1280, {}, "\"1;1;1280;384#", "pixels fit  r 1-12/60"},  // doubled
      {1000, {}, "\"1;1;640;384#", "pixels fit  r 1-24/60"},   // less than twice: as drawn
      {320, {Keys("z").front()}, "\"1;1;320;384#", "1-24/60  c 1-40/80"},
      {320, {Keys("Z").front(), Extended(scan_code::kRight)}, "\"1;1;320;384#", "c 9-48/80"},
      {1280, {Keys("z").front()}, "\"1;1;640;384#", "pixels 1:1  r 1-24/60"},
  };
  const ArtPicture picture = Rows(60);
  const CellFont font = Boxes();
  for (const Case& test : cases) {
    ConsoleRig rig;
    rig.device.size = {80, 25, test.pixelWidth, 400};
    for (const KeyWord key : test.keys) rig.device.ThenType({key});
    rig.device.ThenType({key::kEsc});
    ViewPicture(rig.console, ArtSettings{}, picture, "ROWS.ANS", {},
                [&](const ArtPicture&, const ViewOptions&) {
                  return std::optional<ViewerPixels>(std::in_place, picture, font,
                                                     ImageKind::Sixel);
                });
    const VideoMemory& shown = rig.device.screensAtWait.back();
    const std::string& sequence = shown.picture.image.sequence;
    EXPECT_TRUE(sequence.starts_with("\x1bPq" + test.header))
        << test.pixelWidth << ": " << sequence.substr(0, 20);
    EXPECT_NE(RowText(shown, 25).find(test.rows), std::string::npos) << RowText(shown, 25);
  }
}

// The registers the sixel defines ("#N;2;r;g;b"), by number.
std::set<int> Registers(const std::string& sequence) {
  std::set<int> defined;
  for (std::size_t at = sequence.find('#'); at != std::string::npos;
       at = sequence.find('#', at + 1)) {
    std::size_t end = at + 1;
    while (end < sequence.size() && std::isdigit(static_cast<unsigned char>(sequence[end]))) ++end;
    if (sequence.compare(end, 3, ";2;") == 0) defined.insert(std::stoi(sequence.substr(at + 1)));
  }
  return defined;
}

// A terminal of 16 colour registers gets no more: 16-colour art exactly in 16, a reduction's
// blended colours chosen down to 16.
TEST(ViewerPixels, NoMoreColoursThanTheTerminalHasRegisters) {
  const ArtPicture picture = Rows(60);
  const CellFont font = Boxes();
  for (const int pixelWidth : {640, 320}) {
    ConsoleRig rig;
    rig.device.size = {80, 25, pixelWidth, 400};
    rig.device.ThenType({key::kEsc});
    ViewPicture(rig.console, ArtSettings{}, picture, "ROWS.ANS", {},
                [&](const ArtPicture&, const ViewOptions&) {
                  return std::optional<ViewerPixels>(std::in_place, picture, font, ImageKind::Sixel,
                                                     std::nullopt, 16);
                });
    const std::set<int> registers =
        Registers(rig.device.screensAtWait.at(0).picture.image.sequence);
    ASSERT_FALSE(registers.empty()) << pixelWidth;
    EXPECT_LT(*registers.rbegin(), 16) << pixelWidth;
    if (pixelWidth == 640) {
      EXPECT_EQ(registers.size(), 16u);  // the rows' 16 colours, blue among them
    }
  }
}

// A picture with a palette and no cells is one blank row of its own colours, as pixels and as text.
TEST(ViewerPixels, AnEmptyPictureShowsEmpty) {
  for (const NamedBytes& file : EmptyPictures()) {
    SessionRig session;
    session.AddFile(file.name, file.bytes);
    session.session.entries.current = session.session.entries.head;
    session.rig.device.size = {80, 25, 640, 400};
    session.rig.device.images = ImageKind::Sixel;
    session.rig.device.ThenType({Keys("p").front()});
    session.rig.device.ThenType({key::kEsc});
    ViewEntry(session.session);
    ASSERT_EQ(session.rig.device.screensAtWait.size(), 2u) << file.name;
    const VideoMemory& pixels = session.rig.device.screensAtWait[0];
    const VideoMemory& text = session.rig.device.screensAtWait[1];
    // One blank row of 16 pixels; navy is 33% blue in sixel's colours.
    const std::string navy = file.name == "MARKER.ADF" ? "#0;2;0;0;0" : "#0;2;0;0;33";
    EXPECT_TRUE(pixels.picture.image.sequence.starts_with("\x1bPq\"1;1;640;16" + navy))
        << file.name << ": " << pixels.picture.image.sequence.substr(0, 30);
    for (const VideoMemory* shown : {&pixels, &text}) {
      EXPECT_EQ(RowText(*shown, 1), "") << file.name;
      const std::string status = RowText(*shown, 25);
      EXPECT_TRUE(status.find(" 0-0/0 ") != status.npos || status.find(" 0-0 of 0 ") != status.npos)
          << status;
    }
    EXPECT_EQ(text.picture.image.kind, ImageKind::None);
  }
}

}  // namespace
}  // namespace kolvare::testing
