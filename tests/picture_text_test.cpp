// The text the print mode writes for a picture: exact bytes, since `less -R` and terminals show
// exactly what is sent. Pictures are made by the interpreter from a few bytes of ANSI or
// BinaryText.
#include "art/printers/picture_text.h"

#include <gtest/gtest.h>

#include "art/art_interpreter.h"

namespace kolvare {
namespace {

using namespace std::string_literals;

std::string TextOf(ArtSettings settings, std::string_view bytes,
                   ColourDepth depth = ColourDepth::Sixteen) {
  ArtInterpreter art(settings);
  art.Feed(bytes);
  return PictureText(art.Picture(), depth);
}

std::string AnsiText(std::string_view bytes, IceColours ice = IceColours::Blink) {
  return TextOf({ArtFormat::Ansi, 80, ice}, bytes);
}

TEST(PictureTextTest, ColoursInFullAtEachChangeAndResetAtLineEnd) {
  EXPECT_EQ(AnsiText("AB\x1b[1;31mR\x1b[0;44mB"),
            "\x1b[0;37;40mAB\x1b[0;91;40mR\x1b[0;37;44mB\x1b[0m\n");
}

TEST(PictureTextTest, BlinkBitBlinksOrBrightensTheBackground) {
  EXPECT_EQ(AnsiText("\x1b[5;41mK"), "\x1b[0;37;41;5mK\x1b[0m\n");
  EXPECT_EQ(AnsiText("\x1b[5;41mK", IceColours::BrightBackground), "\x1b[0;37;101mK\x1b[0m\n");
}

// However bright was asked, reverse leaves the intensity with the foreground; a background is
// bright only under iCE colours, where the blink bit that 100-107 set shows as one.
TEST(PictureTextTest, ReverseOfBrightAsDosShowsIt) {
  const struct {
    const char* bytes;
    const char* blinking;
    const char* ice;
  } cases[] = {
      {"\x1b[97m\x1b[7mA", "\x1b[0;90;47mA", "\x1b[0;90;47mA"},
      {"\x1b[1;37m\x1b[7mA", "\x1b[0;90;47mA", "\x1b[0;90;47mA"},
      {"\x1b[5;97;7mA", "\x1b[0;90;47;5mA", "\x1b[0;90;107mA"},
      {"\x1b[104mA", "\x1b[0;37;44;5mA", "\x1b[0;37;104mA"},
      {"\x1b[104;7mA", "\x1b[0;34;47;5mA", "\x1b[0;34;107mA"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(AnsiText(test.bytes), test.blinking + "\x1b[0m\n"s) << test.bytes;
    EXPECT_EQ(AnsiText(test.bytes, IceColours::BrightBackground), test.ice + "\x1b[0m\n"s)
        << test.bytes;
  }
}

// PabloDraw's colours, plain (clamped past 255) and not (01), each at every depth as the nearest
// it has; a colour met again gives the same code, and a cell like the one before it none.
TEST(PictureTextTest, TrueColoursAtEveryDepth) {
  const std::string art =
      "\x1b[1;255;128;0tA\x1b[0;0;0;170tB\x1b[1;999;85;85tC\x1b[01;255;128;0tD\x1b[1;255;128;0tE";
  const struct {
    ColourDepth depth;
    std::string text;
  } cases[] = {
      {ColourDepth::Sixteen, "\x1b[0;33;40mA\x1b[0;33;44mB\x1b[0;91;44mC\x1b[0;33;44mDE\x1b[0m\n"},
      {ColourDepth::TwoFiftySix,
       "\x1b[0;38;5;208;40mA\x1b[0;38;5;208;48;5;19mB\x1b[0;38;5;203;48;5;19mC"
       "\x1b[0;38;5;208;48;5;19mDE\x1b[0m\n"},
      {ColourDepth::TrueColour,
       "\x1b[0;38;2;255;128;0;40mA\x1b[0;38;2;255;128;0;48;2;0;0;170mB"
       "\x1b[0;38;2;255;85;85;48;2;0;0;170mC\x1b[0;38;2;255;128;0;48;2;0;0;170mDE\x1b[0m\n"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(TextOf({ArtFormat::Ansi, 80, IceColours::Blink}, art, test.depth), test.text);
}

TEST(PictureTextTest, TrailingBlanksGoUnlessTheyShowColour) {
  EXPECT_EQ(AnsiText("A \x1b[5m \x1b[0m\x00\xff\r\n\r\nB\x1b[44m  "s),
            "\x1b[0;37;40mA\x1b[0m\n"
            "\n"
            "\x1b[0;37;40mB\x1b[0;37;44m  \x1b[0m\n");
  // Under iCE colours a blank with bit 7 has a dark grey background: it shows.
  EXPECT_EQ(AnsiText("A\x1b[5m ", IceColours::BrightBackground),
            "\x1b[0;37;40mA\x1b[0;37;100m \x1b[0m\n");
}

// Control bytes and 00h stand in the grid as themselves but are written as their glyphs.
TEST(PictureTextTest, EveryByteIsWrittenAsItsGlyph) {
  const std::string cells("\x00\x07\x01\x07\x1b\x07\x7f\x07\xdb\x07\xb0\x07", 12);
  EXPECT_EQ(TextOf({ArtFormat::BinaryText, 6, IceColours::Blink}, cells),
            "\x1b[0;37;40m ☺←⌂█░\x1b[0m\n");
}

TEST(PictureTextTest, OneLinePerRowAtThePictureWidth) {
  const std::string text = AnsiText(std::string(100, 'x'));
  EXPECT_EQ(text, "\x1b[0;37;40m" + std::string(80, 'x') + "\x1b[0m\n\x1b[0;37;40m" +
                      std::string(20, 'x') + "\x1b[0m\n");
  EXPECT_EQ(TextOf({ArtFormat::Ansi, 132, IceColours::Blink}, std::string(100, 'x')),
            "\x1b[0;37;40m" + std::string(100, 'x') + "\x1b[0m\n");
}

}  // namespace
}  // namespace kolvare
