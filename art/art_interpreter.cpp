// One decoder per format; NotTextMode has none and is full from the start.
#include "art/art_interpreter.h"

#include "art/binary_text_decoder.h"
#include "art/text_decoder.h"
#include "art/xbin_decoder.h"

namespace kolvare {

ArtInterpreter::ArtInterpreter(const ArtSettings& settings, int rowLimit)
    : picture_{ArtGrid(settings.width, rowLimit), settings.iceColours} {
  switch (settings.format) {
    case ArtFormat::Ansi:
      decoder_ = std::make_unique<TextDecoder>(picture_, EscapeSequences::Obeyed);
      break;
    case ArtFormat::Ascii:
      decoder_ = std::make_unique<TextDecoder>(picture_, EscapeSequences::Drawn);
      break;
    case ArtFormat::BinaryText:
      decoder_ = std::make_unique<BinaryTextDecoder>(picture_);
      break;
    case ArtFormat::XBin:
      decoder_ = std::make_unique<XBinDecoder>(picture_, rowLimit);
      break;
    case ArtFormat::NotTextMode:
      break;
  }
}

void ArtInterpreter::Feed(std::string_view bytes) {
  if (!Full()) decoder_->Feed(bytes);
}

}  // namespace kolvare
