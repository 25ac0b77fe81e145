// The fields by meaning go through the type's row, so a width lands where the type keeps it and
// a type without it refuses it rather than overwrite a TInfo that means something else.
#include "trailer/changed_trailer.h"

#include "trailer/new_record.h"

namespace kolvare {
namespace {

std::string TypeNamed(const SauceRecord& record) {
  if (const FileTypeRow* row = FindFileType(record.dataType, record.fileType))
    return "a " + std::string(row->name) + " record";
  return "a record of type " + std::to_string(record.dataType) + "/" +
         std::to_string(record.fileType);
}

void StoreByNumber(SauceRecord& record, const TrailerChange& change) {
  if (change.title) record.title = *change.title;
  if (change.author) record.author = *change.author;
  if (change.group) record.group = *change.group;
  if (change.date) record.date = *change.date;
  if (change.fileSize) WriteLittleEndian32(record.fileSize, *change.fileSize);
  if (change.dataType) record.dataType = *change.dataType;
  if (change.fileType) record.fileType = *change.fileType;
  if (change.tInfo) {
    const std::array<Bytes<2>*, 4> slots = TInfoSlots(record);
    for (std::size_t index = 0; index < 4; ++index)
      WriteLittleEndian16(*slots[index], (*change.tInfo)[index]);
  }
  if (change.flags) record.flags = *change.flags;
  if (change.tInfoS) record.filler = *change.tInfoS;
}

constexpr std::uint16_t kWidestBinaryText = 510;

std::string MeaningName(TInfoMeaning meaning) {
  constexpr const char* kNames[] = {"",      "width",  "lines",      "height",
                                    "depth", "colors", "sample rate"};
  return kNames[static_cast<std::size_t>(meaning)];
}

std::string StoreMeasure(SauceRecord& record, TInfoMeaning meaning, std::uint16_t value) {
  const DecodedRecord decoded = DecodeRecord(record);
  if (record.dataType == kBinaryTextDataType && meaning == TInfoMeaning::Width) {
    if (value % 2 != 0 || value < 2 || value > kWidestBinaryText)
      return "a BinaryText width is even, 2 to 510, not " + std::to_string(value);
    record.fileType = static_cast<std::uint8_t>(value / 2);
    return {};
  }
  const std::array<Bytes<2>*, 4> slots = TInfoSlots(record);
  if (decoded.type) {
    for (std::size_t index = 0; index < 4; ++index) {
      if (decoded.type->tInfo[index] != meaning) continue;
      WriteLittleEndian16(*slots[index], value);
      return {};
    }
  }
  return TypeNamed(record) + " has no " + MeaningName(meaning);
}

std::string StoreType(SauceRecord& record, const TrailerChange& change) {
  if (!change.type) return {};
  const bool wasBinaryText = record.dataType == kBinaryTextDataType;
  record.dataType = change.type->dataType;
  if (record.dataType != kBinaryTextDataType) {
    record.fileType = change.type->fileType;
  } else if (!wasBinaryText && !change.measures.width) {
    return "a BinaryText record needs a width";
  }
  return {};
}

std::string StoreMeasures(SauceRecord& record, const RecordMeasures& measures) {
  using enum TInfoMeaning;
  for (const TInfoMeaning meaning : {Width, Lines, Height, Depth, Colors, SampleRate}) {
    const std::optional<std::uint16_t> value = Measure(measures, meaning);
    if (!value) continue;
    if (std::string problem = StoreMeasure(record, meaning, *value); !problem.empty())
      return problem;
  }
  return {};
}

bool CarriesFontAndFlags(const SauceRecord& record) {
  const FileTypeRow* row = FindFileType(record.dataType, record.fileType);
  return row && row->fontAndFlags == FontAndFlags::Present;
}

std::string StoreFlagsAndFont(SauceRecord& record, const TrailerChange& change) {
  const bool flagsChange = change.iceColours || change.letterSpacing || change.aspect;
  if (!flagsChange && !change.font) return {};
  if (!CarriesFontAndFlags(record))
    return TypeNamed(record) + " has no " + (flagsChange ? "flags" : "font");
  RecordFlags flags = DecodeFlags(record.flags);
  if (change.iceColours) flags.iceColours = *change.iceColours;
  if (change.letterSpacing) flags.letterSpacing = *change.letterSpacing;
  if (change.aspect) flags.aspect = *change.aspect;
  record.flags = EncodeFlags(flags, record.flags);
  if (change.font && FontText(*change.font) != FontText(record.filler))
    record.filler = *change.font;
  return {};
}

}  // namespace

ChangedTrailer ChangeOf(const std::optional<Trailer>& old, std::uint64_t fileLength,
                        const TrailerChange& change, const Clock& clock) {
  const auto fresh = [&] {
    return change.newRecord ? change.newRecord(fileLength) : NewRecord(clock, fileLength);
  };
  ChangedTrailer changed{
      old ? old->record : fresh(), old ? old->lines : std::vector<CommentLine>{}, {}};
  SauceRecord& record = changed.record;
  StoreByNumber(record, change);
  if (change.comments) {
    changed.lines = *change.comments;
    record.comments = static_cast<std::uint8_t>(changed.lines.size());
  }
  changed.problem = StoreType(record, change);
  if (changed.problem.empty()) changed.problem = StoreMeasures(record, change.measures);
  if (changed.problem.empty()) changed.problem = StoreFlagsAndFont(record, change);
  return changed;
}

}  // namespace kolvare
