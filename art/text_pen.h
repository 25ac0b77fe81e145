// The colours ANSI art selects, turned into the look each drawn cell gets: SGR (ESC[...m) with
// the DOS colours, aixterm's bright 90-97 and 100-107, xterm's 256 colours and 24-bit colours
// (38;5;n, 38;2;r;g;b and their colon forms), PabloDraw's ESC[0;r;g;bt and ESC[1;r;g;bt, and a
// whole DOS attribute at once (PCBoard's @X, Avatar). Reverse swaps the two colours as drawn,
// bold brightens an indexed foreground, and blink is kept for iCE pictures to show as a bright
// background.
#pragma once

#include <cstdint>
#include <span>

#include "art/art_cell.h"

namespace kolvare {

class TextPen {
 public:
  // Applies the parameters in order; none at all means 0 (reset). Unknown values are ignored.
  // `colonJoined` has bit i set where parameter i was followed by ':' rather than ';'.
  void Select(std::span<const int> parameters, std::uint32_t colonJoined = 0);
  // The parameters of an SGR sequence, from just after its ESC [, when they are plain numbers
  // below 1000 that mean something by themselves (no 38 or 48), at most 16 of them, ending in 'm':
  // applied as Select would apply them, and the byte after the 'm' returned. Anything else
  // returns nullptr with the pen as it was, for the caller to read the sequence in full. Most
  // sequences of a picture are these, read here without a pass over a parameter list.
  const char* SelectPlain(const char* at, const char* end);
  // PabloDraw's ESC[0;r;g;bt (background) and ESC[1;r;g;bt (foreground).
  void SelectRgb(std::span<const int> parameters);
  // A DOS attribute byte: colours and blink, bold and reverse off.
  void SetAttribute(std::uint8_t attribute);
  void SetBlink(bool blink);
  // The cell a glyph is drawn in: the glyph is the caller's.
  const ArtCell& Cell() const { return cell_; }
  std::uint8_t Attribute() const { return cell_.Attribute(); }

 private:
  void Apply(int parameter);
  // An extended colour starting at parameters[at] (38 or 48); returns how many it takes.
  std::size_t ApplyExtended(std::span<const int> parameters, std::size_t at, std::size_t length);
  void Update();

  ArtColour foreground_ = ArtColour::Indexed(7);
  ArtColour background_ = ArtColour::Indexed(0);
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  ArtCell cell_;
};

}  // namespace kolvare
