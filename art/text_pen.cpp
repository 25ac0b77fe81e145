// 22, 25, 27, 39 and 49 undo one effect each without a full reset. Extended colours below 16
// stay indexed, so they look as the 16 DOS colours do; the others are kept as 24-bit colours.
#include "art/text_pen.h"

#include <algorithm>

#include "art/dos_colours.h"

namespace kolvare {
namespace {

constexpr int kExtendedForeground = 38;
constexpr int kExtendedBackground = 48;
constexpr int kIndexedColour = 5;  // 38;5;n
constexpr int kRgbColour = 2;      // 38;2;r;g;b

std::uint8_t Channel(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

ArtColour XtermNumbered(int number) {
  number = std::clamp(number, 0, 255);
  if (number < 16) return ArtColour::Indexed(DosColourOf(number) | (number & 8));
  return ArtColour::OfRgb(XtermColour(number));
}

}  // namespace

void TextPen::Select(std::span<const int> parameters, std::uint32_t colonJoined) {
  if (parameters.empty()) Apply(0);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::size_t group = 1;  // the parameter and those joined to it by colons
    while (i + group < parameters.size() && (colonJoined >> (i + group - 1) & 1)) ++group;
    const int parameter = parameters[i];
    if (parameter == kExtendedForeground || parameter == kExtendedBackground) {
      i += ApplyExtended(parameters, i, group) - 1;
    } else if (group == 1) {
      Apply(parameter);
    } else {
      i += group - 1;  // a sub-parameter form this pen has no use for (4:3 underline styles)
    }
  }
  Update();
}

const char* TextPen::SelectPlain(const char* at, const char* end) {
  constexpr int kMostPlain = 16;  // as many as a control sequence keeps
  const TextPen before = *this;
  int value = 0;
  int digits = 0;
  int count = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<std::uint8_t>(*at) - 0x30u;
    if (digit <= 9) {
      value = value * 10 + static_cast<int>(digit);
      if (++digits > 3) break;
      continue;
    }
    if (*at != ';' && *at != 'm') break;
    if (value == kExtendedForeground || value == kExtendedBackground || ++count > kMostPlain) break;
    Apply(value);
    if (*at == 'm') {
      Update();
      return at + 1;
    }
    value = 0;
    digits = 0;
  }
  *this = before;
  return nullptr;
}

// 38;5;n and 38;2;r;g;b take the parameters that follow; with colons the group is the one given,
// and 38:2:: names a colour space before the three values.
std::size_t TextPen::ApplyExtended(std::span<const int> parameters, std::size_t at,
                                   std::size_t group) {
  const bool colons = group > 1;
  const auto value = [&](std::size_t offset) {
    return at + offset < parameters.size() ? parameters[at + offset] : 0;
  };
  ArtColour& colour = parameters[at] == kExtendedForeground ? foreground_ : background_;
  const int kind = value(1);
  std::size_t taken = colons ? group : 1;
  if (kind == kIndexedColour) {
    if (!colons) taken = 3;
    if (at + 2 < parameters.size()) colour = XtermNumbered(value(2));
  } else if (kind == kRgbColour) {
    const std::size_t first = colons && group >= 6 ? 3 : 2;
    if (!colons) taken = 5;
    if (at + first + 2 < parameters.size())
      colour = ArtColour::OfRgb(
          {Channel(value(first)), Channel(value(first + 1)), Channel(value(first + 2))});
  } else if (!colons) {
    taken = 2;
  }
  return std::min(taken, parameters.size() - at);
}

void TextPen::SelectRgb(std::span<const int> parameters) {
  if (parameters.size() != 4 || parameters[0] > 1) return;
  const ArtColour colour =
      ArtColour::OfRgb({Channel(parameters[1]), Channel(parameters[2]), Channel(parameters[3])});
  (parameters[0] == 1 ? foreground_ : background_) = colour;
  Update();
}

void TextPen::SetAttribute(std::uint8_t attribute) {
  foreground_ = ArtColour::Indexed(attribute & 0x0F);
  background_ = ArtColour::Indexed(attribute >> 4 & 0x07);
  blink_ = (attribute & 0x80) != 0;
  bold_ = false;
  reverse_ = false;
  Update();
}

void TextPen::SetBlink(bool blink) {
  blink_ = blink;
  Update();
}

void TextPen::Apply(int parameter) {
  if (parameter >= 30 && parameter <= 37) {
    foreground_ = ArtColour::Indexed(DosColourOf(parameter - 30));
  } else if (parameter >= 40 && parameter <= 47) {
    background_ = ArtColour::Indexed(DosColourOf(parameter - 40));
  } else if (parameter >= 90 && parameter <= 97) {
    foreground_ = ArtColour::Indexed(DosColourOf(parameter - 90) | 8);
  } else if (parameter >= 100 && parameter <= 107) {
    background_ = ArtColour::Indexed(DosColourOf(parameter - 100) | 8);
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
        foreground_ = ArtColour::Indexed(7);
        break;
      case 49:
        background_ = ArtColour::Indexed(0);
        break;
      default:
        break;
    }
  }
}

void TextPen::Update() {
  const ArtColour& front = reverse_ ? background_ : foreground_;
  cell_.SetForeground(bold_ && !front.isRgb ? ArtColour::Indexed(front.index | 8) : front);
  cell_.SetBackground(reverse_ ? foreground_ : background_);
  cell_.SetBlink(blink_);
}

}  // namespace kolvare
