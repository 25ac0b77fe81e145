// libpng reports failures by longjmp to the setjmp in Encode; nothing there owns memory that a
// jump would skip freeing, so the jump is safe in C++ too. The write struct is freed by its owner
// on the way out, however that is left.
#include "art/printers/png_image.h"

#include <png.h>

#include <csetjmp>

namespace kolvare {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

bool Encode(png_structp png, png_infop info, const PngSource& source,
            const std::vector<png_color>& palette, std::vector<std::uint8_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  const bool indexed = !palette.empty();
  png_set_IHDR(png, info, static_cast<png_uint_32>(source.width),
               static_cast<png_uint_32>(source.height), indexed && palette.size() <= 16 ? 4 : 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_set_packing(png);  // rows come one byte a pixel; libpng packs them to 4 bits
  for (int y = 0; y < source.height; ++y) {
    source.drawRow(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string PngImage(const PngSource& source) {
  std::string out;
  if (source.width < 1 || source.height < 1 || source.palette.size() > 256) return out;
  std::vector<png_color> palette;
  for (const Rgb& colour : source.palette)
    palette.push_back({colour.red, colour.green, colour.blue});
  // Freed on every way out, an exception from a row painter's allocation included.
  struct WriteStruct {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    ~WriteStruct() { png_destroy_write_struct(&png, &info); }
  } write;
  if (write.info == nullptr) return out;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(source.width) * 3);
  png_set_write_fn(write.png, &out, Append, NoFlush);
  if (!Encode(write.png, write.info, source, palette, row)) out.clear();
  return out;
}

}  // namespace kolvare
