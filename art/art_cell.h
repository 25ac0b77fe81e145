// One cell of a picture: a glyph byte of the picture's character set, a foreground and a
// background that are each an index into the picture's palette or a 24-bit colour of their own,
// and blink. Eight bytes, so a grid's budget buys as many cells whatever colours they hold.
// Indexed colours keep the DOS order (blue in bit 0); backgrounds from an attribute byte are 0-7
// and bit 7 stays blink, so `iceColours` on the picture still says what that bit shows.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/console/screen_colour.h"

namespace kolvare {

struct ArtColour {
  bool isRgb = false;
  std::uint8_t index = 0;  // 0-15, when not isRgb
  Rgb rgb;

  static constexpr ArtColour Indexed(int index) {
    return {false, static_cast<std::uint8_t>(index & 0x0F), {}};
  }
  static constexpr ArtColour OfRgb(Rgb rgb) { return {true, 0, rgb}; }
  friend bool operator==(const ArtColour&, const ArtColour&) = default;
};

class ArtCell {
 public:
  constexpr ArtCell() = default;
  constexpr ArtCell(std::uint8_t glyph, ArtColour foreground, ArtColour background, bool blink)
      : glyph_(glyph) {
    SetForeground(foreground);
    SetBackground(background);
    SetBlink(blink);
  }
  // A cell of the DOS screen: foreground in bits 0-3, background in 4-6, blink in 7.
  static constexpr ArtCell OfAttribute(std::uint8_t glyph, std::uint8_t attribute) {
    ArtCell cell;
    cell.glyph_ = glyph;
    cell.flags_ = attribute & 0x80 ? kBlink : 0;
    cell.foreground_ = {static_cast<std::uint8_t>(attribute & 0x0F), 0, 0};
    cell.background_ = {static_cast<std::uint8_t>(attribute >> 4 & 0x07), 0, 0};
    return cell;
  }

  std::uint8_t Glyph() const { return glyph_; }
  void SetGlyph(std::uint8_t glyph) { glyph_ = glyph; }
  bool Blink() const { return (flags_ & kBlink) != 0; }
  ArtColour Foreground() const { return ColourOf(foreground_, kForegroundRgb); }
  ArtColour Background() const { return ColourOf(background_, kBackgroundRgb); }
  // The DOS attribute byte of a cell of indexed colours, backgrounds taken modulo 8.
  std::uint8_t Attribute() const {
    return static_cast<std::uint8_t>((foreground_[0] & 0x0F) | (background_[0] & 0x07) << 4 |
                                     (Blink() ? 0x80 : 0));
  }

  constexpr void SetForeground(ArtColour colour) { Store(foreground_, colour, kForegroundRgb); }
  constexpr void SetBackground(ArtColour colour) { Store(background_, colour, kBackgroundRgb); }
  constexpr void SetBlink(bool blink) {
    flags_ = static_cast<std::uint8_t>(blink ? flags_ | kBlink : flags_ & ~kBlink);
  }

  // Everything but the glyph as one number. Masked rather than made from a copy with its glyph
  // cleared: a byte stored into the copy and read back as a word stalls every cell.
  std::uint64_t ColourBits() const {
    static_assert(offsetof(ArtCell, glyph_) == 0);
    constexpr std::uint64_t kGlyphByte =
        std::endian::native == std::endian::little ? 0xFF : std::uint64_t{0xFF} << 56;
    return std::bit_cast<std::uint64_t>(*this) & ~kGlyphByte;
  }

  friend bool operator==(const ArtCell&, const ArtCell&) = default;

 private:
  enum Flag : std::uint8_t { kBlink = 0x01, kForegroundRgb = 0x02, kBackgroundRgb = 0x04 };

  ArtColour ColourOf(const std::array<std::uint8_t, 3>& bytes, Flag rgbFlag) const {
    if (flags_ & rgbFlag) return ArtColour::OfRgb({bytes[0], bytes[1], bytes[2]});
    return ArtColour::Indexed(bytes[0]);
  }
  constexpr void Store(std::array<std::uint8_t, 3>& bytes, ArtColour colour, Flag rgbFlag) {
    if (colour.isRgb) {
      bytes = {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
      flags_ |= rgbFlag;
    } else {
      bytes = {colour.index, 0, 0};
      flags_ = static_cast<std::uint8_t>(flags_ & ~rgbFlag);
    }
  }

  std::uint8_t glyph_ = ' ';
  std::uint8_t flags_ = 0;
  std::array<std::uint8_t, 3> foreground_{7, 0, 0};
  std::array<std::uint8_t, 3> background_{0, 0, 0};
};

static_assert(sizeof(ArtCell) == 8);

}  // namespace kolvare
