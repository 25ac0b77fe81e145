// Build-time tool: turns the logo's glyph text and attribute map into the C++ source of LogoImage.
// Every cell must have a code page 437 form and a valid attribute; anything else fails the build
// with the file, row and column named, so a broken edit never reaches the screen.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "assets/logo_image.h"
#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace {

constexpr int kColumns = 80;

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  std::cerr << where << ": " << problem << "\n";
  std::exit(1);
}

// The art lines of a file: the leading "#" lines dropped, exactly kLogoRows left.
std::vector<std::string> ArtLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::vector<std::string> lines;
  bool inHeader = true;
  for (std::string line; std::getline(in, line);) {
    if (inHeader && line.starts_with("#")) continue;
    inHeader = false;
    lines.push_back(line);
  }
  if (lines.size() != kolvare::kLogoRows)
    Fail(path, "has " + std::to_string(lines.size()) + " rows, not " +
                   std::to_string(kolvare::kLogoRows));
  return lines;
}

std::vector<std::uint8_t> GlyphRow(const std::string& line, const std::string& where) {
  std::vector<std::uint8_t> bytes;
  for (std::string_view rest = line; !rest.empty();) {
    const kolvare::Utf8Decoded decoded = kolvare::DecodeUtf8(rest);
    if (decoded.length == 0) Fail(where, "is not valid UTF-8");
    const auto byte = kolvare::Cp437Byte(decoded.character);
    if (!byte) Fail(where + ":" + std::to_string(bytes.size() + 1), "has no code page 437 form");
    bytes.push_back(*byte);
    rest.remove_prefix(decoded.length);
  }
  if (bytes.size() > kColumns) Fail(where, "is wider than 80 columns");
  bytes.resize(kColumns, ' ');
  return bytes;
}

std::vector<std::uint8_t> AttributeRow(const std::string& line, const std::string& where) {
  if (line.size() > kColumns) Fail(where, "is wider than 80 columns");
  std::vector<std::uint8_t> attributes(kColumns, 0x07);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') continue;
    const std::string digits = "0123456789ABCDEF";
    const std::size_t value = digits.find(static_cast<char>(std::toupper(c)));
    if (value == std::string::npos)
      Fail(where + ":" + std::to_string(i + 1), "is not a hex digit or a space");
    attributes[i] = static_cast<std::uint8_t>(value);
  }
  return attributes;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) Fail("generate_logo", "usage: generate_logo GLYPHS ATTRIBUTES OUTPUT.cpp");
  const std::vector<std::string> glyphLines = ArtLines(argv[1]);
  const std::vector<std::string> attributeLines = ArtLines(argv[2]);

  std::string source =
      "// Generated from logo.txt and logo_attributes.txt by generate_logo: edit those.\n"
      "#include \"assets/logo_image.h\"\n\n"
      "namespace kolvare {\n\n"
      "const std::array<std::uint8_t, kLogoBytes> LogoImage = {\n";
  for (int row = 0; row < kolvare::kLogoRows; ++row) {
    const std::string rowName = " row " + std::to_string(row + 1);
    const auto glyphs = GlyphRow(glyphLines[row], argv[1] + rowName);
    const auto attributes = AttributeRow(attributeLines[row], argv[2] + rowName);
    for (int column = 0; column < kColumns; ++column) {
      char pair[32];
      std::snprintf(pair, sizeof pair, "0x%02X,0x%02X,", glyphs[column], attributes[column]);
      source += pair;
      if (column % 8 == 7) source += '\n';
    }
  }
  source += "};\n\n}  // namespace kolvare\n";

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << source;
  if (!out) Fail(argv[3], "cannot be written");
  return 0;
}
