// Each IBM size has a stack of files: the ones made for the picture's code page first, then the IBM
// VGA shapes of code pages 865 and 850 (together they hold every glyph of 437 as the ROM drew
// it), then the wide Unicode VGA fonts, so a character missing from one file comes from the next.
// The Amiga names have one font here, fonts-amiga's Workbench font, which is Topaz 1's shapes.
#include "art/printers/cell_font.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "art/printers/console_font.h"
#include "art/printers/grid_font.h"

namespace kolvare {
namespace {

struct NamedFont {
  std::string_view kind;  // the word after "IBM "
  int height;
};

constexpr std::array<NamedFont, 5> kNamedFonts{{
    {"VGA", 16},
    {"VGA50", 8},
    {"VGA25G", 19},
    {"EGA", 14},
    {"EGA43", 8},
}};

constexpr std::string_view kConsoleData = "console-data";
constexpr std::string_view kConsoleSetup = "console-setup-linux";

struct FontFile {
  std::string_view name;
  int height;
  CharacterSet order;  // the file's own when it has no Unicode table
  bool forItsCodePageOnly;
  std::string_view package;
};

constexpr std::array<FontFile, 18> kFontFiles{{
    {"cp850-8x8.psf.gz", 8, CharacterSet::CodePage850, true, kConsoleData},
    {"cp850-8x14.psf.gz", 14, CharacterSet::CodePage850, true, kConsoleData},
    {"cp850-8x16.psf.gz", 16, CharacterSet::CodePage850, true, kConsoleData},
    {"cp857-8x8.psf.gz", 8, CharacterSet::CodePage857, true, kConsoleData},
    {"cp857-8x14.psf.gz", 14, CharacterSet::CodePage857, true, kConsoleData},
    {"cp857-8x16.psf.gz", 16, CharacterSet::CodePage857, true, kConsoleData},
    {"cp866-8x16.psf.gz", 16, CharacterSet::CodePage866, true, kConsoleData},
    {"gr737-8x8.psf.gz", 8, CharacterSet::CodePage737, true, kConsoleData},
    {"cp865-8x8.psf.gz", 8, CharacterSet::CodePage865, false, kConsoleData},
    {"cp865-8x14.psf.gz", 14, CharacterSet::CodePage865, false, kConsoleData},
    {"cp865-8x16.psf.gz", 16, CharacterSet::CodePage865, false, kConsoleData},
    {"cp850-8x8.psf.gz", 8, CharacterSet::CodePage850, false, kConsoleData},
    {"cp850-8x14.psf.gz", 14, CharacterSet::CodePage850, false, kConsoleData},
    {"cp850-8x16.psf.gz", 16, CharacterSet::CodePage850, false, kConsoleData},
    {"Uni2-VGA8.psf.gz", 8, CharacterSet::CodePage437, false, kConsoleSetup},
    {"Uni2-VGA14.psf.gz", 14, CharacterSet::CodePage437, false, kConsoleSetup},
    {"Uni2-VGA16.psf.gz", 16, CharacterSet::CodePage437, false, kConsoleSetup},
    {"default8x16.psf.gz", 16, CharacterSet::CodePage437, false, kConsoleData},
}};

// The one Amiga font: an 8x8 grid, each row drawn twice, as the Amiga's cells are 8x16 pixels.
constexpr std::string_view kAmigaPrefix = "Amiga ";
constexpr std::string_view kAmigaFileName = "Amiga-Regular.ttf";
constexpr std::string_view kAmigaPackage = "fonts-amiga";
constexpr FontGrid kAmigaGrid{8, 8, 2};

// Shapes the fonts file under a neighbouring character.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kAlternatives{{
    {U'\u25BA', U'\u25B6'},
    {U'\u25C4', U'\u25C0'},
    {U'\u25AC', U'\u2585'},
    {U'\u00A0', U' '},
}};

struct LoadedFile {
  std::string_view name;
  ConsoleFont font;
};

std::string_view Word(std::string_view text, std::size_t index) {
  for (std::size_t skipped = 0; skipped < index; ++skipped) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {};
    text.remove_prefix(space + 1);
  }
  return text.substr(0, text.find(' '));
}

const NamedFont* NamedFontOf(std::string_view name) {
  if (Word(name, 0) != "IBM") return nullptr;
  for (const NamedFont& font : kNamedFonts)
    if (font.kind == Word(name, 1)) return &font;
  return nullptr;
}

std::vector<LoadedFile> LoadStack(int height, CharacterSet set, FontShelf& shelf) {
  std::vector<LoadedFile> stack;
  auto load = [&](const FontFile& file) {
    for (const LoadedFile& loaded : stack)
      if (loaded.name == file.name) return;
    const std::optional<std::string> bytes = shelf.FileBytes(file.name);
    if (!bytes) return;
    std::optional<ConsoleFont> font = ReadConsoleFont(*bytes, file.order);
    if (font && font->height == height) stack.push_back({file.name, std::move(*font)});
  };
  for (const FontFile& file : kFontFiles)
    if (file.height == height && file.forItsCodePageOnly && file.order == set) load(file);
  for (const FontFile& file : kFontFiles)
    if (file.height == height && !file.forItsCodePageOnly) load(file);
  return stack;
}

// The file and glyph that draw `character`, the alternatives and U+FFFD tried after it.
std::pair<const LoadedFile*, int> Find(const std::vector<LoadedFile>& stack, char32_t character) {
  std::vector<char32_t> tried = {character};
  for (const auto& [wanted, instead] : kAlternatives)
    if (wanted == character) tried.push_back(instead);
  tried.push_back(U'\uFFFD');
  for (char32_t each : tried) {
    for (const LoadedFile& file : stack) {
      const auto found = file.font.glyphOf.find(each);
      if (found != file.font.glyphOf.end() && found->second < file.font.glyphCount)
        return {&file, found->second};
    }
  }
  return {nullptr, 0};
}

CellFont FromStack(const std::string& name, int height, const std::vector<LoadedFile>& stack,
                   CharacterSet set) {
  CellFont font{
      name, {}, {}, height, std::vector<std::uint8_t>(256 * static_cast<std::size_t>(height))};
  for (int byte = 0; byte < 256; ++byte) {
    const auto [file, glyph] = Find(stack, GlyphOf(set, static_cast<std::uint8_t>(byte)));
    if (file == nullptr) continue;
    std::copy_n(file->font.Glyph(glyph), height,
                font.bitmaps.begin() + static_cast<std::ptrdiff_t>(byte * height));
    if (std::find(font.fileNames.begin(), font.fileNames.end(), file->name) == font.fileNames.end())
      font.fileNames.emplace_back(file->name);
  }
  return font;
}

std::optional<CellFont> AmigaFont(CharacterSet set, FontShelf& shelf) {
  const std::optional<std::string> bytes = shelf.FileBytes(kAmigaFileName);
  if (!bytes) return std::nullopt;
  std::optional<ConsoleFont> font = RasteriseGridFont(*bytes, kAmigaGrid);
  if (!font) return std::nullopt;
  const std::vector<LoadedFile> stack = {{kAmigaFileName, std::move(*font)}};
  CellFont cells = FromStack(std::string(kAmigaFontName), stack.front().font.height, stack, set);
  cells.vgaNinthColumn = false;
  return cells;
}

std::optional<CellFont> OwnFont(const PictureFont& own) {
  if (!own.Own() || own.height < 1 || own.height > kMostGlyphHeight) return std::nullopt;
  const std::size_t bytes = 256 * static_cast<std::size_t>(own.height);
  if (own.bitmaps.size() < bytes) return std::nullopt;
  return CellFont{"the file's own 8x" + std::to_string(own.height),
                  {},
                  {},
                  own.height,
                  {own.bitmaps.begin(), own.bitmaps.begin() + static_cast<std::ptrdiff_t>(bytes)}};
}

}  // namespace

std::vector<std::string> FontFallbacks(std::string_view name) {
  std::vector<std::string> names;
  auto add = [&](std::string each) {
    if (std::find(names.begin(), names.end(), each) == names.end()) names.push_back(each);
  };
  add(std::string(name));
  if (NamedFontOf(name) != nullptr) {
    const std::string_view codePage = Word(name, 2);
    std::vector<std::string_view> kinds = {Word(name, 1)};
    if (kinds.back() == "VGA50" || kinds.back() == "VGA25G") kinds.push_back("VGA");
    if (kinds.back() == "EGA43") kinds.push_back("EGA");
    kinds.push_back(kinds.back() == "VGA" ? "EGA" : "VGA");
    for (const std::string_view kind : kinds) {
      // Appended, not added: GCC 12 warns (-Wrestrict) on a literal + a temporary string.
      std::string each = "IBM ";
      each.append(kind);
      if (!codePage.empty()) each.append(" ").append(codePage);
      add(each);
    }
    for (const std::string_view kind : kinds) add("IBM " + std::string(kind));
  } else if (name.ends_with('+')) {
    add(std::string(name.substr(0, name.size() - 1)));
  }
  if (name.starts_with(kAmigaPrefix)) add(std::string(kAmigaFontName));
  add(std::string(kDefaultFontName));
  return names;
}

std::optional<CellFont> ChooseCellFont(const ArtPicture& picture, std::string_view requested,
                                       FontShelf& shelf) {
  if (requested.empty()) {
    if (std::optional<CellFont> own = OwnFont(picture.font)) return own;
  }
  const std::string_view asked = !requested.empty()           ? requested
                                 : !picture.font.name.empty() ? std::string_view(picture.font.name)
                                                              : kDefaultFontName;
  const CharacterSet set = requested.empty() ? picture.characterSet : CharacterSetOfFont(requested);
  for (const std::string& name : FontFallbacks(asked)) {
    if (name == kAmigaFontName) {
      std::optional<CellFont> font = AmigaFont(set, shelf);
      if (!font) continue;
      if (name != asked) font->askedFor = asked;
      return font;
    }
    const NamedFont* named = NamedFontOf(name);
    if (named == nullptr) continue;
    const std::vector<LoadedFile> stack = LoadStack(named->height, set, shelf);
    if (stack.empty()) continue;
    CellFont font = FromStack(name, named->height, stack, set);
    if (name != asked) font.askedFor = asked;
    return font;
  }
  return std::nullopt;
}

std::string_view PackageOfFontFile(std::string_view fileName) {
  if (fileName == kAmigaFileName) return kAmigaPackage;
  for (const FontFile& file : kFontFiles)
    if (file.name == fileName) return file.package;
  return {};
}

}  // namespace kolvare
