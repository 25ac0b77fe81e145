#include "app/browser/scan_note.h"

#include <string>

#include "app/shared/screen_layout.h"
#include "platform/dos/dos_error.h"

namespace kolvare {

std::string ScanFailureText(int code) {
  const std::string text = code == kPathNotFound
                               ? std::string("Directory not found")
                               : std::string("Directory not read: ") + DosErrorText(code);
  return text.substr(0, screen_map::kNote.width);
}

void ShowScanFailure(Console& console, int code) {
  MoveTo(console, screen_map::kNote);
  console.WriteText(ScanFailureText(code));
}

}  // namespace kolvare
