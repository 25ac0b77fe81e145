// Colours are sent in full (reset, foreground, background, blink) whenever they change, never as
// a difference, so a line reads right whatever the terminal did before it. Bright colours use
// the 90-97 and 100-107 codes: bold would change the font on many terminals. A cell's colours
// and their codes are made once for each cell's colour bits, looked up only where those differ
// from the cell before it; the text goes through a buffer on the stack, a few appends a row.
#include "art/printers/picture_text.h"

#include <array>
#include <bit>
#include <cstring>

#include "art/printers/shown_colours.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr int kSgrCacheBits = 10;
constexpr int kNearestBits = 16;

// A channel of a 24-bit colour as its code writes it, after a ';': the digits of AppendSgrColour's
// 24-bit code, made here rather than through it since most cells of 24-bit art change colour.
struct ChannelText {
  char text[4];  // the ';' and up to three digits
  std::uint8_t length;
};
constexpr std::array<ChannelText, 256> kChannelTexts = [] {
  std::array<ChannelText, 256> texts{};
  for (int value = 0; value < 256; ++value) {
    ChannelText& channel = texts[static_cast<std::size_t>(value)];
    std::uint8_t length = 0;
    channel.text[length++] = ';';
    if (value >= 100) channel.text[length++] = static_cast<char>('0' + value / 100);
    if (value >= 10) channel.text[length++] = static_cast<char>('0' + value / 10 % 10);
    channel.text[length++] = static_cast<char>('0' + value % 10);
    channel.length = length;
  }
  return texts;
}();

std::uint32_t RgbKey(Rgb rgb) {
  return std::uint32_t{rgb.red} << 16 | std::uint32_t{rgb.green} << 8 | rgb.blue;
}

int NearestAt(ColourDepth depth, Rgb rgb) {
  return depth == ColourDepth::TwoFiftySix ? NearestXtermColour(rgb) : NearestDosColour(rgb);
}

bool ShowsNothing(const ArtPicture& picture, const ArtCell& cell) {
  const char32_t glyph = GlyphOf(picture.characterSet, cell.Glyph());
  const bool blankGlyph = glyph == U' ' || glyph == U'\u00A0';
  return blankGlyph && BlackBackground(ShownColoursOf(picture, cell));
}

// Each byte's glyph as UTF-8, made once for each character set.
struct Utf8Glyph {
  char bytes[4];
  std::uint8_t length;
};
using Utf8Glyphs = std::array<Utf8Glyph, 256>;

const Utf8Glyphs& Utf8GlyphsOf(CharacterSet set) {
  static const std::array<Utf8Glyphs, kCharacterSets> kTables = [] {
    std::array<Utf8Glyphs, kCharacterSets> tables{};
    for (std::size_t table = 0; table < kCharacterSets; ++table) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text;
        AppendUtf8(text,
                   GlyphOf(static_cast<CharacterSet>(table), static_cast<std::uint8_t>(byte)));
        Utf8Glyph& glyph = tables[table][static_cast<std::size_t>(byte)];
        glyph.length = static_cast<std::uint8_t>(text.copy(glyph.bytes, sizeof glyph.bytes));
      }
    }
    return tables;
  }();
  return kTables[static_cast<std::size_t>(set)];
}

std::uint64_t Packed(const ScreenColour& colour) {
  if (!colour.isRgb) return colour.index;
  return std::uint64_t{1} << 24 | std::uint64_t{colour.rgb.red} << 16 |
         std::uint64_t{colour.rgb.green} << 8 | colour.rgb.blue;
}

std::uint64_t Packed(const ShownColours& colours) {
  return Packed(colours.foreground) | Packed(colours.background) << 25 |
         std::uint64_t{colours.blink} << 50;
}

}  // namespace

PictureTextWriter::PictureTextWriter(const ArtPicture& picture, ColourDepth depth)
    : picture_(picture),
      depth_(depth),
      sgrs_(std::size_t{1} << kSgrCacheBits),
      codes_(std::size_t{depth == ColourDepth::TwoFiftySix ? 512u : 32u}),
      // Black's answer in every slot: right for the one colour whose key is 0.
      nearest_(std::size_t{1} << kNearestBits,
               static_cast<std::uint32_t>(NearestAt(depth, Rgb{0, 0, 0}))) {}

const PictureTextWriter::Sgr& PictureTextWriter::SgrOf(const ArtCell& cell,
                                                       std::uint64_t cellBits) {
  Sgr& sgr = sgrs_[cellBits * 0x9E3779B97F4A7C15u >> (64 - kSgrCacheBits)];
  if (sgr.cellBits != cellBits) [[unlikely]]
    MakeSgr(sgr, cell, cellBits);
  return sgr;
}

void PictureTextWriter::MakeSgr(Sgr& sgr, const ArtCell& cell, std::uint64_t cellBits) {
  const ShownColours colours = ShownColoursOf(picture_, cell);
  char* at = sgr.text;
  std::memcpy(at, "\x1b[0;", 4);
  at = PutCode(at + 4, colours.foreground, ColourPlane::Foreground);
  *at++ = ';';
  at = PutCode(at, colours.background, ColourPlane::Background);
  if (colours.blink) {
    std::memcpy(at, ";5", 2);
    at += 2;
  }
  *at++ = 'm';
  sgr.cellBits = cellBits;
  sgr.colours = Packed(colours);
  sgr.length = static_cast<std::uint8_t>(at - sgr.text);
}

char* PictureTextWriter::PutCode(char* at, const ScreenColour& colour, ColourPlane plane) {
  const bool background = plane == ColourPlane::Background;
  if (colour.isRgb && depth_ == ColourDepth::TrueColour) {
    std::memcpy(at, background ? "48;2" : "38;2", 4);
    at += 4;
    for (const std::uint8_t value : {colour.rgb.red, colour.rgb.green, colour.rgb.blue}) {
      const ChannelText& channel = kChannelTexts[value];
      std::memcpy(at, channel.text, sizeof channel.text);
      at += channel.length;
    }
    return at;
  }
  const int index = colour.isRgb ? NearestOf(colour.rgb) : colour.index;
  ColourCode& code = codes_[(background ? codes_.size() / 2 : 0) + static_cast<std::size_t>(index)];
  if (code.length == 0) [[unlikely]] {  // made from the first colour shown with this index
    code_.clear();
    AppendSgrColour(code_, colour, plane, depth_);
    code.length = static_cast<std::uint8_t>(code_.copy(code.text, sizeof code.text));
  }
  std::memcpy(at, code.text, sizeof code.text);
  return at + code.length;
}

int PictureTextWriter::NearestOf(Rgb rgb) {
  const std::uint32_t key = RgbKey(rgb);
  std::uint32_t& entry = nearest_[key * 0x9E3779B1u >> (32 - kNearestBits)];
  if (entry >> 8 != key) entry = key << 8 | static_cast<std::uint32_t>(NearestAt(depth_, rgb));
  return static_cast<int>(entry & 0xFF);
}

void PictureTextWriter::AppendRow(std::string& out, int row) {
  const ArtCell* cells = picture_.grid.RowOrNull(row);
  AppendCells(out, cells, cells == nullptr ? 0 : picture_.grid.Width());  // none: never written
}

void PictureTextWriter::AppendCells(std::string& out, const ArtCell* cells, int count) {
  int end = count;
  while (end > 0 && ShowsNothing(picture_, cells[end - 1])) --end;
  const Utf8Glyphs& glyphs = Utf8GlyphsOf(picture_.characterSet);
  // Room for a cell's colour code and glyph, each copied whole whatever its length.
  constexpr std::size_t kCellRoom = sizeof(Sgr::text) + sizeof(Utf8Glyph::bytes);
  char buffer[4096];
  char* at = buffer;
  std::uint64_t previousBits = 0;
  std::uint64_t previous = ~std::uint64_t{0};  // the packed colours shown last; none at first
  for (int column = 0; column < end; ++column) {
    if (at + kCellRoom > std::end(buffer)) {
      out.append(buffer, at);
      at = buffer;
    }
    const ArtCell& cell = cells[column];
    if (const std::uint64_t bits = cell.ColourBits(); column == 0 || bits != previousBits) {
      const Sgr& sgr = SgrOf(cell, bits);
      if (sgr.colours != previous) {
        std::memcpy(at, sgr.text, sizeof sgr.text);
        at += sgr.length;
      }
      previous = sgr.colours;
      previousBits = bits;
    }
    const Utf8Glyph& glyph = glyphs[cell.Glyph()];
    std::memcpy(at, glyph.bytes, sizeof glyph.bytes);
    at += glyph.length;
  }
  out.append(buffer, at);
  if (end > 0) out += "\x1b[0m";
  out += '\n';
}

std::string PictureText(const ArtPicture& picture, ColourDepth depth) {
  PictureTextWriter writer(picture, depth);
  std::string out;
  for (int row = 0; row < picture.grid.Height(); ++row) writer.AppendRow(out, row);
  return out;
}

}  // namespace kolvare
