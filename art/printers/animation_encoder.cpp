// The one place that knows which encoder writes which format.
#include "art/printers/animation_encoder.h"

#include "art/printers/apng_encoder.h"
#include "art/printers/gif_encoder.h"
#include "art/printers/webp_encoder.h"

namespace kolvare {

std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int frames, Looping looping,
                                                       const ByteSink& sink) {
  switch (format) {
    case AnimationFormat::Gif:
      return std::make_unique<GifEncoder>(width, height, looping, sink);
    case AnimationFormat::Webp:
      return std::make_unique<WebpEncoder>(width, height, looping, sink);
    case AnimationFormat::Apng:
      return std::make_unique<ApngEncoder>(width, height, frames, looping, sink);
  }
  return nullptr;
}

}  // namespace kolvare
