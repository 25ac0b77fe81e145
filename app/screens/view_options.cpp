// The fonts F steps through are one of each size and kind the table draws; the one the picture
// already shows is left out, so every step changes what is seen.
#include "app/screens/view_options.h"

#include <array>

#include "art/printers/cell_font.h"

namespace kolvare {
namespace {

constexpr std::array<std::string_view, 6> kViewFonts = {
    "", "IBM VGA", "IBM VGA50", "IBM EGA", "IBM EGA43", kAmigaFontName,
};

// The name the picture's own choice draws, when it is a name; a file's own font is none.
std::string_view ShownName(const ArtPicture& picture) {
  if (picture.font.Own()) return {};
  return picture.font.name.empty() ? kDefaultFontName : std::string_view(picture.font.name);
}

}  // namespace

ViewChange ViewOptions::Take(std::uint8_t character, const ArtPicture& picture) {
  switch (character) {
    case 'f':
    case 'F':
      do {
        font_ = (font_ + 1) % kViewFonts.size();
      } while (font_ != 0 && kViewFonts[font_] == ShownName(picture));
      return ViewChange::PixelsOnly;
    case 'i':
    case 'I':
      iceFlipped_ = !iceFlipped_;
      return ViewChange::Colours;
    case '9':
      ninthFlipped_ = !ninthFlipped_;
      return ViewChange::PixelsOnly;
    case 'a':
    case 'A':
      aspectFlipped_ = !aspectFlipped_;
      return ViewChange::PixelsOnly;
  }
  return ViewChange::None;
}

IceColours ViewOptions::Ice(const ArtPicture& picture) const {
  if (!iceFlipped_) return picture.iceColours;
  return picture.iceColours == IceColours::Blink ? IceColours::BrightBackground : IceColours::Blink;
}

PixelLayout ViewOptions::Layout(const ArtPicture& picture) const {
  PixelLayout layout = LayoutOf(picture, std::nullopt, std::nullopt);
  if (ninthFlipped_) layout.letterWidth = layout.letterWidth == 9 ? 8 : 9;
  if (aspectFlipped_) layout.stretched = !layout.stretched;
  layout.ice = Ice(picture);
  return layout;
}

std::string_view ViewOptions::FontName() const {
  return kViewFonts[font_];
}

}  // namespace kolvare
