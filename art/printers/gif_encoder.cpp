// giflib calls back with its bytes through the file's user data, the encoder itself.
#include "art/printers/gif_encoder.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace kolvare {
namespace {

constexpr int kMostColours = 256;
constexpr int kLeastDelay = 2;  // hundredths

std::uint32_t Packed(const std::uint8_t* rgb) {
  return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The cube's index of a colour, and the colour an index stands for.
int CubeIndex(const std::uint8_t* rgb) {
  return (rgb[0] * 6 / 256) * 42 + (rgb[1] * 7 / 256) * 6 + rgb[2] * 6 / 256;
}
GifColorType CubeColour(int index) {
  const auto level = [](int step, int steps) {
    return static_cast<GifByteType>((step * 255 + (steps - 1) / 2) / (steps - 1));
  };
  return {level(index / 42, 6), level(index / 6 % 7, 7), level(index % 6, 6)};
}

int PowerOfTwoAtLeast(int count) {
  int size = 2;
  while (size < count) size *= 2;
  return size;
}

}  // namespace

int GifEncoder::Write(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* self = static_cast<GifEncoder*>(gif->UserData);
  if (self->failed_ ||
      !self->sink_({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)})) {
    self->failed_ = true;
    return 0;
  }
  return length;
}

GifEncoder::GifEncoder(int width, int height, Looping looping, const ByteSink& sink) : sink_(sink) {
  int error = 0;
  gif_ = EGifOpen(this, Write, &error);
  if (gif_ == nullptr) {
    failed_ = true;
    return;
  }
  EGifSetGifVersion(gif_, true);
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) != GIF_OK) failed_ = true;
  if (looping == Looping::Forever && !failed_) {
    static constexpr GifByteType kNetscape[] = "NETSCAPE2.0";
    static constexpr GifByteType kForever[] = {1, 0, 0};
    failed_ = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
              EGifPutExtensionBlock(gif_, 11, kNetscape) != GIF_OK ||
              EGifPutExtensionBlock(gif_, 3, kForever) != GIF_OK ||
              EGifPutExtensionTrailer(gif_) != GIF_OK;
  }
}

GifEncoder::~GifEncoder() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

bool GifEncoder::Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) {
  if (failed_) return false;
  // The box's colours, in the order met; the cube when there are too many.
  std::unordered_map<std::uint32_t, int> indexOf;
  std::vector<GifColorType> colours;
  bool cube = false;
  for (int y = box.y; y < box.y + box.height && !cube; ++y) {
    const std::uint8_t* rgb = &canvas.rgb[(static_cast<std::size_t>(y) * canvas.width + box.x) * 3];
    for (int x = 0; x < box.width; ++x, rgb += 3) {
      if (indexOf.try_emplace(Packed(rgb), static_cast<int>(colours.size())).second)
        colours.push_back({rgb[0], rgb[1], rgb[2]});
      if (colours.size() > kMostColours) {
        cube = true;
        break;
      }
    }
  }
  if (cube) {
    quantised_ = true;
    colours.clear();
    for (int index = 0; index < 6 * 7 * 6; ++index) colours.push_back(CubeColour(index));
  }
  colours.resize(static_cast<std::size_t>(PowerOfTwoAtLeast(static_cast<int>(colours.size()))));
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  const long hundredths =
      (static_cast<long>(time.numerator) * 100 + time.denominator / 2) / time.denominator;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::clamp<long>(hundredths, kLeastDelay, 65535));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  failed_ = map == nullptr ||
            EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(gif_, box.x, box.y, box.width, box.height, false, map) != GIF_OK;
  GifFreeMapObject(map);
  std::vector<GifPixelType> line(static_cast<std::size_t>(box.width));
  for (int y = box.y; y < box.y + box.height && !failed_; ++y) {
    const std::uint8_t* rgb = &canvas.rgb[(static_cast<std::size_t>(y) * canvas.width + box.x) * 3];
    for (int x = 0; x < box.width; ++x, rgb += 3)
      line[static_cast<std::size_t>(x)] =
          static_cast<GifPixelType>(cube ? CubeIndex(rgb) : indexOf[Packed(rgb)]);
    failed_ = EGifPutLine(gif_, line.data(), box.width) != GIF_OK;
  }
  return !failed_;
}

bool GifEncoder::Finish() {
  if (gif_ == nullptr) return false;
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  return closed && !failed_;
}

}  // namespace kolvare
