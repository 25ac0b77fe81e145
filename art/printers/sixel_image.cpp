// Bands are whole sixel rows (six pixel rows each) but the last, so their texts join with a
// graphics newline into the image one encoding of the whole would give: libsixel writes each
// band without the DCS envelope, the first with the palette and the others without, and the
// raster attributes it puts in front of each are replaced by one for the whole image.
#include "art/printers/sixel_image.h"

#include <sixel.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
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

std::uint32_t Key(const unsigned char* rgb) {
  return static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

// The colours the image is sent in: its own palette (rows drawn as indices), the colours its rows
// show when they are few enough (a reduction's blends, rows drawn as RGB and looked up), or none,
// for libsixel to choose from `sample`.
struct SentColours {
  bool own = false;
  std::vector<Rgb> palette;
  std::unordered_map<std::uint32_t, unsigned char> indexOf;
  std::vector<unsigned char> sample;
};

// The rows the colours are chosen from: all of them while they are few enough, else as many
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

SentColours ChooseColours(const PixelRows& pixels, int first, int height, int registers) {
  SentColours colours;
  const std::size_t own = pixels.Palette().size();
  if (own > 0 && own <= static_cast<std::size_t>(registers)) {
    colours.own = true;
    colours.palette = pixels.Palette();
    return colours;
  }
  colours.sample = SampleRows(pixels, first, height);
  const std::size_t pixelCount = static_cast<std::size_t>(pixels.Width()) * height;
  if (colours.sample.size() != pixelCount * 3) return colours;  // a sample: libsixel chooses
  for (std::size_t at = 0; at < colours.sample.size(); at += 3) {
    const unsigned char* rgb = colours.sample.data() + at;
    if (!colours.indexOf.emplace(Key(rgb), static_cast<unsigned char>(colours.palette.size()))
             .second)
      continue;
    if (colours.palette.size() == static_cast<std::size_t>(registers)) {
      colours.palette.clear();
      colours.indexOf.clear();
      return colours;
    }
    colours.palette.push_back({rgb[0], rgb[1], rgb[2]});
  }
  colours.sample.clear();
  return colours;
}

// Pixel rows as libsixel takes them: palette indices when the colours are set, else RGB.
std::vector<unsigned char> BandPixels(const PixelRows& pixels, int first, int rows,
                                      const SentColours& colours) {
  const auto width = static_cast<std::size_t>(pixels.Width());
  std::vector<unsigned char> indices(width * static_cast<std::size_t>(rows));
  if (colours.own) {
    for (int y = 0; y < rows; ++y)
      pixels.DrawIndexRow(first + y, indices.data() + width * static_cast<std::size_t>(y));
    return indices;
  }
  std::vector<unsigned char> rgb = pixels.DrawRows(first, rows);
  if (colours.palette.empty()) return rgb;
  for (std::size_t at = 0; at < indices.size(); ++at)
    indices[at] = colours.indexOf.at(Key(rgb.data() + at * 3));
  return indices;
}

Dither MakeDither(const PixelRows& pixels, SentColours& colours, int registers) {
  const std::vector<Rgb>& palette = colours.palette;
  sixel_dither_t* raw = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(
          &raw, palette.empty() ? registers : static_cast<int>(palette.size()), nullptr)))
    return nullptr;
  Dither dither(raw);
  if (!palette.empty()) {
    std::vector<unsigned char> bytes;
    for (const Rgb& colour : palette)
      bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
    sixel_dither_set_palette(raw, bytes.data());
    sixel_dither_set_pixelformat(raw, SIXEL_PIXELFORMAT_PAL8);
    return dither;
  }
  sixel_dither_set_diffusion_type(raw, SIXEL_DIFFUSE_NONE);
  const auto sampleRows =
      static_cast<int>(colours.sample.size() / (3 * static_cast<std::size_t>(pixels.Width())));
  if (SIXEL_FAILED(sixel_dither_initialize(raw, colours.sample.data(), pixels.Width(), sampleRows,
                                           SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO,
                                           SIXEL_REP_AUTO, SIXEL_QUALITY_HIGH)))
    return nullptr;
  colours.sample.clear();
  colours.sample.shrink_to_fit();
  return dither;
}

// One band's text after its raster attributes, the palette first when asked for.
bool EncodeBand(const PixelRows& pixels, int first, int rows, const SentColours& colours,
                sixel_dither_t* dither, bool withPalette, std::string& text) {
  text.clear();
  std::vector<unsigned char> band = BandPixels(pixels, first, rows, colours);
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
  SentColours colours = ChooseColours(pixels, first, height, registers);
  const Dither dither = MakeDither(pixels, colours, registers);
  if (!dither) return false;
  std::string text;
  for (int top = 0; top < height; top += kBandRows) {
    const bool firstBand = top == 0;
    if (!EncodeBand(pixels, first + top, std::min(kBandRows, height - top), colours, dither.get(),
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
