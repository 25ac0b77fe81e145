// The colours ANSI art selects, turned into the look each drawn cell gets: SGR (ESC[...m) with
// the DOS colours, aixterm's bright 90-97 and 100-107 (bold and blink with a DOS colour), xterm's
// 256 colours and 24-bit colours (38;5;n, 38;2;r;g;b and their colon forms), PabloDraw's
// ESC[0;r;g;bt and ESC[1;r;g;bt, and a whole DOS attribute at once (PCBoard's @X, Avatar).
// Reverse swaps the two colours as ANSI.SYS does, bold staying with the foreground, which it
// brightens when indexed; blink is kept for iCE pictures to show as a bright background.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "art/art_cell.h"

namespace kolvare {

// What plain SGR parameters do to a pen, gathered before any of it is applied: the fields they
// set (bit masks over `values`) and what to, the last parameter to set a field winning. A reset
// sets every field. The layout is the pen's own: an indexed colour in its index bits with its
// 24-bit flag clear.
struct PenChange {
  static constexpr std::uint16_t kForegroundIndex = 0x000F;
  static constexpr std::uint16_t kBackgroundIndex = 0x00F0;
  static constexpr std::uint16_t kBold = 0x0100;
  static constexpr std::uint16_t kBlink = 0x0200;
  static constexpr std::uint16_t kReverse = 0x0400;
  static constexpr std::uint16_t kForegroundRgb = 0x0800;
  static constexpr std::uint16_t kBackgroundRgb = 0x1000;
  static constexpr std::uint16_t kForeground = kForegroundIndex | kForegroundRgb;
  static constexpr std::uint16_t kBackground = kBackgroundIndex | kBackgroundRgb;

  std::uint16_t sets = 0;
  std::uint16_t values = 0;

  constexpr void Then(const PenChange& next) {
    values = static_cast<std::uint16_t>((values & ~next.sets) | next.values);
    sets |= next.sets;
  }
};

class TextPen {
 public:
  // Applies the parameters in order; none at all means 0 (reset). Unknown values are ignored.
  // `colonJoined` has bit i set where parameter i was followed by ':' rather than ';'.
  void Select(std::span<const int> parameters, std::uint32_t colonJoined = 0);
  // What PlainChange read: the byte after the 'm', and what the parameters do.
  struct Plain {
    const char* after = nullptr;
    PenChange change;
  };
  // The parameters of an SGR sequence, from just after its ESC [, when they are plain numbers
  // below 1000 that mean something by themselves (no 38 or 48), at most 16 of them, ending in 'm':
  // what they do, as Select would do it. Anything else gives no `after`, for the caller to read
  // the sequence in full. Most sequences of a picture are these. Returned, not written through a
  // reference, so the change stays in registers rather than being read back from memory.
  static Plain PlainChange(const char* at, const char* end);
  void Change(const PenChange& change) {
    state_ = static_cast<std::uint16_t>((state_ & ~change.sets) | change.values);
    Update();
  }
  // PabloDraw's ESC[0;r;g;bt (background) and ESC[1;r;g;bt (foreground).
  void SelectRgb(std::span<const int> parameters);
  // The same from just after its ESC [, when it is written plainly (0 or 1, then three numbers of
  // at most three digits): then the byte after its 't', else nullptr with the pen as it was. In
  // 24-bit art most sequences are these.
  // Inline as far as the first two bytes, which rule out every other sequence.
  const char* SelectPlainRgb(const char* at, const char* end) {
    if (end - at < kLongestPlainRgb || (at[0] != '0' && at[0] != '1') || at[1] != ';')
      return nullptr;
    return SelectPlainRgbChannels(at);
  }
  // A DOS attribute byte: colours and blink, bold and reverse off.
  void SetAttribute(std::uint8_t attribute);
  void SetBlink(bool blink);
  // The cell a glyph is drawn in: the glyph is the caller's (this one's is a blank's).
  const ArtCell& Cell() const { return cell_; }
  std::uint8_t Attribute() const { return cell_.Attribute(); }

 private:
  static constexpr std::uint16_t kDefault = 7;  // light grey on black, no effects
  // "1;255;255;255t" and the two bytes a read passes.
  static constexpr std::ptrdiff_t kLongestPlainRgb = 16;

  // SelectPlainRgb past its first two bytes.
  const char* SelectPlainRgbChannels(const char* at);

  void Apply(int parameter);
  // An extended colour starting at parameters[at] (38 or 48); returns how many it takes.
  std::size_t ApplyExtended(std::span<const int> parameters, std::size_t at, std::size_t length);
  void SetColour(bool foreground, const ArtColour& colour);
  ArtColour Colour(bool foreground) const;
  // Inline: every colour sequence comes here. Indexed colours, by far the most common, need
  // neither 24-bit colour looked at.
  void Update() {
    if ((state_ & (PenChange::kForegroundRgb | PenChange::kBackgroundRgb)) != 0) {
      UpdateRgb();
      return;
    }
    const bool reverse = (state_ & PenChange::kReverse) != 0;
    const int foreground = state_ & 0x0F;
    const int background = state_ >> 4 & 0x0F;
    const int bold = (state_ & PenChange::kBold) != 0 ? 8 : 0;
    cell_ =
        ArtCell::OfIndexed(' ', (reverse ? background : foreground) | bold,
                           reverse ? foreground : background, (state_ & PenChange::kBlink) != 0);
  }
  void UpdateRgb();

  std::uint16_t state_ = kDefault;  // laid out as PenChange's values
  std::array<Rgb, 2> rgbs_;  // the foreground's and the background's, while their flag is set
  ArtCell cell_;
};

}  // namespace kolvare
