#include "platform/console/console.h"

#include <algorithm>
#include <string>

#include "platform/dos/dos_error.h"

namespace kolvare {

void Console::SetTextMode(int /*mode*/) {
  attribute_ = kNormalAttribute;
  ClearScreen();
}

void Console::ClearScreen() {
  std::fill(video_.cells.begin(), video_.cells.end(), Cell{' ', attribute_});
  video_.cursorColumn = 1;
  video_.cursorRow = 1;
}

void Console::MoveCursor(int column, int row) {
  if (column < 1 || column > VideoMemory::kColumns || row < 1 || row > VideoMemory::kRows) return;
  video_.cursorColumn = column;
  video_.cursorRow = row;
}

void Console::SetForeground(int color) {
  if (color > 15) color = (color & 0x0F) | 0x80;
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | color);
}

void Console::SetBackground(int color) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((color & 7) << 4));
}

void Console::LineFeed() {
  if (video_.cursorRow < VideoMemory::kRows) {
    ++video_.cursorRow;
    return;
  }
  std::copy(video_.cells.begin() + VideoMemory::kColumns, video_.cells.end(), video_.cells.begin());
  std::fill(video_.cells.end() - VideoMemory::kColumns, video_.cells.end(), Cell{' ', attribute_});
}

void Console::Put(std::uint8_t character) {
  switch (character) {
    case 0x08:
      if (video_.cursorColumn > 1) --video_.cursorColumn;
      return;
    case 0x0D:
      video_.cursorColumn = 1;
      return;
    case 0x0A:
      LineFeed();
      return;
  }
  PutGlyph(character);
}

void Console::PutGlyph(std::uint8_t character) {
  video_.At(video_.cursorColumn, video_.cursorRow) = Cell{character, attribute_};
  if (++video_.cursorColumn > VideoMemory::kColumns) {
    video_.cursorColumn = 1;
    LineFeed();
  }
}

void Console::WriteText(std::string_view text) {
  for (const char c : text) Put(static_cast<std::uint8_t>(c));
  TestBreak();
}

void Console::WriteGlyphs(std::string_view bytes) {
  for (const char c : bytes) PutGlyph(static_cast<std::uint8_t>(c));
  TestBreak();
}

void Console::WriteChar(std::uint8_t character) {
  Put(character);
  TestBreak();
}

void Console::WriteNumber(long value, int width) {
  const std::string digits = std::to_string(value);
  const std::size_t padding = digits.size() < static_cast<std::size_t>(std::max(width, 0))
                                  ? static_cast<std::size_t>(width) - digits.size()
                                  : 0;
  WriteText(std::string(padding, ' ') + digits);
}

void Console::NewLine() {
  WriteText("\r\n");
}

void Console::CopyToScreen(const std::uint8_t* image, std::size_t count) {
  count = std::min(count, video_.cells.size() * 2);
  for (std::size_t i = 0; i + 1 < count; i += 2) video_.cells[i / 2] = Cell{image[i], image[i + 1]};
  if (count % 2 == 1) video_.cells[count / 2].character = image[count - 1];
}

void Console::Restore(const SavedScreen& saved) {
  video_ = saved.video;
  attribute_ = saved.attribute;
}

std::uint8_t Console::NextKey() {
  const std::uint8_t character = keyboard_.NextKey();
  TestBreak();
  return character;
}

void Console::TestBreak() {
  if (!keyboard_.BreakRaised()) return;
  keyboard_.DiscardBuffer();
  video_.picture.shown = false;  // the program ends on the text screen, where ^C is written
  for (const char c : std::string_view("^C\r\n")) Put(static_cast<std::uint8_t>(c));
  stopper_.Stop(kCtrlBreak, "");
}

}  // namespace kolvare
