// Lookups fold ASCII case only, since every name of the format is ASCII; a name that decodes is a
// name that can be set, as both read this one table.
#include "sauce/record_types.h"

#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

using enum TInfoMeaning;
constexpr std::array<TInfoMeaning, 4> kNoInfo{Unused, Unused, Unused, Unused};
constexpr std::array<TInfoMeaning, 4> kCharacters{Width, Lines, Unused, Unused};
constexpr std::array<TInfoMeaning, 4> kPixels{Width, Height, Depth, Unused};
constexpr std::array<TInfoMeaning, 4> kRip{Width, Height, Colors, Unused};
constexpr std::array<TInfoMeaning, 4> kSamples{SampleRate, Unused, Unused, Unused};
constexpr FontAndFlags kFont = FontAndFlags::Present;
constexpr FontAndFlags kPlain = FontAndFlags::Absent;

constexpr std::array<std::string_view, 9> kDataTypeNames{"None",   "Character", "Bitmap",
                                                         "Vector", "Audio",     "BinaryText",
                                                         "XBin",   "Archive",   "Executable"};

constexpr FileTypeRow kRows[] = {
    {0, 0, "None", kNoInfo, kPlain},       {1, 0, "ASCII", kCharacters, kFont},
    {1, 1, "ANSi", kCharacters, kFont},    {1, 2, "ANSiMation", kCharacters, kFont},
    {1, 3, "RIPScript", kRip, kPlain},     {1, 4, "PCBoard", kCharacters, kPlain},
    {1, 5, "Avatar", kCharacters, kPlain}, {1, 6, "HTML", kNoInfo, kPlain},
    {1, 7, "Source", kNoInfo, kPlain},     {1, 8, "TundraDraw", kCharacters, kPlain},
    {2, 0, "GIF", kPixels, kPlain},        {2, 1, "PCX", kPixels, kPlain},
    {2, 2, "LBM/IFF", kPixels, kPlain},    {2, 3, "TGA", kPixels, kPlain},
    {2, 4, "FLI", kPixels, kPlain},        {2, 5, "FLC", kPixels, kPlain},
    {2, 6, "BMP", kPixels, kPlain},        {2, 7, "GL", kPixels, kPlain},
    {2, 8, "DL", kPixels, kPlain},         {2, 9, "WPG", kPixels, kPlain},
    {2, 10, "PNG", kPixels, kPlain},       {2, 11, "JPG", kPixels, kPlain},
    {2, 12, "MPG", kPixels, kPlain},       {2, 13, "AVI", kPixels, kPlain},
    {3, 0, "DXF", kNoInfo, kPlain},        {3, 1, "DWG", kNoInfo, kPlain},
    {3, 2, "WPG", kNoInfo, kPlain},        {3, 3, "3DS", kNoInfo, kPlain},
    {4, 0, "MOD", kNoInfo, kPlain},        {4, 1, "669", kNoInfo, kPlain},
    {4, 2, "STM", kNoInfo, kPlain},        {4, 3, "S3M", kNoInfo, kPlain},
    {4, 4, "MTM", kNoInfo, kPlain},        {4, 5, "FAR", kNoInfo, kPlain},
    {4, 6, "ULT", kNoInfo, kPlain},        {4, 7, "AMF", kNoInfo, kPlain},
    {4, 8, "DMF", kNoInfo, kPlain},        {4, 9, "OKT", kNoInfo, kPlain},
    {4, 10, "ROL", kNoInfo, kPlain},       {4, 11, "CMF", kNoInfo, kPlain},
    {4, 12, "MID", kNoInfo, kPlain},       {4, 13, "SADT", kNoInfo, kPlain},
    {4, 14, "VOC", kNoInfo, kPlain},       {4, 15, "WAV", kNoInfo, kPlain},
    {4, 16, "SMP8", kSamples, kPlain},     {4, 17, "SMP8S", kSamples, kPlain},
    {4, 18, "SMP16", kSamples, kPlain},    {4, 19, "SMP16S", kSamples, kPlain},
    {4, 20, "PATCH8", kNoInfo, kPlain},    {4, 21, "PATCH16", kNoInfo, kPlain},
    {4, 22, "XM", kNoInfo, kPlain},        {4, 23, "HSC", kNoInfo, kPlain},
    {4, 24, "IT", kNoInfo, kPlain},        {kBinaryTextDataType, 0, "BinaryText", kNoInfo, kFont},
    {6, 0, "XBin", kCharacters, kPlain},   {7, 0, "ZIP", kNoInfo, kPlain},
    {7, 1, "ARJ", kNoInfo, kPlain},        {7, 2, "LZH", kNoInfo, kPlain},
    {7, 3, "ARC", kNoInfo, kPlain},        {7, 4, "TAR", kNoInfo, kPlain},
    {7, 5, "ZOO", kNoInfo, kPlain},        {7, 6, "RAR", kNoInfo, kPlain},
    {7, 7, "UC2", kNoInfo, kPlain},        {7, 8, "PAK", kNoInfo, kPlain},
    {7, 9, "SQZ", kNoInfo, kPlain},        {8, 0, "Executable", kNoInfo, kPlain},
};

// Another name a row answers to.
constexpr std::string_view kBinaryTextAlias = "bin";

}  // namespace

std::span<const FileTypeRow> FileTypeRows() {
  return kRows;
}

std::optional<std::string_view> DataTypeName(std::uint8_t dataType) {
  if (dataType >= kDataTypeNames.size()) return std::nullopt;
  return kDataTypeNames[dataType];
}

std::optional<std::uint8_t> DataTypeByName(std::string_view name) {
  for (std::size_t number = 0; number < kDataTypeNames.size(); ++number)
    if (kDataTypeNames[number] == name) return static_cast<std::uint8_t>(number);
  return std::nullopt;
}

const FileTypeRow* FindFileType(std::uint8_t dataType, std::uint8_t fileType) {
  for (const FileTypeRow& row : kRows) {
    if (row.dataType != dataType) continue;
    if (row.fileType == fileType || dataType == kBinaryTextDataType) return &row;
  }
  return nullptr;
}

TypeLookup FindTypeByName(std::string_view name, std::optional<std::uint8_t> dataType) {
  if (const std::size_t slash = name.find('/');
      slash != std::string_view::npos && !SameAsciiLetters(name, "LBM/IFF")) {
    const std::string_view kind = name.substr(0, slash);
    for (std::size_t index = 0; index < kDataTypeNames.size(); ++index) {
      if (SameAsciiLetters(kDataTypeNames[index], kind))
        return FindTypeByName(name.substr(slash + 1), static_cast<std::uint8_t>(index));
    }
    return {nullptr, "no data type is called '" + std::string(kind) + "'"};
  }
  if (SameAsciiLetters(name, kBinaryTextAlias)) name = "BinaryText";
  TypeLookup found;
  for (const FileTypeRow& row : kRows) {
    if (!SameAsciiLetters(row.name, name) || (dataType && row.dataType != *dataType)) continue;
    if (found.row) {
      // Built by appending: GCC 12 warns (-Wrestrict) on a literal + a temporary string.
      std::string problem = "'";
      problem.append(name).append("' is both ").append(kDataTypeNames[found.row->dataType]);
      problem.append("/").append(found.row->name).append(" and ");
      problem.append(kDataTypeNames[row.dataType]).append("/").append(row.name);
      return {nullptr, problem};
    }
    found.row = &row;
  }
  if (!found.row) found.problem = "no file type is called '" + std::string(name) + "'";
  return found;
}

}  // namespace kolvare
