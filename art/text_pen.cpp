// SGR numbers as DOS's ANSI driver and the art editors use them; 22, 25, 27, 39 and 49 undo one
// effect each without a full reset.
#include "art/text_pen.h"

#include "art/dos_colours.h"

namespace kolvare {
namespace {

constexpr int kExtendedForeground = 38;
constexpr int kExtendedBackground = 48;
constexpr int kIndexedColour = 5;  // 38;5;n
constexpr int kRgbColour = 2;      // 38;2;r;g;b

}  // namespace

void TextPen::Select(std::span<const int> parameters) {
  if (parameters.empty()) Apply(0);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int parameter = parameters[i];
    if (parameter == kExtendedForeground || parameter == kExtendedBackground) {
      if (i + 1 < parameters.size() && parameters[i + 1] == kIndexedColour)
        i += 2;
      else if (i + 1 < parameters.size() && parameters[i + 1] == kRgbColour)
        i += 4;
      continue;
    }
    Apply(parameter);
  }
  Update();
}

void TextPen::Apply(int parameter) {
  if (parameter >= 30 && parameter <= 37) {
    foreground_ = DosColourOf(parameter - 30);
  } else if (parameter >= 40 && parameter <= 47) {
    background_ = DosColourOf(parameter - 40);
  } else {
    switch (parameter) {
      case 0:
        *this = TextPen();
        break;
      case 1:
        bold_ = true;
        break;
      case 5:
        blink_ = true;
        break;
      case 7:
        reverse_ = true;
        break;
      case 22:
        bold_ = false;
        break;
      case 25:
        blink_ = false;
        break;
      case 27:
        reverse_ = false;
        break;
      case 39:
        foreground_ = 7;
        break;
      case 49:
        background_ = 0;
        break;
      default:
        break;
    }
  }
}

void TextPen::Update() {
  const int front = reverse_ ? background_ : foreground_;
  const int back = reverse_ ? foreground_ : background_;
  attribute_ =
      static_cast<std::uint8_t>(front | (bold_ ? 0x08 : 0) | back << 4 | (blink_ ? 0x80 : 0));
}

}  // namespace kolvare
