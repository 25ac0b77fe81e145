// Weights are whole numbers: with a source pixel `numerator` units long and an output pixel
// `denominator` units, the overlap of the two is exact, and an output pixel's value is its sum
// of weight times value over the sum of its weights, rounded to nearest. Rows at the picture's
// foot that the source only partly fills average what there is. The last source row drawn is
// kept, since the next output row of a reduction usually starts in it.
#include "art/printers/scaled_pixels.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace kolvare {

PixelScale ScaleToWidth(int width, int wanted) {
  if (width < 1 || wanted < 1) return {};
  const int common = std::gcd(width, wanted);
  return {wanted / common, width / common};
}

PixelScale FitScale(int width, int room) {
  if (width < 1 || room < 1) return {};
  if (width > room) return ScaleToWidth(width, room);
  return {room / width, 1};
}

int ScaledLength(int length, PixelScale scale) {
  if (length <= 0) return 0;
  const long long scaled =
      (static_cast<long long>(length) * scale.numerator * 2 + scale.denominator) /
      (2LL * scale.denominator);
  return static_cast<int>(std::clamp<long long>(scaled, 1, INT_MAX));
}

ScaledPixels::ScaledPixels(const PixelRows& source, PixelScale scale, int left, int width)
    : source_(source), scale_(scale) {
  const int full = ScaledLength(source.Width(), scale);
  left_ = std::clamp(left, 0, full);
  width_ = std::clamp(width, 0, full - left_);
  height_ = ScaledLength(source.Height(), scale);
  if (scale_.denominator == 1) {
    palette_ = source.Palette();
    return;
  }
  columns_.reserve(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) columns_.push_back(SpanOf(left_ + x, source.Width()));
  sums_.resize(static_cast<std::size_t>(width_) * 3);
}

ScaledPixels::Span ScaledPixels::SpanOf(int output, int sourceLength) const {
  const long long numerator = scale_.numerator;
  const long long begin = static_cast<long long>(output) * scale_.denominator;
  const long long end = begin + scale_.denominator;
  Span span;
  span.first = static_cast<int>(begin / numerator);
  const int last = static_cast<int>(std::min<long long>((end - 1) / numerator, sourceLength - 1));
  for (int pixel = span.first; pixel <= last; ++pixel) {
    const long long from = std::max(begin, pixel * numerator);
    const long long to = std::min(end, (pixel + 1) * numerator);
    span.weights.push_back(static_cast<int>(to - from));
    span.total += static_cast<std::uint64_t>(to - from);
  }
  return span;
}

const std::uint8_t* ScaledPixels::SourceRow(int row) const {
  if (row != cachedRow_) {
    cached_.resize(static_cast<std::size_t>(source_.Width()) * 3);
    source_.DrawRow(row, cached_.data());
    cachedRow_ = row;
  }
  return cached_.data();
}

void ScaledPixels::DrawIndexRow(int y, std::uint8_t* indices) const {
  assert(!palette_.empty() && y >= 0 && y < height_);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(source_.Width()));
  source_.DrawIndexRow(y / scale_.numerator, row.data());
  for (int x = 0; x < width_; ++x)
    indices[x] = row[static_cast<std::size_t>((left_ + x) / scale_.numerator)];
}

void ScaledPixels::DrawRow(int y, std::uint8_t* rgb) const {
  assert(y >= 0 && y < height_);
  if (scale_.denominator == 1) {
    const std::uint8_t* row = SourceRow(y / scale_.numerator);
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* pixel =
          row + static_cast<std::size_t>((left_ + x) / scale_.numerator) * 3;
      rgb = std::copy(pixel, pixel + 3, rgb);
    }
    return;
  }
  const Span rows = SpanOf(y, source_.Height());
  std::fill(sums_.begin(), sums_.end(), 0);
  for (std::size_t index = 0; index < rows.weights.size(); ++index) {
    const std::uint8_t* row = SourceRow(rows.first + static_cast<int>(index));
    const auto rowWeight = static_cast<std::uint64_t>(rows.weights[index]);
    std::uint64_t* sum = sums_.data();
    for (const Span& column : columns_) {
      std::uint64_t red = 0, green = 0, blue = 0;
      const std::uint8_t* pixel = row + static_cast<std::size_t>(column.first) * 3;
      for (const int weight : column.weights) {
        red += static_cast<std::uint64_t>(weight) * pixel[0];
        green += static_cast<std::uint64_t>(weight) * pixel[1];
        blue += static_cast<std::uint64_t>(weight) * pixel[2];
        pixel += 3;
      }
      *sum++ += red * rowWeight;
      *sum++ += green * rowWeight;
      *sum++ += blue * rowWeight;
    }
  }
  const std::uint64_t rowTotal = rows.total;
  const std::uint64_t* sum = sums_.data();
  for (const Span& column : columns_) {
    const std::uint64_t total = rowTotal * column.total;
    for (int channel = 0; channel < 3; ++channel)
      *rgb++ = static_cast<std::uint8_t>((*sum++ + total / 2) / total);
  }
}

}  // namespace kolvare
