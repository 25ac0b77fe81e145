// The record's types: DataType and FileType by number and by name, and for each type what its
// TInfo fields mean and whether it carries Flags and a font name. A type is a row of one table;
// a number outside it stays a number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kolvare {

enum class DataType : std::uint8_t {
  None = 0,
  Character = 1,
  Bitmap = 2,
  Vector = 3,
  Audio = 4,
  BinaryText = 5,
  XBin = 6,
  Archive = 7,
  Executable = 8,
};

inline constexpr std::uint8_t kBinaryTextDataType = static_cast<std::uint8_t>(DataType::BinaryText);
inline constexpr std::uint8_t kCharacterDataType = static_cast<std::uint8_t>(DataType::Character);
// Character's ANSiMation: ANSI made to be watched as it arrives.
inline constexpr std::uint8_t kAnsimationFileType = 2;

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

}  // namespace kolvare
