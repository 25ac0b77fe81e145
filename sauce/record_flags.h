// The record's Flags (ANSiFlags) for the types that carry them: the iCE bit, 8- or 9-pixel letter
// spacing and the aspect ratio, by value and by name. A pair of bits the format leaves undefined
// decodes as Invalid, which readers take as no preference; the bits above 4 are kept as found.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kolvare {

enum class LetterSpacing { None, EightPixels, NinePixels, Invalid };
// Legacy: pixels meant to be stretched to the DOS screen's shape; Square: shown as they are.
enum class AspectRatio { None, Legacy, Square, Invalid };

struct RecordFlags {
  bool iceColours = false;  // bit 0: the blink bit selects bright backgrounds
  LetterSpacing letterSpacing = LetterSpacing::None;  // bits 1-2
  AspectRatio aspect = AspectRatio::None;             // bits 3-4
};

RecordFlags DecodeFlags(std::uint8_t flags);
// `flags` with bits 0-4 set from `decoded`; the bits above are kept. Invalid pairs encode as 11.
std::uint8_t EncodeFlags(const RecordFlags& decoded, std::uint8_t flags);

std::string_view LetterSpacingName(LetterSpacing spacing);  // "none", "8", "9", "invalid"
std::string_view AspectName(AspectRatio aspect);            // "none", "legacy", "square", "invalid"
// The reverse, any case; "invalid" is no value one can set.
std::optional<LetterSpacing> LetterSpacingByName(std::string_view name);
std::optional<AspectRatio> AspectByName(std::string_view name);

}  // namespace kolvare
