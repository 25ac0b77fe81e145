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
#include <cstring>
#include <type_traits>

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
  // A blank: a space in light grey on black. Made as one word, so a block of new cells is filled a
  // word at a time rather than a field at a time.
  constexpr ArtCell() : ArtCell(OfIndexed(' ', 7, 0, false)) {}
  constexpr ArtCell(std::uint8_t glyph, ArtColour foreground, ArtColour background, bool blink)
      : glyph_(glyph) {
    SetForeground(foreground);
    SetBackground(background);
    SetBlink(blink);
  }
  // A cell of indexed colours, foreground and background 0-15, made as one word: a cell kept and
  // written a byte at a time, then copied whole (as the pen's is for every glyph drawn), waits for
  // each byte to land.
  static constexpr ArtCell OfIndexed(std::uint8_t glyph, int foreground, int background,
                                     bool blink) {
    return OfWord(AtByte(glyph, kGlyphOffset) | AtByte(blink ? kBlink : 0, kFlagsOffset) |
                  AtByte(static_cast<std::uint8_t>(foreground & 0x0F), kForegroundOffset) |
                  AtByte(static_cast<std::uint8_t>(background & 0x0F), kBackgroundOffset));
  }
  // The same for colours of either kind: the pen's cell, made anew at every colour of 24-bit art.
  static ArtCell OfColours(std::uint8_t glyph, ArtColour foreground, ArtColour background,
                           bool blink) {
    const auto flags =
        static_cast<std::uint8_t>((blink ? kBlink : 0) | (foreground.isRgb ? kForegroundRgb : 0) |
                                  (background.isRgb ? kBackgroundRgb : 0));
    return OfWord(AtByte(glyph, kGlyphOffset) | AtByte(flags, kFlagsOffset) |
                  ColourWord(foreground, kForegroundOffset) |
                  ColourWord(background, kBackgroundOffset));
  }
  // A cell of the DOS screen: foreground in bits 0-3, background in 4-6, blink in 7.
  static constexpr ArtCell OfAttribute(std::uint8_t glyph, std::uint8_t attribute) {
    return OfIndexed(glyph, attribute & 0x0F, attribute >> 4 & 0x07, (attribute & 0x80) != 0);
  }

  std::uint8_t Glyph() const { return glyph_; }
  void SetGlyph(std::uint8_t glyph) { glyph_ = glyph; }
  // This cell's colours with `glyph`, made as one word.
  ArtCell WithGlyph(std::uint8_t glyph) const {
    return OfWord(ColourBits() | AtByte(glyph, kGlyphOffset));
  }
  // This cell with `rgb` for its foreground or its background, made on the word: 24-bit art
  // changes one of the two at nearly every colour.
  ArtCell WithRgb(bool foreground, Rgb rgb) const {
    const int offset = foreground ? kForegroundOffset : kBackgroundOffset;
    const std::uint64_t plane =
        AtByte(0xFF, offset) | AtByte(0xFF, offset + 1) | AtByte(0xFF, offset + 2);
    const std::uint64_t flag = AtByte(foreground ? kForegroundRgb : kBackgroundRgb, kFlagsOffset);
    return OfWord((std::bit_cast<std::uint64_t>(*this) & ~plane) |
                  ColourWord(ArtColour::OfRgb(rgb), offset) | flag);
  }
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
    return std::bit_cast<std::uint64_t>(*this) & ~AtByte(0xFF, kGlyphOffset);
  }

  friend bool operator==(const ArtCell&, const ArtCell&) = default;

 private:
  enum Flag : std::uint8_t { kBlink = 0x01, kForegroundRgb = 0x02, kBackgroundRgb = 0x04 };
  // Where each field lies in the cell's word, as checked below the class.
  static constexpr int kGlyphOffset = 0;
  static constexpr int kFlagsOffset = 1;
  static constexpr int kForegroundOffset = 2;
  static constexpr int kBackgroundOffset = 5;

  struct Unset {};
  constexpr explicit ArtCell(Unset) {}

  // The cell whose bytes are `word`'s. Copied with memcpy when running: g++ 12 keeps a bit_cast's
  // temporaries in memory, a dead store for each cell made.
  static constexpr ArtCell OfWord(std::uint64_t word) {
    if (std::is_constant_evaluated()) return std::bit_cast<ArtCell>(word);
    ArtCell cell{Unset{}};
    std::memcpy(static_cast<void*>(&cell), &word, sizeof cell);  // trivially copyable
    return cell;
  }
  // `byte` where the byte at `offset` lies in the cell's word.
  static constexpr std::uint64_t AtByte(std::uint8_t byte, int offset) {
    const int shift = 8 * (std::endian::native == std::endian::little ? offset : 7 - offset);
    return std::uint64_t{byte} << shift;
  }

  // `colour`'s three bytes from `offset` on, as Store lays them out.
  static std::uint64_t ColourWord(ArtColour colour, int offset) {
    if (!colour.isRgb) return AtByte(colour.index, offset);
    return AtByte(colour.rgb.red, offset) | AtByte(colour.rgb.green, offset + 1) |
           AtByte(colour.rgb.blue, offset + 2);
  }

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
// The fields' offsets in the word are right: a cell made as a word is the cell made field by field.
static_assert(ArtCell::OfIndexed('A', 14, 9, true) ==
              ArtCell('A', ArtColour::Indexed(14), ArtColour::Indexed(9), true));
static_assert(ArtCell{} == ArtCell(' ', ArtColour::Indexed(7), ArtColour::Indexed(0), false));

}  // namespace kolvare
