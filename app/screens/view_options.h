// What F3's F, I, 9 and A keys change, for the view only: nothing is written to the file or its
// record. Each starts at what the picture and its record say and toggles from there: I the iCE
// colours (bright backgrounds or blinking), 9 the 8- or 9-pixel cells, A the DOS aspect, and F
// steps through the fonts drawn here, the picture's own choice first. All but I act on pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "art/art_picture.h"
#include "art/printers/pixel_picture.h"

namespace kolvare {

// What a key changed: nothing (it is none of these keys), the colours, or the pixels alone.
enum class ViewChange { None, Colours, PixelsOnly };

class ViewOptions {
 public:
  ViewChange Take(std::uint8_t character, const ArtPicture& picture);

  IceColours Ice(const ArtPicture& picture) const;
  PixelLayout Layout(const ArtPicture& picture) const;
  // The font asked for; empty for the picture's own choice.
  std::string_view FontName() const;

 private:
  std::size_t font_ = 0;
  bool iceFlipped_ = false;
  bool ninthFlipped_ = false;
  bool aspectFlipped_ = false;
};

}  // namespace kolvare
