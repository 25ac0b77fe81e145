// Whole texts between code page 437 and UTF-8: every byte's character converts back to the byte,
// control bytes never come out raw, and a text with a character the code page lacks says which.
#include "platform/console/cp437_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kolvare::testing {
namespace {

TEST(Cp437Text, EveryByteComesBackFromItsCharacter) {
  for (int value = 0; value < 256; ++value) {
    const std::vector<std::uint8_t> byte = {static_cast<std::uint8_t>(value)};
    const Cp437Conversion back = Cp437FromUtf8(Utf8FromCp437(byte, ControlBytes::Pictured));
    EXPECT_FALSE(back.problem) << value;
    EXPECT_EQ(back.bytes, byte) << value;
  }
}

TEST(Cp437Text, ControlBytesAreReplacedOrPicturedNeverRaw) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x07, 0x09, 0x1B, 'A', 0x7F, 0x9B};
  EXPECT_EQ(Utf8FromCp437(bytes, ControlBytes::Replaced), "\uFFFD\uFFFD\uFFFD\uFFFDA\uFFFD\u00A2");
  EXPECT_EQ(Utf8FromCp437(bytes, ControlBytes::Pictured),
            std::string("\0", 1) + "\u2022\u25CB\u2190A\u2302\u00A2");
}

TEST(Cp437Text, TheFirstCharacterWithoutAByteIsNamed) {
  const Cp437Conversion euro = Cp437FromUtf8("Caf\u00E9 \u20AC");
  ASSERT_TRUE(euro.problem);
  EXPECT_EQ(euro.problem->position, 5u);
  EXPECT_EQ(euro.problem->character, "\u20AC");
  EXPECT_EQ(euro.problem->codePoint, U'\u20AC');

  const Cp437Conversion tab = Cp437FromUtf8("a\tb");
  ASSERT_TRUE(tab.problem);
  EXPECT_EQ(tab.problem->codePoint, U'\t');

  const Cp437Conversion broken = Cp437FromUtf8("ok\xC3");
  ASSERT_TRUE(broken.problem);
  EXPECT_EQ(broken.problem->position, 2u);
  EXPECT_EQ(broken.problem->character, "\xC3");
  EXPECT_EQ(broken.problem->codePoint, 0u);
}

}  // namespace
}  // namespace kolvare::testing
