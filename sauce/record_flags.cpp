// Lookups fold ASCII case only: every name is ASCII.
#include "sauce/record_flags.h"

#include <array>
#include <cstddef>

#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

constexpr std::array<std::string_view, 4> kSpacingNames{"none", "8", "9", "invalid"};
constexpr std::array<std::string_view, 4> kAspectNames{"none", "legacy", "square", "invalid"};

// The index of `name` among the settable `names` (all but the last, "invalid").
std::optional<std::size_t> SettableIndex(const std::array<std::string_view, 4>& names,
                                         std::string_view name) {
  for (std::size_t index = 0; index + 1 < names.size(); ++index)
    if (SameAsciiLetters(names[index], name)) return index;
  return std::nullopt;
}

}  // namespace

RecordFlags DecodeFlags(std::uint8_t flags) {
  return {(flags & 1) != 0, static_cast<LetterSpacing>(flags >> 1 & 3),
          static_cast<AspectRatio>(flags >> 3 & 3)};
}

std::uint8_t EncodeFlags(const RecordFlags& decoded, std::uint8_t flags) {
  const int low = (decoded.iceColours ? 1 : 0) | static_cast<int>(decoded.letterSpacing) << 1 |
                  static_cast<int>(decoded.aspect) << 3;
  return static_cast<std::uint8_t>((flags & ~0x1F) | low);
}

std::string_view LetterSpacingName(LetterSpacing spacing) {
  return kSpacingNames[static_cast<std::size_t>(spacing)];
}

std::string_view AspectName(AspectRatio aspect) {
  return kAspectNames[static_cast<std::size_t>(aspect)];
}

std::optional<LetterSpacing> LetterSpacingByName(std::string_view name) {
  const std::optional<std::size_t> index = SettableIndex(kSpacingNames, name);
  if (!index) return std::nullopt;
  return static_cast<LetterSpacing>(*index);
}

std::optional<AspectRatio> AspectByName(std::string_view name) {
  const std::optional<std::size_t> index = SettableIndex(kAspectNames, name);
  if (!index) return std::nullopt;
  return static_cast<AspectRatio>(*index);
}

}  // namespace kolvare
