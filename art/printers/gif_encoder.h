// Animated GIF through giflib: each frame is its changed box alone, drawn over the frames before
// (no disposal), with a colour table of its own made of the box's colours. A box of more than 256
// colours (24-bit art) is reduced to a fixed cube of 6 reds, 7 greens and 6 blues. Delays are in
// the format's hundredths of a second, rounded, at least 2: browsers show shorter ones slower.
#pragma once

#include <gif_lib.h>

#include "art/printers/animation_encoder.h"

namespace kolvare {

class GifEncoder final : public AnimationEncoder {
 public:
  GifEncoder(int width, int height, Looping looping, const ByteSink& sink);
  ~GifEncoder() override;
  bool Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) override;
  bool Finish() override;
  bool Quantised() const override { return quantised_; }

 private:
  static int Write(GifFileType* gif, const GifByteType* bytes, int length);

  ByteSink sink_;
  GifFileType* gif_ = nullptr;
  bool failed_ = false;
  bool quantised_ = false;
};

}  // namespace kolvare
