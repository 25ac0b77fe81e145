#include "app/commands/command_pixels.h"

#include "app/shared/console_font_shelf.h"

namespace kolvare {

std::optional<CellFont> CommandFont(const ScriptCommand& command, ScriptRun& run,
                                    const std::string& path, const ArtPicture& picture) {
  ConsoleFontShelf shelf(run.Files());
  std::optional<CellFont> font = ChooseCellFont(picture, command.fontName, shelf);
  if (!font) run.Problem(path, MissingFontsText(shelf));
  return font;
}

PixelLayout CommandLayout(const ScriptCommand& command, const ArtPicture& picture) {
  return LayoutOf(picture, command.letterSpacing, command.aspect);
}

std::string FontReport(const CellFont& font) {
  std::string report = font.name;
  if (!font.fileNames.empty()) {
    report += " (";
    for (std::size_t index = 0; index < font.fileNames.size(); ++index)
      report += (index == 0 ? "" : ", ") + font.fileNames[index];
    report += ")";
  }
  if (!font.askedFor.empty()) report += ", for " + font.askedFor + ", which is not here";
  return report;
}

}  // namespace kolvare
