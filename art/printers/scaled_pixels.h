// An image scaled by one factor on both axes, so a picture never loses its shape, and cut to a
// window of columns. Each output pixel is the average of the source area it covers, weighted by how
// much of each source pixel lies in it (area averaging), so shades and thin lines survive a
// reduction as the eye would blend them; a whole factor up repeats pixels and keeps the palette.
//
//   ScaledPixels thumbnail(pixels, ScaleToWidth(pixels.Width(), 160));
//   PngOf(thumbnail);
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "art/printers/pixel_rows.h"

namespace kolvare {

// Output pixels per source pixel, as a fraction in lowest terms.
struct PixelScale {
  int numerator = 1;
  int denominator = 1;
  friend bool operator==(const PixelScale&, const PixelScale&) = default;
};

// The scale that makes `width` pixels `wanted` wide.
PixelScale ScaleToWidth(int width, int wanted);
// An image `width` wide on `room` pixels: reduced to fit when wider, a whole number of times
// larger when the room is at least twice as wide, else as it is.
PixelScale FitScale(int width, int room);
// `length` source pixels at `scale`, rounded; at least 1 of a length that is not 0.
int ScaledLength(int length, PixelScale scale);

class ScaledPixels : public PixelRows {
 public:
  // Columns [left, left + width) of the scaled image, clipped to it.
  ScaledPixels(const PixelRows& source, PixelScale scale, int left = 0, int width = INT_MAX);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // The source's when pixels are only repeated; empty when they are averaged.
  const std::vector<Rgb>& Palette() const override { return palette_; }
  void DrawRow(int y, std::uint8_t* rgb) const override;
  void DrawIndexRow(int y, std::uint8_t* indices) const override;

 private:
  // The source pixels an output column or row covers, and how much of each, in units where a
  // source pixel is `numerator` long and an output pixel `denominator`.
  struct Span {
    int first = 0;
    std::vector<int> weights;
    std::uint64_t total = 0;
  };
  Span SpanOf(int output, int sourceLength) const;
  const std::uint8_t* SourceRow(int row) const;

  const PixelRows& source_;
  PixelScale scale_;
  int left_;
  int width_;
  int height_;
  std::vector<Rgb> palette_;
  std::vector<Span> columns_;  // one per output column, when averaging
  mutable int cachedRow_ = -1;
  mutable std::vector<std::uint8_t> cached_;
  mutable std::vector<std::uint64_t> sums_;
};

}  // namespace kolvare
