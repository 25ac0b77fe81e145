// The code page is the last word of an IBM font name ("IBM VGA 850"); the Amiga names all start
// with "Amiga ". ISO-8859-1's C0 and C1 ranges have no glyph on the Amiga's screen either.
#include "art/character_set.h"

#include <array>

#include "art/code_page_tables.h"
#include "platform/console/cp437.h"

namespace kolvare {
namespace {

struct CodePage {
  CharacterSet set;
  std::string_view name;                   // fonts give only the number after "CP"
  const std::array<char32_t, 128>* upper;  // null for 437
};

const CodePage kCodePages[] = {
    {CharacterSet::CodePage437, "CP437", nullptr},
    {CharacterSet::CodePage737, "CP737", &kCodePage737Upper},
    {CharacterSet::CodePage775, "CP775", &kCodePage775Upper},
    {CharacterSet::CodePage850, "CP850", &kCodePage850Upper},
    {CharacterSet::CodePage852, "CP852", &kCodePage852Upper},
    {CharacterSet::CodePage855, "CP855", &kCodePage855Upper},
    {CharacterSet::CodePage857, "CP857", &kCodePage857Upper},
    {CharacterSet::CodePage860, "CP860", &kCodePage860Upper},
    {CharacterSet::CodePage861, "CP861", &kCodePage861Upper},
    {CharacterSet::CodePage862, "CP862", &kCodePage862Upper},
    {CharacterSet::CodePage863, "CP863", &kCodePage863Upper},
    {CharacterSet::CodePage865, "CP865", &kCodePage865Upper},
    {CharacterSet::CodePage866, "CP866", &kCodePage866Upper},
    {CharacterSet::CodePage869, "CP869", &kCodePage869Upper},
};

char32_t Worked(CharacterSet set, std::uint8_t byte) {
  if (set == CharacterSet::Latin1) {
    const bool control = byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
    return control ? U' ' : static_cast<char32_t>(byte);
  }
  if (byte == 0x00) return U' ';
  const CodePage& page = kCodePages[static_cast<std::size_t>(set)];
  if (byte < 0x80 || page.upper == nullptr) return Cp437Glyph(byte);
  return (*page.upper)[byte - 0x80u];
}

}  // namespace

char32_t GlyphOf(CharacterSet set, std::uint8_t byte) {
  return GlyphsOf(set)[byte];
}

const std::array<char32_t, 256>& GlyphsOf(CharacterSet set) {
  // Every set's glyphs worked out once: each cell shown or printed asks.
  static const auto kGlyphs = [] {
    std::array<std::array<char32_t, 256>, kCharacterSets> glyphs{};
    for (std::size_t table = 0; table < kCharacterSets; ++table)
      for (int value = 0; value < 256; ++value)
        glyphs[table][static_cast<std::size_t>(value)] =
            Worked(static_cast<CharacterSet>(table), static_cast<std::uint8_t>(value));
    return glyphs;
  }();
  return kGlyphs[static_cast<std::size_t>(set)];
}

std::string_view CharacterSetName(CharacterSet set) {
  if (set == CharacterSet::Latin1) return "ISO-8859-1";
  return kCodePages[static_cast<std::size_t>(set)].name;
}

CharacterSet CharacterSetOfFont(std::string_view fontName) {
  if (fontName.starts_with("Amiga ")) return CharacterSet::Latin1;
  if (!fontName.starts_with("IBM ")) return CharacterSet::CodePage437;
  const std::size_t space = fontName.rfind(' ');
  const std::string_view number = fontName.substr(space + 1);
  if (number == "819") return CharacterSet::Latin1;  // IBM's number for ISO-8859-1
  for (const CodePage& page : kCodePages)
    if (page.name.substr(2) == number) return page.set;
  return CharacterSet::CodePage437;
}

}  // namespace kolvare
