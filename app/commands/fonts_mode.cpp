// Columns as wide as the longest listed name and the longest font drawn, so the list reads as a
// table in a terminal and splits on runs of spaces in a script.
#include "app/commands/fonts_mode.h"

#include <vector>

#include "app/shared/console_font_shelf.h"
#include "sauce/font_name.h"

namespace kolvare {
namespace {

constexpr std::size_t kNameColumns = 23;
constexpr std::size_t kDrawnColumns = 15;

std::string Column(std::string text, std::size_t columns) {
  text.resize(std::max(columns, text.size() + 1), ' ');
  return text;
}

// "console-data (cp865-8x16.psf.gz, cp850-8x16.psf.gz), console-setup-linux (Uni2-VGA16.psf.gz)"
std::string Sources(const CellFont& font) {
  std::vector<std::pair<std::string_view, std::string>> packages;
  for (const std::string& file : font.fileNames) {
    const std::string_view package = PackageOfFontFile(file);
    auto found = std::find_if(packages.begin(), packages.end(),
                              [package](const auto& each) { return each.first == package; });
    if (found == packages.end()) {
      packages.emplace_back(package, file);
    } else {
      found->second += ", " + file;
    }
  }
  std::string text;
  for (const auto& [package, files] : packages)
    text += (text.empty() ? "" : ", ") + std::string(package) + " (" + files + ")";
  return text;
}

}  // namespace

void ListFonts(const ScriptCommand&, ScriptRun& run) {
  ConsoleFontShelf shelf(run.Files());
  const ArtPicture blank{ArtGrid(1, 1)};
  std::string list;
  for (const std::string& name : ListedFontNames()) {
    const std::optional<CellFont> font = ChooseCellFont(blank, name, shelf);
    if (!font) {
      run.Problem(MissingFontsText(shelf));
      return;
    }
    list += Column(name, kNameColumns) + Column(font->name, kDrawnColumns) +
            Column("8x" + std::to_string(font->height), 6) +
            Column(std::string(CharacterSetName(CharacterSetOfFont(name))), 12) + Sources(*font) +
            "\n";
  }
  run.Write(list);
}

}  // namespace kolvare
