/*
 * Turns a band of pixel rows into sixel text. The rows are drawn into a buffer, a dither object is
 * set up to match, and libsixel encodes through a callback that appends to the result. Whether the
 * picture has a palette decides both the buffer's layout and the dither's pixel format, so the two
 * choices must stay in step.
 */
#include "art/sixel_image.h"

#include <sixel.h>

#include <algorithm>
#include <vector>

namespace kolvare {
namespace {

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// On failure `dither` may already be created; the caller releases it whenever it is not null.
SIXELSTATUS PrepareDither(sixel_dither_t*& dither, const PixelPicture& pixels,
                          std::vector<unsigned char>& image, int height) {
  const std::vector<Rgb>& palette = pixels.Palette();
  if (!palette.empty()) {
    const SIXELSTATUS status = sixel_dither_new(&dither, static_cast<int>(palette.size()), nullptr);
    if (SIXEL_FAILED(status)) return status;
    std::vector<unsigned char> colours;
    for (const Rgb& colour : palette)
      colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
    sixel_dither_set_palette(dither, colours.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    return status;
  }
  const SIXELSTATUS status = sixel_dither_new(&dither, 256, nullptr);
  if (SIXEL_FAILED(status)) return status;
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  return sixel_dither_initialize(dither, image.data(), pixels.Width(), height,
                                 SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO, SIXEL_REP_AUTO,
                                 SIXEL_QUALITY_HIGH);
}

}  // namespace

std::string SixelImage(const PixelPicture& pixels, int firstRow, int rows) {
  std::string out;
  const int first = std::clamp(firstRow, 0, pixels.Height());
  // With 100 pixel rows, firstRow 90 and rows 20 leave a height of 10.
  const int height = std::clamp(rows, 0, pixels.Height() - first);
  if (pixels.Width() < 1 || height < 1) return out;
  std::vector<unsigned char> image;
  if (pixels.Palette().empty()) {
    image = pixels.DrawRows(first, height);
  } else {
    const auto width = static_cast<std::size_t>(pixels.Width());
    // One byte per pixel, the palette index, as PAL8 expects; the other branch gives three.
    image.resize(width * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      pixels.DrawIndexRow(first + y, image.data() + width * static_cast<std::size_t>(y));
  }
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Collect, &out, nullptr))) return out;
  sixel_dither_t* dither = nullptr;
  SIXELSTATUS status = PrepareDither(dither, pixels, image, height);
  if (SIXEL_SUCCEEDED(status))
    status = sixel_encode(image.data(), pixels.Width(), height, 8, dither, output);
  if (dither != nullptr) sixel_dither_unref(dither);
  sixel_output_unref(output);
  // Collect may have appended part of the sequence before the failure, and half an image must not
  // reach the caller.
  if (SIXEL_FAILED(status)) out.clear();
  return out;
}

}  // namespace kolvare
