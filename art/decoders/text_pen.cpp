// Plain parameters go through one table of what each sets. Extended colours below 16 stay
// indexed, so they look as the 16 DOS colours do; the others are kept as 24-bit colours.
#include "art/decoders/text_pen.h"

#include <algorithm>
#include <array>
#include <bit>

#include "art/decoders/dos_colours.h"
#include "art/decoders/numeric_bytes.h"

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

// What each parameter below 108 sets, and to what: 0 everything, the others one field each;
// 22, 25, 27, 39 and 49 undo one effect without a full reset.
constexpr PenChange ChangeOf(int parameter) {
  constexpr std::uint16_t kColours = PenChange::kForeground | PenChange::kBackground;
  const auto sets = [](std::uint16_t fields, std::uint16_t values) {
    return PenChange{fields, values};
  };
  if (parameter >= 30 && parameter <= 37)
    return sets(PenChange::kForeground, static_cast<std::uint16_t>(DosColourOf(parameter - 30)));
  if (parameter >= 40 && parameter <= 47)
    return sets(PenChange::kBackground,
                static_cast<std::uint16_t>(DosColourOf(parameter - 40) << 4));
  // The bright codes are the attribute's intensity bits with the colour, as DOS keeps them: bold
  // for the foreground, so reverse leaves it there, and blink for the background, so it is bright
  // only under iCE colours.
  if (parameter >= 90 && parameter <= 97)
    return sets(PenChange::kForeground | PenChange::kBold,
                static_cast<std::uint16_t>(DosColourOf(parameter - 90) | PenChange::kBold));
  if (parameter >= 100 && parameter <= 107)
    return sets(PenChange::kBackground | PenChange::kBlink,
                static_cast<std::uint16_t>(DosColourOf(parameter - 100) << 4 | PenChange::kBlink));
  switch (parameter) {
    case 0:
      return sets(kColours | PenChange::kBold | PenChange::kBlink | PenChange::kReverse, 7);
    case 1:
      return sets(PenChange::kBold, PenChange::kBold);
    case 5:
      return sets(PenChange::kBlink, PenChange::kBlink);
    case 7:
      return sets(PenChange::kReverse, PenChange::kReverse);
    case 22:
      return sets(PenChange::kBold, 0);
    case 25:
      return sets(PenChange::kBlink, 0);
    case 27:
      return sets(PenChange::kReverse, 0);
    case 39:
      return sets(PenChange::kForeground, 7);
    case 49:
      return sets(PenChange::kBackground, 0);
    default:
      return {};
  }
}

constexpr auto kChanges = [] {
  std::array<PenChange, 108> changes{};
  for (std::size_t parameter = 0; parameter < changes.size(); ++parameter)
    changes[parameter] = ChangeOf(static_cast<int>(parameter));
  return changes;
}();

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

TextPen::Plain TextPen::PlainChange(const char* at, const char* end) {
  constexpr int kMostPlain = 16;  // as many as a control sequence keeps
  PenChange change;
  int value = 0;
  int digits = 0;
  int count = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<std::uint8_t>(*at) - 0x30u;
    if (digit <= 9) {
      value = value * 10 + static_cast<int>(digit);
      if (++digits > 3) return {};
      continue;
    }
    if (*at != ';' && *at != 'm') return {};
    if (value == kExtendedForeground || value == kExtendedBackground || ++count > kMostPlain)
      return {};
    if (value < static_cast<int>(kChanges.size())) change.Then(kChanges[value]);
    if (*at == 'm') return {at + 1, change};
    value = 0;
    digits = 0;
  }
  return {};
}

// 38;5;n and 38;2;r;g;b take the parameters that follow; with colons the group is the one given,
// and 38:2:: names a colour space before the three values.
std::size_t TextPen::ApplyExtended(std::span<const int> parameters, std::size_t at,
                                   std::size_t group) {
  const bool colons = group > 1;
  const auto value = [&](std::size_t offset) {
    return at + offset < parameters.size() ? parameters[at + offset] : 0;
  };
  const bool foreground = parameters[at] == kExtendedForeground;
  const int kind = value(1);
  std::size_t taken = colons ? group : 1;
  if (kind == kIndexedColour) {
    if (!colons) taken = 3;
    if (at + 2 < parameters.size()) SetColour(foreground, XtermNumbered(value(2)));
  } else if (kind == kRgbColour) {
    const std::size_t first = colons && group >= 6 ? 3 : 2;
    if (!colons) taken = 5;
    if (at + first + 2 < parameters.size())
      SetColour(foreground, ArtColour::OfRgb({Channel(value(first)), Channel(value(first + 1)),
                                              Channel(value(first + 2))}));
  } else if (!colons) {
    taken = 2;
  }
  return std::min(taken, parameters.size() - at);
}

void TextPen::SelectRgb(std::span<const int> parameters) {
  if (parameters.size() != 4 || parameters[0] > 1) return;
  const ArtColour colour =
      ArtColour::OfRgb({Channel(parameters[1]), Channel(parameters[2]), Channel(parameters[3])});
  SetColour(parameters[0] == 1, colour);
  Update();
}

namespace {

// The number the digits at `at` spell and how many there are (0-3: a fourth is not counted),
// found with arithmetic on the word rather than a branch for each digit, since the channels of
// 24-bit colours have one, two or three digits at random.
struct Digits {
  int value = 0;
  int count = 0;
};
Digits DigitsAt(const char* at) {
  const std::uint32_t values = LittleWord(at) - 0x30303030u;
  // The high bit of each byte that is no digit: a byte's borrow or carry reaches only bytes past
  // it, so the first such byte is found right.
  const std::uint32_t others = ((values + 0x76767676u) | values) & 0x80808080u;
  const int count = std::countr_zero(others | 0x80000000u) / 8;
  // The digits moved to the word's top bytes, zeros below, then added up in pairs.
  std::uint32_t word = values << (8 * (3 - count)) << 8;
  word = word * 10 + (word >> 8);
  word = ((word & 0x00FF00FFu) * (100u << 16 | 1u)) >> 16;
  return {static_cast<int>(word & 0xFFFF), count};
}

}  // namespace

const char* TextPen::SelectPlainRgbChannels(const char* at) {
  constexpr std::size_t kLastFinal = 13;  // the 't' of the longest
  const bool foreground = at[0] == '1';
  const std::size_t final = NumbersEnd(at);
  if (final > kLastFinal || at[final] != 't') return nullptr;
  // Every channel's place is known from where the semicolons stand, so the three are read at
  // once rather than each after the one before.
  std::uint32_t semicolons = SemicolonsIn(at) & ~std::uint32_t{0b10};
  std::array<std::size_t, 4> bounds{1, 0, 0, final};  // the byte before each channel, then 't'
  for (std::size_t index = 1; index < 3; ++index) {
    bounds[index] = static_cast<std::size_t>(std::countr_zero(semicolons));
    semicolons &= semicolons - 1;
  }
  std::array<int, 3> channels{};
  for (std::size_t index = 0; index < channels.size(); ++index) {
    const std::size_t first = bounds[index] + 1;
    const Digits digits = DigitsAt(at + first);
    // As many digits as lie before the next bound, one to three of them.
    if (digits.count == 0 || first + static_cast<std::size_t>(digits.count) != bounds[index + 1])
      return nullptr;
    channels[index] = digits.value;
  }
  const Rgb rgb{Channel(channels[0]), Channel(channels[1]), Channel(channels[2])};
  SetColour(foreground, ArtColour::OfRgb(rgb));
  // The pen's cell was made from the pen as it was: without reverse only the plane set changes.
  if ((state_ & PenChange::kReverse) == 0) {
    cell_ = cell_.WithRgb(foreground, rgb);
  } else {
    Update();
  }
  return at + final + 1;
}

void TextPen::SetAttribute(std::uint8_t attribute) {
  state_ =
      static_cast<std::uint16_t>((attribute & 0x7F) | (attribute & 0x80 ? PenChange::kBlink : 0));
  Update();
}

void TextPen::SetBlink(bool blink) {
  state_ =
      static_cast<std::uint16_t>(blink ? state_ | PenChange::kBlink : state_ & ~PenChange::kBlink);
  Update();
}

void TextPen::Apply(int parameter) {
  if (parameter >= 0 && parameter < static_cast<int>(kChanges.size()))
    state_ = static_cast<std::uint16_t>((state_ & ~kChanges[parameter].sets) |
                                        kChanges[parameter].values);
}

void TextPen::SetColour(bool foreground, const ArtColour& colour) {
  const std::uint16_t field = foreground ? PenChange::kForeground : PenChange::kBackground;
  const std::uint16_t rgbFlag = foreground ? PenChange::kForegroundRgb : PenChange::kBackgroundRgb;
  state_ = static_cast<std::uint16_t>(state_ & ~field);
  if (colour.isRgb) {
    state_ |= rgbFlag;
    rgbs_[foreground ? 0 : 1] = colour.rgb;
  } else {
    state_ |= static_cast<std::uint16_t>(foreground ? colour.index : colour.index << 4);
  }
}

ArtColour TextPen::Colour(bool foreground) const {
  if (foreground) {
    if (state_ & PenChange::kForegroundRgb) return ArtColour::OfRgb(rgbs_[0]);
    return ArtColour::Indexed(state_ & 0x0F);
  }
  if (state_ & PenChange::kBackgroundRgb) return ArtColour::OfRgb(rgbs_[1]);
  return ArtColour::Indexed(state_ >> 4 & 0x0F);
}

void TextPen::UpdateRgb() {
  const bool reverse = (state_ & PenChange::kReverse) != 0;
  ArtColour front = Colour(!reverse);
  if ((state_ & PenChange::kBold) != 0 && !front.isRgb) front.index |= 8;
  cell_ = ArtCell::OfColours(' ', front, Colour(reverse), (state_ & PenChange::kBlink) != 0);
}

}  // namespace kolvare
