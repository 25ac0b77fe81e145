// Playback: the picture fed in slices as a line brings it, shown in a 25-row window that follows
// the cursor, is at every byte count the interpreter's own picture of that many bytes.
#include "art/playback_window.h"

#include <gtest/gtest.h>

#include "app/shared/picture_source.h"
#include "art/art_interpreter.h"
#include "tests/support/animation_fixture.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

std::string RowText(const ArtPicture& picture, int row, int columns) {
  std::string text;
  for (int column = 0; column < columns; ++column)
    text += static_cast<char>(picture.grid.At(column, row).Glyph());
  return text;
}

PictureOptions Paced() {
  PictureOptions options;
  options.paced = true;
  return options;
}

TEST(PlaybackWindow, ShowsTheInterpretersPictureOfEachPrefixScrolledAsATerminalWould) {
  const AnimationFixture fixture = MakeAnimationFixture();
  TempDir directory;
  WriteWholeFile(directory / "MOVIE.ANS", fixture.withRecord);
  ThrowingStopper stopper;
  FileSystem files{stopper};
  const struct {
    std::size_t bytes;
    int top;
    const char* firstRow;
  } stops[] = {
      {0, 0, ""},
      {fixture.tenLines, 0, "Line 01"},
      {fixture.tenLines + 3, 0, "Line 01"},
      {fixture.allLines, 6, "Line 07"},
      {fixture.cleared, 0, ""},
      {fixture.content.size(), 0, "FRAME TWO B"},
  };
  for (const std::size_t slice : {1, 7, 4096}) {
    const std::unique_ptr<PictureReader> paced =
        OpenPicture(files, directory / "MOVIE.ANS", "MOVIE.ANS", nullptr, Paced());
    ASSERT_TRUE(paced && paced->Animated());
    PlaybackWindow window(paced->Settings().width);
    for (const auto& stop : stops) {
      SCOPED_TRACE(::testing::Message() << "slice " << slice << ", at " << stop.bytes);
      while (paced->BytesFed() < stop.bytes) {
        paced->ReadBytes(std::min<std::uint64_t>(paced->BytesFed() + slice, stop.bytes));
        window.Take(paced->Picture(), paced->CursorRow(), BlinkPhase::On);
      }
      window.Take(paced->Picture(), paced->CursorRow(), BlinkPhase::On);
      EXPECT_EQ(paced->BytesFed(), stop.bytes);
      ArtInterpreter prefix(paced->Settings());
      prefix.Feed(std::string_view(fixture.content).substr(0, stop.bytes));
      ASSERT_EQ(window.Top(), stop.top);
      const ArtPicture& screen = window.Screen();
      ASSERT_EQ(screen.grid.Width(), 80);
      ASSERT_EQ(screen.grid.Height(), kPlaybackRows);
      for (int row = 0; row < kPlaybackRows; ++row)
        for (int column = 0; column < 80; ++column)
          ASSERT_EQ(screen.grid.At(column, row), prefix.Picture().grid.At(column, stop.top + row))
              << column << "," << row;
      EXPECT_EQ(RowText(screen, 0, 11).substr(0, std::string(stop.firstRow).size()), stop.firstRow);
    }
  }
}

TEST(PlaybackWindow, BlinkingCellsShowTheirBackgroundInTheOffPhaseUnlessIce) {
  const AnimationFixture fixture = MakeAnimationFixture();
  ArtSettings settings;
  ArtInterpreter art(settings);
  art.Feed(fixture.content);
  PlaybackWindow window(80);
  EXPECT_TRUE(window.Take(art.Picture(), art.CursorRow(), BlinkPhase::On));
  const ArtCell on = window.Screen().grid.At(10, 0);
  EXPECT_EQ(on.Glyph(), 'B');
  EXPECT_TRUE(on.Blink());
  EXPECT_TRUE(BlinksAnywhere(art.Picture()));
  EXPECT_FALSE(window.Take(art.Picture(), art.CursorRow(), BlinkPhase::On));
  EXPECT_TRUE(window.Take(art.Picture(), art.CursorRow(), BlinkPhase::Off));
  const ArtCell off = window.Screen().grid.At(10, 0);
  EXPECT_EQ(off.Foreground(), on.Background());
  EXPECT_EQ(off.Background(), on.Background());
  const CellBox changed = window.Changed();
  EXPECT_EQ(changed.firstColumn, 10);
  EXPECT_EQ(changed.lastColumn, 10);
  EXPECT_EQ(changed.firstRow, 0);
  EXPECT_EQ(changed.lastRow, 0);
  EXPECT_EQ(window.Screen().grid.At(0, 0), art.Picture().grid.At(0, 0));

  settings.iceColours = IceColours::BrightBackground;
  ArtInterpreter ice(settings);
  ice.Feed(fixture.content);
  EXPECT_FALSE(BlinksAnywhere(ice.Picture()));
  PlaybackWindow iceWindow(80);
  iceWindow.Take(ice.Picture(), ice.CursorRow(), BlinkPhase::Off);
  EXPECT_EQ(iceWindow.Screen().grid.At(10, 0), ice.Picture().grid.At(10, 0));
}

}  // namespace
}  // namespace kolvare::testing
