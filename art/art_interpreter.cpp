// The format table makes the decoder; NotTextMode has none and is full from the start.
#include "art/art_interpreter.h"

#include <algorithm>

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
  if (Full()) return;
  decoder_->Feed(bytes);
  fed_ += bytes.size();
}

int ArtInterpreter::RowsReached() const {
  return Full() ? picture_.grid.Height() : decoder_->RowsReached();
}

// Rows below the height are not settled even above the cursor: nothing may be drawn there after
// all, and then they are not part of the picture.
int ArtInterpreter::SettledRows() const {
  if (picture_.unreadable) return 0;  // no rows to hand on
  if (Full()) return picture_.grid.Height();
  return Settling() ? std::min(decoder_->RowsReached(), picture_.grid.Height()) : 0;
}

}  // namespace kolvare
