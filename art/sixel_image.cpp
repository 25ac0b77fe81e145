#include "art/sixel_image.h"

#include <sixel.h>

#include <unordered_map>

namespace kolvare {
namespace {

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// The image as indices into at most 256 colours; nothing when it has more.
bool Indexed(const std::vector<std::uint8_t>& rgb, std::vector<unsigned char>& indices,
             std::vector<unsigned char>& palette) {
  std::unordered_map<std::uint32_t, unsigned char> indexOf;
  indices.resize(rgb.size() / 3);
  for (std::size_t pixel = 0; pixel < indices.size(); ++pixel) {
    const std::uint8_t* at = rgb.data() + pixel * 3;
    const std::uint32_t key = static_cast<std::uint32_t>(at[0]) << 16 | at[1] << 8 | at[2];
    auto found = indexOf.find(key);
    if (found == indexOf.end()) {
      if (indexOf.size() == 256) return false;
      found = indexOf.emplace(key, static_cast<unsigned char>(indexOf.size())).first;
      palette.insert(palette.end(), at, at + 3);
    }
    indices[pixel] = found->second;
  }
  return true;
}

}  // namespace

std::string SixelImage(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::string out;
  if (width < 1 || height < 1) return out;
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Collect, &out, nullptr))) return out;
  std::vector<unsigned char> indices;
  std::vector<unsigned char> palette;
  std::vector<unsigned char> pixels(rgb.begin(), rgb.end());
  sixel_dither_t* dither = nullptr;
  SIXELSTATUS status = SIXEL_OK;
  if (Indexed(rgb, indices, palette)) {
    status = sixel_dither_new(&dither, static_cast<int>(palette.size() / 3), nullptr);
    if (SIXEL_SUCCEEDED(status)) {
      sixel_dither_set_palette(dither, palette.data());
      sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
      pixels = std::move(indices);
    }
  } else {
    status = sixel_dither_new(&dither, 256, nullptr);
    if (SIXEL_SUCCEEDED(status)) {
      status =
          sixel_dither_initialize(dither, pixels.data(), width, height, SIXEL_PIXELFORMAT_RGB888,
                                  SIXEL_LARGE_AUTO, SIXEL_REP_AUTO, SIXEL_QUALITY_HIGH);
      sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
    }
  }
  if (SIXEL_SUCCEEDED(status))
    status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  if (dither != nullptr) sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) out.clear();
  return out;
}

}  // namespace kolvare
