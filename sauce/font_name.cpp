// Lookups fold ASCII case only: every listed name is ASCII.
#include "sauce/font_name.h"

#include <algorithm>
#include <vector>

#include "platform/text/ascii_case.h"
#include "sauce/field_text.h"

namespace kolvare {
namespace {

constexpr std::string_view kFontBases[] = {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA",
                                           "IBM EGA43"};
constexpr std::string_view kCodePages[] = {"437", "720", "737", "775", "819", "850", "852", "855",
                                           "857", "858", "860", "861", "862", "863", "864", "865",
                                           "866", "869", "872", "KAM", "MAZ", "MIK"};
constexpr std::string_view kOtherFonts[] = {
    "Amiga Topaz 1",         "Amiga Topaz 1+",      "Amiga Topaz 2",      "Amiga Topaz 2+",
    "Amiga P0T-NOoDLE",      "Amiga MicroKnight",   "Amiga MicroKnight+", "Amiga mOsOul",
    "C64 PETSCII unshifted", "C64 PETSCII shifted", "Atari ATASCII"};

std::vector<std::string> MakeFontNames() {
  std::vector<std::string> names;
  for (const std::string_view base : kFontBases) {
    names.emplace_back(base);
    for (const std::string_view page : kCodePages)
      names.push_back(std::string(base) + " " + std::string(page));
  }
  names.insert(names.end(), std::begin(kOtherFonts), std::end(kOtherFonts));
  return names;
}

}  // namespace

std::span<const std::string> ListedFontNames() {
  static const std::vector<std::string> names = MakeFontNames();
  return names;
}

std::optional<std::string_view> FontByName(std::string_view name) {
  for (const std::string& listed : ListedFontNames())
    if (SameAsciiLetters(listed, name)) return listed;
  return std::nullopt;
}

std::string FontText(const Bytes<kFontNameBytes>& tInfoS) {
  const std::span<const std::uint8_t> text = Unpadded(tInfoS);
  return {text.begin(), text.end()};
}

Bytes<kFontNameBytes> FontField(std::string_view text) {
  Bytes<kFontNameBytes> field;
  PutPadded(field, text, 0);
  return field;
}

}  // namespace kolvare
