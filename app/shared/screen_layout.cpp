#include "app/shared/screen_layout.h"

#include <cassert>
#include <string>

#include "assets/logo_image.h"

namespace kolvare {

namespace {
constexpr int kCornerColumn = 79;
constexpr int kCornerTopRow = 12;
constexpr int kCornerBottomRow = 13;
}  // namespace

void MoveTo(Console& console, const Slot& slot) {
  console.MoveCursor(slot.column, slot.row);
}

void ShowLogo(Console& console) {
  console.SetTextMode(3);
  console.ClearScreen();
  console.CursorOff();
  console.CopyToScreen(LogoImage.data(), LogoImage.size());
}

void ShowLogoCells(Console& console, const Slot& slot) {
  assert(slot.row >= 1 && slot.row <= kLogoRows);
  for (int column = slot.column; column < slot.column + slot.width; ++column) {
    const std::size_t at = ((slot.row - 1) * VideoMemory::kColumns + (column - 1)) * 2;
    console.Screen().At(column, slot.row) = {LogoImage[at], LogoImage[at + 1]};
  }
}

void ClearBox(Console& console) {
  console.MoveCursor(kCornerColumn, kCornerTopRow);
  console.WriteChar(' ');
  console.MoveCursor(kCornerColumn, kCornerBottomRow);
  console.WriteChar(' ');
  const std::string blankRow(screen_map::kBoxWidth, ' ');
  for (int row = screen_map::kBoxFirstRow; row <= screen_map::kBoxLastRow; ++row) {
    console.MoveCursor(1, row);
    console.WriteText(blankRow);
  }
}

void OpenBox(Console& console) {
  console.MoveCursor(kCornerColumn, kCornerTopRow);
  console.WriteText(":");
  console.MoveCursor(kCornerColumn, kCornerBottomRow);
  console.WriteText("|");
  console.NewLine();
}

void FinishScreen(Console& console) {
  ClearBox(console);
  console.MoveCursor(1, screen_map::kBoxFirstRow);
  console.CursorOn();
}

}  // namespace kolvare
