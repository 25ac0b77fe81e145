#include "app/screen_layout.h"

#include <string>

#include "assets/logo_image.h"

namespace kolvare {

namespace {
constexpr int kBoxFirstRow = 14;
constexpr int kBoxLastRow = 24;
constexpr int kBoxWidth = 79;
constexpr int kCornerColumn = 79;
}  // namespace

void ShowLogo(Session& session) {
  Console& console = session.console;
  console.SetTextMode(3);
  console.ClearScreen();
  console.CursorOff();
  console.CopyToScreen(LogoImage.data(), LogoImage.size());
}

void ClearBox(Session& session) {
  Console& console = session.console;
  console.MoveCursor(kCornerColumn, 12);
  console.WriteChar(' ');
  console.MoveCursor(kCornerColumn, 13);
  console.WriteChar(' ');
  const std::string blankRow(kBoxWidth, ' ');
  for (int row = kBoxFirstRow; row <= kBoxLastRow; ++row) {
    console.MoveCursor(1, row);
    console.WriteText(blankRow);
  }
}

void FinishScreen(Session& session) {
  ClearBox(session);
  session.console.MoveCursor(1, kBoxFirstRow);
  session.console.CursorOn();
}

}  // namespace kolvare
