// libpng reports failures by longjmp to the setjmp in Encode; nothing there owns memory that a
// jump would skip freeing, so the jump is safe in C++ too.
#include "art/png_image.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace kolvare {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

bool Encode(png_structp png, png_infop info, int width, int height, const RowPainter& drawRow,
            std::vector<std::uint8_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    drawRow(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string PngImage(int width, int height, const RowPainter& drawRow) {
  std::string out;
  if (width < 1 || height < 1) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, Append, NoFlush);
    written = Encode(png, info, width, height, drawRow, row);
  }
  png_destroy_write_struct(&png, &info);
  if (!written) out.clear();
  return out;
}

}  // namespace kolvare
