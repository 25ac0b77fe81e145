// Every field of a record as a plain value, by what it means for the record's type (the rows,
// flags, fonts and dates of the sauce/ vocabulary, which this header brings along). Unknown
// numbers stay numbers: a type outside the table has no row, a Date that is no calendar date has
// no date.
//
//   const DecodedRecord decoded = DecodeRecord(record);
//   if (decoded.type) use(decoded.type->name, decoded.measures.width);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "sauce/font_name.h"
#include "sauce/record_date.h"
#include "sauce/record_flags.h"
#include "sauce/record_types.h"
#include "sauce/sauce_record.h"

namespace kolvare {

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
