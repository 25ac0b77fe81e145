// Every field of a record as a plain value, by what it means for the record's type, and the way
// back from a name to the numbers that store it. A type is a row of one table; decoding only reads
// the record, so the bytes a caller writes back are the bytes it read. Unknown numbers stay
// numbers: a type outside the table has no row, a Date that is no calendar date has no date.
//
//   const DecodedRecord decoded = DecodeRecord(record);
//   if (decoded.type) use(decoded.type->name, decoded.measures.width);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "trailer/sauce_record.h"

namespace kolvare {

// What TInfo1-4 hold for a type.
enum class TInfoMeaning { Unused, Width, Lines, Height, Depth, Colors, SampleRate };

// The records of these types carry Flags and a font name in TInfoS.
enum class FontAndFlags { Absent, Present };

struct FileTypeRow {
  std::uint8_t dataType;
  std::uint8_t fileType;  // BinaryText: unused, any FileType belongs to its row
  std::string_view name;
  std::array<TInfoMeaning, 4> tInfo;
  FontAndFlags fontAndFlags;
};

inline constexpr std::uint8_t kBinaryTextDataType = 5;

// Every row, in the order of DataType then FileType.
std::span<const FileTypeRow> FileTypeRows();
// "None", "Character", ... "Executable"; none for a number outside them.
std::optional<std::string_view> DataTypeName(std::uint8_t dataType);
// The number of a name DataTypeName gives, spelt exactly; none for any other text.
std::optional<std::uint8_t> DataTypeByName(std::string_view name);
// The row of these numbers; null when the table has none.
const FileTypeRow* FindFileType(std::uint8_t dataType, std::uint8_t fileType);

struct TypeLookup {
  const FileTypeRow* row = nullptr;
  std::string problem;  // when there is no row: why, as a sentence part
};
// A row by its name, any case: "ANSi", "ansi", "Bitmap/WPG", "bin" (BinaryText). A name two rows
// share is refused unless `dataType` or the "Kind/" prefix says which.
TypeLookup FindTypeByName(std::string_view name,
                          std::optional<std::uint8_t> dataType = std::nullopt);

enum class LetterSpacing { None, EightPixels, NinePixels, Invalid };
enum class AspectRatio { None, Legacy, Square, Invalid };

struct RecordFlags {
  bool iceColours = false;  // bit 0: the blink bit selects bright backgrounds
  LetterSpacing letterSpacing = LetterSpacing::None;  // bits 1-2
  AspectRatio aspect = AspectRatio::None;             // bits 3-4
};

RecordFlags DecodeFlags(std::uint8_t flags);
// `flags` with bits 0-4 set from `decoded`; the bits above are kept. Invalid pairs encode as 11.
std::uint8_t EncodeFlags(const RecordFlags& decoded, std::uint8_t flags);

std::string_view LetterSpacingName(LetterSpacing spacing);  // "none", "8", "9", "invalid"
std::string_view AspectName(AspectRatio aspect);            // "none", "legacy", "square", "invalid"
// The reverse, any case; "invalid" is no value one can set.
std::optional<LetterSpacing> LetterSpacingByName(std::string_view name);
std::optional<AspectRatio> AspectByName(std::string_view name);

inline constexpr std::size_t kFontNameBytes = 22;
// The font names of the format, each base name alone and with every code page.
std::span<const std::string> ListedFontNames();
// The listed name `name` is in any case; none when it is not listed.
std::optional<std::string_view> FontByName(std::string_view name);
// TInfoS as a text: the bytes in front of the padding (NUL or spaces at the end).
std::string FontText(const Bytes<22>& tInfoS);
// TInfoS holding `text` (at most 22 bytes), NUL-padded as the format writes it.
Bytes<22> FontField(std::string_view text);

// The Date when its eight bytes are digits of a day that exists (CCYYMMDD).
std::optional<CalendarDate> DecodeDate(const Bytes<8>& date);
Bytes<8> EncodeDate(const CalendarDate& date);
bool IsCalendarDate(const CalendarDate& date);

// The TInfo values by meaning; a character width of 0 reads as 80, BinaryText's width is twice
// its FileType.
struct RecordMeasures {
  std::optional<std::uint16_t> width{}, lines{}, height{}, depth{}, colors{}, sampleRate{};
};

struct FontName {
  std::string text;  // code page 437 bytes, as FontText gives them
  bool listed = false;
};

struct DecodedRecord {
  std::optional<std::string_view> dataTypeName;  // none: an unknown DataType
  const FileTypeRow* type = nullptr;             // null: an unknown DataType/FileType pair
  RecordMeasures measures;
  std::optional<RecordFlags> flags;  // for the types that carry them
  std::optional<FontName> font;      // for the types that carry one, when TInfoS is not blank
  std::optional<CalendarDate> date;
  std::uint32_t fileSize = 0;
};

DecodedRecord DecodeRecord(const SauceRecord& record);
// The value TInfo `meaning` has in `measures`.
std::optional<std::uint16_t> Measure(const RecordMeasures& measures, TInfoMeaning meaning);

}  // namespace kolvare
