// libpng reports failures by longjmp to a setjmp in each call that enters it; nothing between
// owns memory a jump would skip freeing. The chunks' big-endian fields are laid out by hand.
#include "art/printers/apng_encoder.h"

#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace kolvare {
namespace {

void PutBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void PutBigEndian16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

// A delay's numerator and denominator each fit 16 bits: a long one is given in coarser units.
FrameTime Fitting(FrameTime time) {
  while (time.numerator > 0xFFFF || time.denominator > 0xFFFF) {
    time.numerator = (time.numerator + 1) / 2;
    time.denominator = (time.denominator + 1) / 2;
  }
  return time;
}

}  // namespace

void ApngEncoder::Write(png_structp png, png_bytep data, png_size_t length) {
  auto* self = static_cast<ApngEncoder*>(png_get_io_ptr(png));
  if (!self->failed_ && !self->sink_({reinterpret_cast<const char*>(data), length}))
    self->failed_ = true;
}

ApngEncoder::ApngEncoder(int width, int height, int frames, Looping looping, const ByteSink& sink)
    : sink_(sink), width_(width), height_(height) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  info_ = png_ == nullptr ? nullptr : png_create_info_struct(png_);
  if (info_ == nullptr || setjmp(png_jmpbuf(png_))) {
    failed_ = true;
    return;
  }
  png_set_write_fn(png_, this, Write, Flush);
  png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png_, 1);
  png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png_, info_);
  std::string control;
  PutBigEndian32(control, static_cast<std::uint32_t>(frames));
  PutBigEndian32(control, looping == Looping::Forever ? 0 : 1);
  Chunk("acTL", control);
}

ApngEncoder::~ApngEncoder() {
  png_destroy_write_struct(&png_, &info_);
}

void ApngEncoder::Chunk(const char* name, const std::string& data) {
  if (failed_) return;
  if (setjmp(png_jmpbuf(png_))) {
    failed_ = true;
    return;
  }
  png_write_chunk(png_, reinterpret_cast<png_const_bytep>(name),
                  reinterpret_cast<png_const_bytep>(data.data()), data.size());
}

std::string ApngEncoder::FrameControl(const PixelBox& box, FrameTime time) {
  const FrameTime delay = Fitting(time);
  std::string control;
  PutBigEndian32(control, sequence_++);
  PutBigEndian32(control, static_cast<std::uint32_t>(box.width));
  PutBigEndian32(control, static_cast<std::uint32_t>(box.height));
  PutBigEndian32(control, static_cast<std::uint32_t>(box.x));
  PutBigEndian32(control, static_cast<std::uint32_t>(box.y));
  PutBigEndian16(control, delay.numerator);
  PutBigEndian16(control, delay.denominator);
  control += '\0';  // dispose: none, the frame stays under the next
  control += '\0';  // blend: source, the box replaces what was there
  return control;
}

bool ApngEncoder::Add(const AnimationCanvas& canvas, const PixelBox& box, FrameTime time) {
  if (failed_) return false;
  const bool first = added_++ == 0;
  // The first frame is the default image, in IDAT: the whole canvas.
  const PixelBox shown = first ? PixelBox{0, 0, width_, height_} : box;
  Chunk("fcTL", FrameControl(shown, time));
  if (failed_) return false;
  const auto rowBytes = static_cast<std::size_t>(shown.width) * 3;
  if (first) {
    if (setjmp(png_jmpbuf(png_))) {
      failed_ = true;
      return false;
    }
    for (int y = 0; y < height_; ++y)
      png_write_row(png_, &canvas.rgb[static_cast<std::size_t>(y) * rowBytes]);
    return !failed_;
  }
  // Each row after its filter byte (none), as IDAT holds it.
  std::vector<Bytef> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(shown.height));
  for (int y = shown.y; y < shown.y + shown.height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row =
        &canvas.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                     static_cast<std::size_t>(shown.x)) *
                    3];
    raw.insert(raw.end(), row, row + rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string data;
  PutBigEndian32(data, sequence_++);
  const std::size_t header = data.size();
  data.resize(header + packedSize);
  if (compress2(reinterpret_cast<Bytef*>(data.data() + header), &packedSize, raw.data(),
                static_cast<uLong>(raw.size()), 1) != Z_OK) {
    failed_ = true;
    return false;
  }
  data.resize(header + packedSize);
  Chunk("fdAT", data);
  return !failed_;
}

bool ApngEncoder::Finish() {
  if (failed_ || added_ == 0) return false;
  if (setjmp(png_jmpbuf(png_))) return false;
  png_write_end(png_, info_);
  return !failed_;
}

}  // namespace kolvare
