// The font a picture is drawn in: SAUCE's fallback order for names with no font here, and glyphs
// looked up through Unicode across a stack of PSF files (version 1 in a code page's order, version
// 2 with its own table), each byte in the picture's character set; the Amiga names in fonts-amiga's
// outline font rasterised on its pixel grid.
#include "art/printers/cell_font.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/temp_dir.h"

namespace kolvare {
namespace {

using Names = std::vector<std::string>;

TEST(CellFont, FallbacksFollowSaucesOrder) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"IBM VGA", {"IBM VGA", "IBM EGA"}},
      {"IBM VGA50 850",
       {"IBM VGA50 850", "IBM VGA 850", "IBM EGA 850", "IBM VGA50", "IBM VGA", "IBM EGA"}},
      {"IBM VGA25G", {"IBM VGA25G", "IBM VGA", "IBM EGA"}},
      {"IBM EGA43", {"IBM EGA43", "IBM EGA", "IBM VGA"}},
      {"IBM EGA 866", {"IBM EGA 866", "IBM VGA 866", "IBM EGA", "IBM VGA"}},
      {"Amiga Topaz 2+", {"Amiga Topaz 2+", "Amiga Topaz 2", "Amiga Topaz 1", "IBM VGA"}},
      {"Amiga Topaz 1+", {"Amiga Topaz 1+", "Amiga Topaz 1", "IBM VGA"}},
      {"Amiga mOsOul", {"Amiga mOsOul", "Amiga Topaz 1", "IBM VGA"}},
      {"C64 PETSCII shifted", {"C64 PETSCII shifted", "IBM VGA"}},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FontFallbacks(name), expected) << name;
}

// Glyph n of a fake font is n repeated on every row, so a cell's glyph says which it came from.
std::string Psf1(int height, std::uint8_t mark) {
  std::string bytes = {'\x36', '\x04', '\x00', static_cast<char>(height)};
  for (int glyph = 0; glyph < 256; ++glyph) bytes.append(height, static_cast<char>(glyph ^ mark));
  return bytes;
}

void Little32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift & 0xFF);
}

// Two glyphs: 0 draws U+2591 (and a sequence it must not claim), 1 draws U+00A2 and U+00C7.
std::string Psf2(int height) {
  std::string bytes = "\x72\xb5\x4a\x86";
  for (std::uint32_t field : {0u, 32u, 1u, 2u, static_cast<std::uint32_t>(height),
                              static_cast<std::uint32_t>(height), 8u})
    Little32(bytes, field);
  bytes.append(height, '\xAA');
  bytes.append(height, '\x55');
  bytes +=
      "\xe2\x96\x91\xfe"
      "C\xcc\xa7\xff";
  bytes += "\xc2\xa2\xc3\x87\xff";
  return bytes;
}

class FakeShelf : public FontShelf {
 public:
  std::map<std::string, std::string, std::less<>> files;
  std::optional<std::string> FileBytes(std::string_view name) override {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
};

TEST(CellFont, GlyphsComeThroughUnicodeFromTheFirstFileThatHasThem) {
  FakeShelf shelf;
  shelf.files["cp865-8x16.psf.gz"] = Psf1(16, 0x00);  // code page 865's order
  shelf.files["Uni2-VGA16.psf.gz"] = Psf2(16);
  ArtPicture picture{ArtGrid(1, 1)};
  const std::optional<CellFont> font = ChooseCellFont(picture, {}, shelf);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "IBM VGA");
  EXPECT_EQ(font->height, 16);
  EXPECT_EQ(font->Glyph('A')[5], 'A');
  EXPECT_EQ(font->Glyph(0xB0)[0], 0xB0);  // U+2591 is in 865's order, the first file
  EXPECT_EQ(font->Glyph(0x9B)[0], 0x55);  // 437's cent sign: 865 has o-slash there instead
  EXPECT_EQ(font->Glyph(0x00)[0], 0x20);  // blank, as the space
  EXPECT_EQ(font->fileNames, (std::vector<std::string>{"cp865-8x16.psf.gz", "Uni2-VGA16.psf.gz"}));

  // In code page 850 the byte 80h is C-cedilla: the sequence C + U+0327 did not claim it.
  picture.characterSet = CharacterSet::CodePage850;
  shelf.files.erase("cp865-8x16.psf.gz");
  EXPECT_EQ(ChooseCellFont(picture, {}, shelf)->Glyph(0x80)[0], 0x55);
  EXPECT_EQ(ChooseCellFont(picture, {}, shelf)->Glyph(0xB0)[0], 0xAA);
}

TEST(CellFont, TheFilesOwnFontUnlessOneIsAskedForAndFallbacksSaySo) {
  FakeShelf shelf;
  shelf.files["cp865-8x14.psf.gz"] = Psf1(14, 0xFF);
  ArtPicture picture{ArtGrid(1, 1)};
  picture.font = {"IBM VGA", 8, 256, std::vector<std::uint8_t>(256 * 8, 0x81)};
  const std::optional<CellFont> own = ChooseCellFont(picture, {}, shelf);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->name, "the file's own 8x8");
  EXPECT_EQ(own->Glyph('x')[7], 0x81);

  const std::optional<CellFont> asked = ChooseCellFont(picture, "IBM VGA50", shelf);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->name, "IBM EGA");  // no 8x8 or 8x16 file: VGA50, VGA, then EGA
  EXPECT_EQ(asked->askedFor, "IBM VGA50");
  EXPECT_EQ(asked->height, 14);
  EXPECT_EQ(asked->Glyph('A')[13], 'A' ^ 0xFF);

  shelf.files.clear();
  EXPECT_FALSE(ChooseCellFont(picture, "IBM VGA", shelf));
}

// The glyph of `byte` as rows of '#' and '.', every other row: the font's own 8x8 grid.
std::vector<std::string> GridRows(const CellFont& font, std::uint8_t byte) {
  std::vector<std::string> rows;
  for (int row = 0; row < font.height; row += 2) {
    EXPECT_EQ(font.Glyph(byte)[row], font.Glyph(byte)[row + 1]) << "row " << row << " twice";
    std::string text;
    for (int bit = 7; bit >= 0; --bit) text += font.Glyph(byte)[row] >> bit & 1 ? '#' : '.';
    rows.push_back(text);
  }
  return rows;
}

TEST(CellFont, AmigaNamesAreDrawnInTheAmigaFontsOwnPixelsInLatin1) {
  FakeShelf shelf;
  shelf.files["Amiga-Regular.ttf"] =
      testing::ReadWholeFile("/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf");
  shelf.files["Uni2-VGA16.psf.gz"] = Psf2(16);
  ArtPicture picture{ArtGrid(1, 1)};
  picture.characterSet = CharacterSet::Latin1;
  picture.font.name = "Amiga MicroKnight+";
  const std::optional<CellFont> font = ChooseCellFont(picture, {}, shelf);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "Amiga Topaz 1");
  EXPECT_EQ(font->askedFor, "Amiga MicroKnight+");
  EXPECT_EQ(font->fileNames, std::vector<std::string>{"Amiga-Regular.ttf"});
  EXPECT_EQ(font->height, 16);
  EXPECT_FALSE(font->vgaNinthColumn);
  EXPECT_EQ(GridRows(*font, 'A'),
            (std::vector<std::string>{"...##...", "..####..", "..####..", ".##..##.", ".######.",
                                      "##....##", "##....##", "........"}));
  // E9h is e-acute in Latin-1 (theta in code page 437); 9Bh is a control there and shows blank.
  EXPECT_EQ(GridRows(*font, 0xE9)[1], "...#....");
  EXPECT_EQ(GridRows(*font, 0x9B), std::vector<std::string>(8, "........"));
  EXPECT_EQ(PackageOfFontFile("Amiga-Regular.ttf"), "fonts-amiga");
  EXPECT_EQ(PackageOfFontFile("Uni2-VGA16.psf.gz"), "console-setup-linux");

  // Without fonts-amiga an Amiga name is drawn in IBM VGA, which says what it stands in for.
  shelf.files.erase("Amiga-Regular.ttf");
  const std::optional<CellFont> vga = ChooseCellFont(picture, {}, shelf);
  ASSERT_TRUE(vga);
  EXPECT_EQ(vga->name, "IBM VGA");
  EXPECT_EQ(vga->askedFor, "Amiga MicroKnight+");
  EXPECT_TRUE(vga->vgaNinthColumn);
  // Bytes that are no font at all read as none.
  shelf.files["Amiga-Regular.ttf"] = "not a font";
  EXPECT_EQ(ChooseCellFont(picture, {}, shelf)->name, "IBM VGA");
}

}  // namespace
}  // namespace kolvare
