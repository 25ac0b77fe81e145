// PSF1: 2 magic bytes, mode, height; 256 or 512 glyphs of `height` bytes; then, with a table,
// 16-bit code points per glyph up to FFFFh (FFFEh starts sequences, which are skipped). PSF2: a
// 32-byte header with its own sizes; the table holds UTF-8 per glyph up to FFh (FEh sequences).
// A character listed twice keeps its first glyph, as the kernel does.
#include "art/printers/console_font.h"

#include <zlib.h>

#include <string>

#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr std::size_t kMostFontBytes = 4 * 1024 * 1024;

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int index = 3; index >= 0; --index)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(index)]);
  return value;
}

// The bytes themselves when they are not gzip's; nothing when they are but do not inflate.
std::optional<std::string> Inflated(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != '\x1f' || bytes[1] != '\x8b') return std::string(bytes);
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  std::string chunk(64 * 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status == Z_OK && out.size() <= kMostFontBytes) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

void Claim(ConsoleFont& font, char32_t character, int glyph) {
  font.glyphOf.emplace(character, glyph);
}

void MapCodePage(ConsoleFont& font, CharacterSet order) {
  // 00h shows blank but would claim the space; the space has its own glyph.
  for (int byte = 1; byte < 256 && byte < font.glyphCount; ++byte)
    Claim(font, GlyphOf(order, static_cast<std::uint8_t>(byte)), byte);
}

void ReadPsf1Table(ConsoleFont& font, std::string_view table) {
  int glyph = 0;
  bool inSequence = false;
  for (std::size_t at = 0; at + 1 < table.size() && glyph < font.glyphCount; at += 2) {
    const auto unit = static_cast<std::uint16_t>(static_cast<std::uint8_t>(table[at]) |
                                                 static_cast<std::uint8_t>(table[at + 1]) << 8);
    if (unit == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (unit == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      Claim(font, unit, glyph);
    }
  }
}

void ReadPsf2Table(ConsoleFont& font, std::string_view table) {
  int glyph = 0;
  bool inSequence = false;
  std::size_t at = 0;
  while (at < table.size() && glyph < font.glyphCount) {
    const auto byte = static_cast<std::uint8_t>(table[at]);
    if (byte == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
    } else if (byte == 0xFE) {
      inSequence = true;
      ++at;
    } else {
      const Utf8Decoded decoded = DecodeUtf8(table.substr(at));
      if (!inSequence && decoded.length != 0) Claim(font, decoded.character, glyph);
      at += decoded.length == 0 ? 1 : decoded.length;
    }
  }
}

std::optional<ConsoleFont> ReadPsf1(std::string_view data, CharacterSet order) {
  if (data.size() < 4) return std::nullopt;
  const auto mode = static_cast<std::uint8_t>(data[2]);
  ConsoleFont font;
  font.height = static_cast<std::uint8_t>(data[3]);
  font.glyphCount = mode & 0x01 ? 512 : 256;
  const std::size_t glyphBytes =
      static_cast<std::size_t>(font.glyphCount) * static_cast<std::size_t>(font.height);
  if (font.height < 1 || font.height > kMostGlyphHeight || data.size() < 4 + glyphBytes)
    return std::nullopt;
  font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
  if (mode & 0x02) {
    ReadPsf1Table(font, data.substr(4 + glyphBytes));
  } else {
    MapCodePage(font, order);
  }
  return font;
}

std::optional<ConsoleFont> ReadPsf2(std::string_view data, CharacterSet order) {
  if (data.size() < 32) return std::nullopt;
  const std::uint32_t headerBytes = Little32(data, 8);
  const std::uint32_t flags = Little32(data, 12);
  const std::uint32_t count = Little32(data, 16);
  const std::uint32_t bytesPerGlyph = Little32(data, 20);
  const std::uint32_t height = Little32(data, 24);
  const std::uint32_t width = Little32(data, 28);
  if (width != 8 || height < 1 || height > kMostGlyphHeight || bytesPerGlyph != height ||
      count < 1 || count > 65536 || headerBytes < 32 || headerBytes > data.size())
    return std::nullopt;
  const std::size_t glyphBytes = static_cast<std::size_t>(count) * height;
  if (data.size() - headerBytes < glyphBytes) return std::nullopt;
  ConsoleFont font;
  font.height = static_cast<int>(height);
  font.glyphCount = static_cast<int>(count);
  const auto first = data.begin() + headerBytes;
  font.bitmaps.assign(first, first + static_cast<std::ptrdiff_t>(glyphBytes));
  if (flags & 0x01) {
    ReadPsf2Table(font, data.substr(headerBytes + glyphBytes));
  } else {
    MapCodePage(font, order);
  }
  return font;
}

}  // namespace

std::optional<ConsoleFont> ReadConsoleFont(std::string_view bytes, CharacterSet order) {
  const std::optional<std::string> data = Inflated(bytes);
  if (!data || data->size() > kMostFontBytes) return std::nullopt;
  if (data->size() >= 2 && (*data)[0] == '\x36' && (*data)[1] == '\x04')
    return ReadPsf1(*data, order);
  if (data->size() >= 4 && data->compare(0, 4, "\x72\xb5\x4a\x86") == 0)
    return ReadPsf2(*data, order);
  return std::nullopt;
}

}  // namespace kolvare
