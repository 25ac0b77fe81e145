// Bands are whole sixel rows (six pixel rows each) but the last, so their texts join with a
// graphics newline into the image one encoding of the whole would give: libsixel writes each
// band without the DCS envelope, the first with the palette and the others without, and the
// raster attributes it puts in front of each are replaced by one for the whole image.
#include "art/printers/sixel_image.h"

#include <sixel.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kolvare {
namespace {

constexpr int kBandRows = 6 * 128;
// The most RGB bytes libsixel chooses 256 colours from, some 20 million pixels.
constexpr std::size_t kMostSampleBytes = 64 * 1024 * 1024;

struct DitherRelease {
  void operator()(sixel_dither_t* dither) const { sixel_dither_unref(dither); }
};
struct OutputRelease {
  void operator()(sixel_output_t* output) const { sixel_output_unref(output); }
};
using Dither = std::unique_ptr<sixel_dither_t, DitherRelease>;
using Output = std::unique_ptr<sixel_output_t, OutputRelease>;

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// The DCS's final byte and the raster attributes: square pixels, the size in pixels.
std::string Introducer(int width, int height) {
  return "q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
}

// Whether the image's own palette is sent as it is.
bool Indexed(const PixelRows& pixels, int registers) {
  const std::size_t colours = pixels.Palette().size();
  return colours > 0 && colours <= static_cast<std::size_t>(registers);
}

// Pixel rows as libsixel takes them: palette indices when its palette is sent, else RGB.
std::vector<unsigned char> BandPixels(const PixelRows& pixels, int first, int rows, int registers) {
  if (!Indexed(pixels, registers)) return pixels.DrawRows(first, rows);
  const auto width = static_cast<std::size_t>(pixels.Width());
  std::vector<unsigned char> indices(width * static_cast<std::size_t>(rows));
  for (int y = 0; y < rows; ++y)
    pixels.DrawIndexRow(first + y, indices.data() + width * static_cast<std::size_t>(y));
  return indices;
}

// The rows the 256 colours are chosen from: all of them while they are few enough, else as many
// bands as fit, spread evenly.
std::vector<unsigned char> SampleRows(const PixelRows& pixels, int first, int height) {
  const std::size_t bandBytes = static_cast<std::size_t>(pixels.Width()) * 3 * kBandRows;
  if (bandBytes / kBandRows * static_cast<std::size_t>(height) <= kMostSampleBytes)
    return pixels.DrawRows(first, height);
  const int bands = (height + kBandRows - 1) / kBandRows;
  const int sampled = std::clamp(static_cast<int>(kMostSampleBytes / bandBytes), 1, bands);
  std::vector<unsigned char> sample;
  for (int index = 0; index < sampled; ++index) {
    const int top = index * bands / sampled * kBandRows;
    const std::vector<unsigned char> band =
        pixels.DrawRows(first + top, std::min(kBandRows, height - top));
    sample.insert(sample.end(), band.begin(), band.end());
  }
  return sample;
}

Dither MakeDither(const PixelRows& pixels, int first, int height, int registers) {
  const std::vector<Rgb>& palette = pixels.Palette();
  const bool indexed = Indexed(pixels, registers);
  sixel_dither_t* raw = nullptr;
  if (SIXEL_FAILED(
          sixel_dither_new(&raw, indexed ? static_cast<int>(palette.size()) : registers, nullptr)))
    return nullptr;
  Dither dither(raw);
  if (indexed) {
    std::vector<unsigned char> colours;
    for (const Rgb& colour : palette)
      colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
    sixel_dither_set_palette(raw, colours.data());
    sixel_dither_set_pixelformat(raw, SIXEL_PIXELFORMAT_PAL8);
    return dither;
  }
  sixel_dither_set_diffusion_type(raw, SIXEL_DIFFUSE_NONE);
  std::vector<unsigned char> sample = SampleRows(pixels, first, height);
  const auto sampleRows =
      static_cast<int>(sample.size() / (3 * static_cast<std::size_t>(pixels.Width())));
  if (SIXEL_FAILED(sixel_dither_initialize(raw, sample.data(), pixels.Width(), sampleRows,
                                           SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO,
                                           SIXEL_REP_AUTO, SIXEL_QUALITY_HIGH)))
    return nullptr;
  return dither;
}

// One band's text after its raster attributes, the palette first when asked for.
bool EncodeBand(const PixelRows& pixels, int first, int rows, int registers, sixel_dither_t* dither,
                bool withPalette, std::string& text) {
  text.clear();
  std::vector<unsigned char> band = BandPixels(pixels, first, rows, registers);
  sixel_output_t* raw = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&raw, Collect, &text, nullptr))) return false;
  const Output output(raw);
  sixel_output_set_skip_dcs_envelope(raw, 1);
  sixel_dither_set_body_only(dither, withPalette ? 0 : 1);
  if (SIXEL_FAILED(sixel_encode(band.data(), pixels.Width(), rows, 8, dither, raw))) return false;
  const std::string introducer = Introducer(pixels.Width(), rows);
  if (!text.starts_with(introducer)) return false;
  text.erase(0, introducer.size());
  return true;
}

}  // namespace

bool WriteSixelImage(const PixelRows& pixels, int firstRow, int rows,
                     const std::function<void(std::string_view)>& write, int registers) {
  const int first = std::clamp(firstRow, 0, pixels.Height());
  const int height = std::clamp(rows, 0, pixels.Height() - first);
  if (pixels.Width() < 1 || height < 1) return false;
  // libsixel needs two colours at least.
  registers = std::clamp(registers, 2, kSixelRegisters);
  const Dither dither = MakeDither(pixels, first, height, registers);
  if (!dither) return false;
  std::string text;
  for (int top = 0; top < height; top += kBandRows) {
    const bool firstBand = top == 0;
    if (!EncodeBand(pixels, first + top, std::min(kBandRows, height - top), registers, dither.get(),
                    firstBand, text)) {
      if (firstBand) return false;
      write("\x1b\\");
      return false;
    }
    write(firstBand ? "\x1bP" + Introducer(pixels.Width(), height) : std::string("-"));
    write(text);
  }
  write("\x1b\\");
  return true;
}

std::string SixelImage(const PixelRows& pixels, int firstRow, int rows, int registers) {
  std::string image;
  if (!WriteSixelImage(
          pixels, firstRow, rows, [&image](std::string_view text) { image += text; }, registers))
    image.clear();
  return image;
}

}  // namespace kolvare
