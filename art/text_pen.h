// The colours ANSI art selects with SGR (ESC[...m), turned into the DOS attribute each drawn cell
// gets. Reverse swaps the two colours as drawn, bold brightens whichever colour is in front, and
// blink sets bit 7, which iCE pictures show as a bright background.
#pragma once

#include <cstdint>
#include <span>

namespace kolvare {

class TextPen {
 public:
  // Applies the parameters in order; none at all means 0 (reset). Unknown values are ignored,
  // and so are the colour numbers that follow 38 or 48 (256-colour and RGB selections).
  void Select(std::span<const int> parameters);
  std::uint8_t Attribute() const { return attribute_; }

 private:
  void Apply(int parameter);
  void Update();

  int foreground_ = 7;  // DOS colour numbers
  int background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  std::uint8_t attribute_ = 0x07;
};

}  // namespace kolvare
