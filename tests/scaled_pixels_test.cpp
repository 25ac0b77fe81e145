// The scaler on pictures of a few pixels, each output value worked out by hand: areas averaged
// with their exact shares, the same factor on both axes, a whole factor up repeating pixels with
// the palette kept, and a window cut from the scaled image.
#include "art/printers/scaled_pixels.h"

#include <gtest/gtest.h>

namespace kolvare::testing {
namespace {

// Grey levels, one per pixel, with a palette of the levels when `indexed`.
class Greys : public PixelRows {
 public:
  Greys(int width, std::vector<std::uint8_t> levels, bool indexed = false)
      : width_(width), levels_(std::move(levels)) {
    if (indexed)
      for (int level = 0; level < 256; ++level) {
        const auto grey = static_cast<std::uint8_t>(level);
        palette_.push_back(Rgb{grey, grey, grey});
      }
  }
  int Width() const override { return width_; }
  int Height() const override { return static_cast<int>(levels_.size()) / width_; }
  const std::vector<Rgb>& Palette() const override { return palette_; }
  void DrawRow(int y, std::uint8_t* rgb) const override {
    for (int x = 0; x < width_; ++x) rgb = std::fill_n(rgb, 3, levels_[y * width_ + x]);
  }
  void DrawIndexRow(int y, std::uint8_t* indices) const override {
    std::copy_n(levels_.begin() + y * width_, width_, indices);
  }

 private:
  int width_;
  std::vector<std::uint8_t> levels_;
  std::vector<Rgb> palette_;
};

// The scaled image's grey levels (red, checked equal to green and blue), row by row.
std::vector<int> Levels(const PixelRows& image) {
  std::vector<int> levels;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * 3);
  for (int y = 0; y < image.Height(); ++y) {
    image.DrawRow(y, row.data());
    for (int x = 0; x < image.Width(); ++x) {
      EXPECT_EQ(row[x * 3], row[x * 3 + 1]);
      EXPECT_EQ(row[x * 3], row[x * 3 + 2]);
      levels.push_back(row[x * 3]);
    }
  }
  return levels;
}

TEST(ScaledPixels, ChoosesOneFactorForBothAxes) {
  struct Case {
    int width, room;
    PixelScale scale;
  };
  for (const Case& test :
       {Case{640, 480, {3, 4}}, Case{640, 640, {1, 1}}, Case{640, 1279, {1, 1}},
        Case{640, 1280, {2, 1}}, Case{320, 1000, {3, 1}}, Case{720, 160, {2, 9}}})
    EXPECT_EQ(FitScale(test.width, test.room), test.scale) << test.width << " on " << test.room;
  EXPECT_EQ(ScaleToWidth(640, 160), (PixelScale{1, 4}));
  EXPECT_EQ(ScaledLength(400, {1, 4}), 100);
  EXPECT_EQ(ScaledLength(540, {2, 9}), 120);
  EXPECT_EQ(ScaledLength(3, {1, 4}), 1);  // never none
}

TEST(ScaledPixels, AveragesTheAreaEachPixelCovers) {
  // 4x2 to 2x1: each output is the mean of a 2x2 block.
  const Greys blocks(4, {0, 100, 200, 255, 40, 60, 0, 1});
  const ScaledPixels half(blocks, {1, 2});
  EXPECT_EQ(half.Width(), 2);
  EXPECT_EQ(half.Height(), 1);
  EXPECT_TRUE(half.Palette().empty());
  EXPECT_EQ(Levels(half), (std::vector<int>{50, 114}));  // 200/4; 456/4

  // 3x3 to 2x2 (2/3): a corner pixel takes a source pixel whole and half of each of three
  // neighbours, in shares 4:2:2:1 over 9.
  const Greys nine(3, {90, 0, 0, 0, 0, 0, 0, 0, 9});
  EXPECT_EQ(Levels(ScaledPixels(nine, {2, 3})), (std::vector<int>{40, 0, 0, 4}));

  // 4x1 to 3x1 (3/4) keeps one row of the one: weights 3:1, 2:2, 1:3.
  const Greys ramp(4, {0, 40, 80, 120});
  EXPECT_EQ(Levels(ScaledPixels(ramp, {3, 4})), (std::vector<int>{10, 60, 110}));

  // 2x3 halved: the second row has only half a source row's height left to average.
  const Greys tall(2, {10, 30, 50, 70, 255, 255});
  EXPECT_EQ(Levels(ScaledPixels(tall, {1, 2})), (std::vector<int>{40, 255}));
}

TEST(ScaledPixels, AWholeFactorUpRepeatsPixelsAndKeepsThePalette) {
  const Greys pair(2, {7, 200}, true);
  const ScaledPixels twice(pair, {2, 1});
  EXPECT_EQ(twice.Width(), 4);
  EXPECT_EQ(twice.Height(), 2);
  EXPECT_EQ(twice.Palette().size(), 256u);
  EXPECT_EQ(Levels(twice), (std::vector<int>{7, 7, 200, 200, 7, 7, 200, 200}));
  std::vector<std::uint8_t> indices(4);
  twice.DrawIndexRow(1, indices.data());
  EXPECT_EQ(indices, (std::vector<std::uint8_t>{7, 7, 200, 200}));
}

TEST(ScaledPixels, AWindowIsCutFromTheScaledImage) {
  const Greys ramp(4, {0, 40, 80, 120, 0, 40, 80, 120});
  EXPECT_EQ(Levels(ScaledPixels(ramp, {1, 1}, 1, 2)), (std::vector<int>{40, 80, 40, 80}));
  EXPECT_EQ(Levels(ScaledPixels(ramp, {3, 4}, 2, 9)), (std::vector<int>{110, 110}));
  EXPECT_EQ(ScaledPixels(ramp, {1, 1}, 9).Width(), 0);
}

}  // namespace
}  // namespace kolvare::testing
