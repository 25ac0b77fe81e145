// Animated PNG written through libpng: libpng writes the signature, IHDR, the first frame's IDAT
// and IEND with their checksums; the animation chunks it does not know (acTL, fcTL, fdAT) go in
// through its unknown-chunk writer, each later frame being its changed box alone, compressed with
// zlib as IDAT is and drawn over the frames before. 8-bit RGB, so no frame needs a palette. A
// viewer without APNG shows the first frame.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>

#include "art/printers/animation_encoder.h"

namespace kolvare {

class ApngEncoder final : public AnimationEncoder {
 public:
  ApngEncoder(int width, int height, int frames, Looping looping, const ByteSink& sink);
  ~ApngEncoder() override;
  bool Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) override;
  bool Finish() override;

 private:
  static void Write(png_structp png, png_bytep data, png_size_t length);
  static void Flush(png_structp) {}
  void Chunk(const char* name, const std::string& data);
  std::string FrameControl(const PixelBox& box, FrameTime time);

  ByteSink sink_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int width_;
  int height_;
  std::uint32_t sequence_ = 0;  // fcTL and fdAT chunks are numbered together
  int added_ = 0;
  bool failed_ = false;
};

}  // namespace kolvare
