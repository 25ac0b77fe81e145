// The font name in TInfoS: the names the format lists, and the one rule for where a name ends,
// which the viewer's choice of font, the listings and the editors all read it by. The name is the
// field's bytes in front of its padding (NULs or spaces at the end): a NUL inside is part of it, so
// a field with bytes behind a NUL names no listed font anywhere, rather than one to the viewer and
// another to a listing.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sauce/sauce_record.h"

namespace kolvare {

inline constexpr std::size_t kFontNameBytes = 22;
// The font names of the format, each base name alone and with every code page.
std::span<const std::string> ListedFontNames();
// The listed name `name` is in any case; none when it is not listed.
std::optional<std::string_view> FontByName(std::string_view name);
// TInfoS as a text: the bytes in front of the padding.
std::string FontText(const Bytes<kFontNameBytes>& tInfoS);
// TInfoS holding `text` (at most 22 bytes), NUL-padded as the format writes it.
Bytes<kFontNameBytes> FontField(std::string_view text);

}  // namespace kolvare
