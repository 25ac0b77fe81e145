// An animation written frame by frame from a canvas of RGB pixels that changes between frames:
// each frame says which box of the canvas changed since the frame before and how long it shows,
// so an encoder stores only that box where its format allows. Frames come in order, the first
// with the whole canvas as its box; the bytes go to a sink as they are made where the format
// allows, so memory stays that of the canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace kolvare {

struct AnimationCanvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height triples, row by row
};

struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A frame's time on screen as a fraction of a second: 2/100, 16/70.
struct FrameTime {
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;
};

// Answers false when the bytes cannot be written (the encoder then stops).
using ByteSink = std::function<bool(std::string_view bytes)>;

enum class AnimationFormat { Gif, Webp, Apng };
// Played once, holding the last frame, or looping for ever (a blinking still picture).
enum class Looping { Once, Forever };

class AnimationEncoder {
 public:
  virtual ~AnimationEncoder() = default;
  // The canvas as it stands, changed within `box` since the frame before.
  virtual bool Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) = 0;
  // Ends the file; answers whether everything was written.
  virtual bool Finish() = 0;
  // A frame had more colours than the format's palette holds and was reduced to fit.
  virtual bool Quantised() const { return false; }
};

// `frames` is how many Add will be given (APNG says so in front of the first).
std::unique_ptr<AnimationEncoder> MakeAnimationEncoder(AnimationFormat format, int width,
                                                       int height, int frames, Looping looping,
                                                       const ByteSink& sink);

}  // namespace kolvare
