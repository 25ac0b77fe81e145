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
        window.Take(paced->Picture(), paced->CursorRow());
      }
      window.Take(paced->Picture(), paced->CursorRow());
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

// The window keeps the blink bit for the printer to draw in either phase; whether anything blinks
// depends on what bit 7 is taken to mean, and on the rows asked about.
TEST(PlaybackWindow, BlinkingCellsKeepTheirBitWhereverBit7Blinks) {
  const AnimationFixture fixture = MakeAnimationFixture();
  ArtInterpreter art{ArtSettings{}};
  art.Feed(fixture.content);
  PlaybackWindow window(80);
  EXPECT_TRUE(window.Take(art.Picture(), art.CursorRow()));
  EXPECT_FALSE(window.Take(art.Picture(), art.CursorRow()));
  const ArtCell shown = window.Screen().grid.At(10, 0);
  EXPECT_EQ(shown, art.Picture().grid.At(10, 0));
  EXPECT_EQ(shown.Glyph(), 'B');
  EXPECT_TRUE(shown.Blink());
  EXPECT_TRUE(BlinksAnywhere(art.Picture(), IceColours::Blink));
  EXPECT_TRUE(BlinksAnywhere(art.Picture(), IceColours::Blink, 0, 1));
  EXPECT_FALSE(BlinksAnywhere(art.Picture(), IceColours::Blink, 1, 1 << 30));
  EXPECT_FALSE(BlinksAnywhere(art.Picture(), IceColours::BrightBackground));
}

}  // namespace
}  // namespace kolvare::testing
