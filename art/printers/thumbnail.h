// A picture's thumbnail: its first screen, the first 25 rows as a DOS screen showed them (all of a
// shorter piece), reduced or enlarged by the scaler to a given width, or into a box. The first
// screen, not the whole piece, is what a gallery's or a file manager's tile shows of a tall piece:
// the top, at a size where it can still be read. Nothing below the first screen is blended in.
#pragma once

#include <string>

#include "art/printers/pixel_picture.h"
#include "art/printers/scaled_pixels.h"

namespace kolvare {

inline constexpr int kThumbnailRows = 25;
// The rows a thumbnail's picture needs drawn, so its palette is theirs only.
inline constexpr DrawnRows kThumbnailDrawn{0, kThumbnailRows};

class Thumbnail {
 public:
  // `pictureRows` are the picture's rows as read; at `scale`, or to fit `width` by `height`.
  Thumbnail(const PixelPicture& pixels, int pictureRows, PixelScale scale);
  Thumbnail(const PixelPicture& pixels, int pictureRows, int width, int height);

  const PixelRows& Image() const { return scaled_; }

 private:
  // The picture's pixels down to the first screen's foot.
  class FirstScreen : public PixelRows {
   public:
    FirstScreen(const PixelPicture& pixels, int pictureRows);
    int Width() const override { return pixels_.Width(); }
    int Height() const override { return height_; }
    const std::vector<Rgb>& Palette() const override { return pixels_.Palette(); }
    void DrawRow(int y, std::uint8_t* rgb) const override { pixels_.DrawRow(y, rgb); }
    void DrawIndexRow(int y, std::uint8_t* indices) const override {
      pixels_.DrawIndexRow(y, indices);
    }

   private:
    const PixelPicture& pixels_;
    int height_;
  };
  static PixelScale Fitting(const PixelRows& screen, int width, int height);

  FirstScreen screen_;
  ScaledPixels scaled_;
};

}  // namespace kolvare
