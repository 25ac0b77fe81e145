// The tables are the whole knowledge of the format's types and fonts: decoding and name lookup
// both read them, so a name that decodes is a name that can be set. Lookups fold ASCII case only,
// since every name of the format is ASCII.
#include "trailer/record_decoder.h"

#include <algorithm>
#include <vector>

#include "platform/dos/ascii_case.h"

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

constexpr std::string_view kFontBases[] = {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA",
                                           "IBM EGA43"};
constexpr std::string_view kCodePages[] = {"437", "720", "737", "775", "819", "850", "852", "855",
                                           "857", "858", "860", "861", "862", "863", "864", "865",
                                           "866", "869", "872", "KAM", "MAZ", "MIK"};
constexpr std::string_view kOtherFonts[] = {
    "Amiga Topaz 1",         "Amiga Topaz 1+",      "Amiga Topaz 2",      "Amiga Topaz 2+",
    "Amiga P0T-NOoDLE",      "Amiga MicroKnight",   "Amiga MicroKnight+", "Amiga mOsOul",
    "C64 PETSCII unshifted", "C64 PETSCII shifted", "Atari ATASCII"};

constexpr std::array<std::string_view, 4> kSpacingNames{"none", "8", "9", "invalid"};
constexpr std::array<std::string_view, 4> kAspectNames{"none", "legacy", "square", "invalid"};

// The index of `name` among the settable `names` (all but the last, "invalid").
std::optional<std::size_t> SettableIndex(const std::array<std::string_view, 4>& names,
                                         std::string_view name) {
  for (std::size_t index = 0; index + 1 < names.size(); ++index)
    if (SameAsciiLetters(names[index], name)) return index;
  return std::nullopt;
}

std::vector<std::string> MakeFontNames() {
  std::vector<std::string> names;
  for (const std::string_view base : kFontBases) {
    names.emplace_back(base);
    for (const std::string_view page : kCodePages)
      names.push_back(std::string(base) + " " + std::string(page));
  }
  names.insert(names.end(), std::begin(kOtherFonts), std::end(kOtherFonts));
  return names;
}

bool IsDigits(std::span<const std::uint8_t> bytes) {
  return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte >= '0' && byte <= '9'; });
}

int Number(std::span<const std::uint8_t> digits) {
  int value = 0;
  for (const std::uint8_t digit : digits) value = value * 10 + (digit - '0');
  return value;
}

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

RecordFlags DecodeFlags(std::uint8_t flags) {
  return {(flags & 1) != 0, static_cast<LetterSpacing>(flags >> 1 & 3),
          static_cast<AspectRatio>(flags >> 3 & 3)};
}

std::uint8_t EncodeFlags(const RecordFlags& decoded, std::uint8_t flags) {
  const int low = (decoded.iceColours ? 1 : 0) | static_cast<int>(decoded.letterSpacing) << 1 |
                  static_cast<int>(decoded.aspect) << 3;
  return static_cast<std::uint8_t>((flags & ~0x1F) | low);
}

std::string_view LetterSpacingName(LetterSpacing spacing) {
  return kSpacingNames[static_cast<std::size_t>(spacing)];
}

std::string_view AspectName(AspectRatio aspect) {
  return kAspectNames[static_cast<std::size_t>(aspect)];
}

std::optional<LetterSpacing> LetterSpacingByName(std::string_view name) {
  const std::optional<std::size_t> index = SettableIndex(kSpacingNames, name);
  if (!index) return std::nullopt;
  return static_cast<LetterSpacing>(*index);
}

std::optional<AspectRatio> AspectByName(std::string_view name) {
  const std::optional<std::size_t> index = SettableIndex(kAspectNames, name);
  if (!index) return std::nullopt;
  return static_cast<AspectRatio>(*index);
}

std::span<const std::string> ListedFontNames() {
  static const std::vector<std::string> names = MakeFontNames();
  return names;
}

std::optional<std::string_view> FontByName(std::string_view name) {
  for (const std::string& listed : ListedFontNames())
    if (SameAsciiLetters(listed, name)) return listed;
  return std::nullopt;
}

std::string FontText(const Bytes<22>& tInfoS) {
  std::size_t length = tInfoS.size();
  while (length > 0 && (tInfoS[length - 1] == 0 || tInfoS[length - 1] == ' ')) --length;
  return std::string(tInfoS.begin(), tInfoS.begin() + static_cast<std::ptrdiff_t>(length));
}

Bytes<22> FontField(std::string_view text) {
  Bytes<22> field{};
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

bool IsCalendarDate(const CalendarDate& date) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.year < 0 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day >= 1 && date.day <= days;
}

std::optional<CalendarDate> DecodeDate(const Bytes<8>& date) {
  if (!IsDigits(date)) return std::nullopt;
  const std::span<const std::uint8_t> digits(date);
  const CalendarDate decoded{Number(digits.first(4)), Number(digits.subspan(4, 2)),
                             Number(digits.subspan(6, 2))};
  if (!IsCalendarDate(decoded)) return std::nullopt;
  return decoded;
}

Bytes<8> EncodeDate(const CalendarDate& date) {
  Bytes<8> field{};
  int values[] = {date.year / 100, date.year % 100, date.month, date.day};
  for (std::size_t pair = 0; pair < 4; ++pair) {
    field[2 * pair] = static_cast<std::uint8_t>('0' + values[pair] / 10);
    field[2 * pair + 1] = static_cast<std::uint8_t>('0' + values[pair] % 10);
  }
  return field;
}

std::optional<std::uint16_t> Measure(const RecordMeasures& measures, TInfoMeaning meaning) {
  switch (meaning) {
    case Width:
      return measures.width;
    case Lines:
      return measures.lines;
    case Height:
      return measures.height;
    case Depth:
      return measures.depth;
    case Colors:
      return measures.colors;
    case SampleRate:
      return measures.sampleRate;
    case Unused:
      break;
  }
  return std::nullopt;
}

DecodedRecord DecodeRecord(const SauceRecord& record) {
  DecodedRecord decoded;
  decoded.dataTypeName = DataTypeName(record.dataType);
  decoded.date = DecodeDate(record.date);
  decoded.fileSize = ReadLittleEndian32(record.fileSize);
  decoded.type = FindFileType(record.dataType, record.fileType);
  if (!decoded.type) return decoded;
  const Bytes<2>* tInfo[] = {&record.tInfo1, &record.tInfo2, &record.tInfo3, &record.tInfo4};
  RecordMeasures& measures = decoded.measures;
  std::optional<std::uint16_t>* slots[] = {
      nullptr,         &measures.width,  &measures.lines,     &measures.height,
      &measures.depth, &measures.colors, &measures.sampleRate};
  for (std::size_t index = 0; index < 4; ++index) {
    if (const TInfoMeaning meaning = decoded.type->tInfo[index]; meaning != Unused)
      *slots[static_cast<std::size_t>(meaning)] = ReadLittleEndian16(*tInfo[index]);
  }
  if (record.dataType == 1 && measures.width == 0) measures.width = 80;
  if (record.dataType == kBinaryTextDataType)
    measures.width = static_cast<std::uint16_t>(2 * record.fileType);
  if (decoded.type->fontAndFlags == FontAndFlags::Present) {
    decoded.flags = DecodeFlags(record.flags);
    std::string text = FontText(record.filler);
    if (!text.empty()) {
      const bool listed = std::ranges::find(ListedFontNames(), text) != ListedFontNames().end();
      decoded.font = FontName{std::move(text), listed};
    }
  }
  return decoded;
}

}  // namespace kolvare
