// Decoding only reads the record through the vocabulary's tables, so the bytes a caller writes
// back are the bytes it read.
#include "trailer/record_decoder.h"

#include <algorithm>

namespace kolvare {

using enum TInfoMeaning;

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
  const std::array<const Bytes<2>*, 4> tInfo = TInfoSlots(record);
  RecordMeasures& measures = decoded.measures;
  std::optional<std::uint16_t>* slots[] = {
      nullptr,         &measures.width,  &measures.lines,     &measures.height,
      &measures.depth, &measures.colors, &measures.sampleRate};
  for (std::size_t index = 0; index < 4; ++index) {
    if (const TInfoMeaning meaning = decoded.type->tInfo[index]; meaning != Unused)
      *slots[static_cast<std::size_t>(meaning)] = ReadLittleEndian16(*tInfo[index]);
  }
  if (DataType{record.dataType} == DataType::Character && measures.width == 0) measures.width = 80;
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
