// The format table makes the decoder; NotTextMode has none and is full from the start.
#include "art/art_interpreter.h"

#include "art/art_format.h"

namespace kolvare {

ArtInterpreter::ArtInterpreter(const ArtSettings& settings, int rowLimit)
    : picture_{ArtGrid(settings.width, rowLimit), settings.iceColours} {
  picture_.characterSet = CharacterSetOfFont(settings.fontName);
  picture_.font.name = settings.fontName;
  picture_.letterSpacing = settings.letterSpacing;
  picture_.aspect = settings.aspect;
  if (const DecoderMaker make = FormatRowOf(settings.format).makeDecoder)
    decoder_ = make(picture_, settings, rowLimit);
}

void ArtInterpreter::Feed(std::string_view bytes) {
  if (!Full()) decoder_->Feed(bytes);
}

int ArtInterpreter::RowsReached() const {
  return Full() ? picture_.grid.Height() : decoder_->RowsReached();
}

}  // namespace kolvare
