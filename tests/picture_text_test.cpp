// The text the print mode writes for a picture: exact bytes, since `less -R` and terminals show
// exactly what is sent. Pictures are made by the interpreter from a few bytes of ANSI or
// BinaryText.
#include "art/picture_text.h"

#include <gtest/gtest.h>

#include "art/art_interpreter.h"

namespace kolvare {
namespace {

using namespace std::string_literals;

std::string TextOf(ArtSettings settings, std::string_view bytes) {
  ArtInterpreter art(settings);
  art.Feed(bytes);
  return PictureText(art.Picture());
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
