// The page goes over the text screen as the whole terminal, cell by cell, never through teletype
// output, so no byte of a file name or record acts on the screen; the text screen stays as it was
// underneath until the view gives the saved screen back.
#include "app/screens/screen_page.h"

#include <algorithm>
#include <cassert>

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {

ScreenPage::ScreenPage(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

PageCell& ScreenPage::CellAt(int column, int row) {
  assert(OnPage(column, row));
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

const PageCell& ScreenPage::At(int column, int row) const {
  assert(OnPage(column, row));
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

int ScreenPage::WriteText(int column, int row, std::string_view text, std::uint8_t attribute,
                          int width) {
  width = std::min(width, columns_ - column + 1);
  if (width <= 0 || !OnPage(column, row)) return 0;
  std::vector<char32_t> glyphs;
  while (!text.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(text);
    const bool valid = decoded.length > 0 && decoded.character >= 0x20 &&
                       !(decoded.character >= 0x7F && decoded.character < 0xA0);
    glyphs.push_back(valid ? decoded.character : U'\uFFFD');
    text.remove_prefix(decoded.length > 0 ? decoded.length : 1);
  }
  if (static_cast<int>(glyphs.size()) > width) {
    glyphs.resize(static_cast<std::size_t>(width));
    glyphs.back() = U'\u2026';
  }
  for (int index = 0; index < width; ++index)
    CellAt(column + index, row) = {
        index < static_cast<int>(glyphs.size()) ? glyphs[static_cast<std::size_t>(index)] : U' ',
        attribute};
  return std::min(width, static_cast<int>(glyphs.size()));
}

void ScreenPage::WriteBytes(int column, int row, std::span<const std::uint8_t> bytes,
                            std::uint8_t attribute) {
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const int at = column + static_cast<int>(index);
    if (OnPage(at, row))
      CellAt(at, row) = {bytes[index] == 0 ? U' ' : Cp437Glyph(bytes[index]), attribute};
  }
}

void ScreenPage::Fill(int column, int row, int count, std::uint8_t attribute) {
  for (int at = column; at < column + count; ++at)
    if (OnPage(at, row)) CellAt(at, row) = {U' ', attribute};
}

void ScreenPage::SetAttribute(int column, int row, std::uint8_t attribute) {
  if (OnPage(column, row)) CellAt(column, row).attribute = attribute;
}

ScreenPage PageForScreen(const Console& console) {
  const ScreenSize size = console.TerminalSize();
  return ScreenPage(std::max(size.columns, 1), std::max(size.rows, 1));
}

void ShowPage(Console& console, const ScreenPage& page) {
  PictureScreen& screen = console.Screen().picture;
  screen.shown = true;
  screen.Resize(page.Columns(), page.Rows());
  for (int row = 1; row <= page.Rows(); ++row)
    for (int column = 1; column <= page.Columns(); ++column) {
      const PageCell& cell = page.At(column, row);
      screen.At(column, row) = {cell.glyph, ScreenColour::Indexed(cell.attribute & 0x0F),
                                ScreenColour::Indexed((cell.attribute >> 4) & 0x07), false};
    }
}

}  // namespace kolvare
