// Animated WebP, lossless, through libwebp's animation encoder, which finds each frame's changed
// box itself and keeps the frames it has encoded until the file is put together at the end: the
// output is held in memory, compressed, the canvas once more as a picture for it.
#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

#include "art/printers/animation_encoder.h"

namespace kolvare {

class WebpEncoder final : public AnimationEncoder {
 public:
  WebpEncoder(int width, int height, Looping looping, const ByteSink& sink);
  ~WebpEncoder() override;
  bool Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) override;
  bool Finish() override;

 private:
  ByteSink sink_;
  WebPAnimEncoder* encoder_ = nullptr;
  WebPConfig config_{};
  WebPPicture picture_{};
  // Where the next frame starts, in milliseconds, and the exact time in the fractions given.
  int timestamp_ = 0;
  double seconds_ = 0;
  bool failed_ = false;
};

}  // namespace kolvare
