// The proposal starts from the one new-record rule (new_record.h) and adds what the art says.
#include "app/proposed_record.h"

#include <algorithm>

#include "app/picture_source.h"
#include "art/art_format.h"
#include "trailer/new_record.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

// The DataType/FileType the format table names first for the format the engine chose.
void PutType(SauceRecord& record, const ArtSettings& settings) {
  const RecordClaim& claim = FormatRowOf(settings.format).records[0];
  record.dataType = static_cast<std::uint8_t>(claim.dataType);
  record.fileType = static_cast<std::uint8_t>(std::max(claim.fileType, 0));
  if (record.dataType == kBinaryTextDataType)
    record.fileType = static_cast<std::uint8_t>(std::clamp(settings.width / 2, 1, 255));
}

bool HasBrightBackgrounds(const ArtGrid& grid) {
  for (int row = 0; row < std::min(grid.Height(), grid.RowLimit()); ++row)
    for (int column = 0; column < grid.Width(); ++column)
      if (grid.At(column, row).Blink()) return true;
  return false;
}

}  // namespace

SauceRecord ProposeRecord(FileSystem& files, const std::string& path, const std::string& fileName,
                          std::uint64_t fileLength, const Clock& clock) {
  SauceRecord record = NewRecord(clock, fileLength);
  const std::unique_ptr<PictureReader> reader = OpenPicture(files, path, fileName);
  if (!reader || reader->Settings().format == ArtFormat::NotTextMode) return record;
  reader->ReadAll();
  PutType(record, reader->Settings());
  const ArtPicture& picture = reader->Picture();
  const ArtGrid& grid = picture.grid;
  if (record.dataType != kBinaryTextDataType)
    WriteLittleEndian16(record.tInfo1, static_cast<std::uint16_t>(grid.Width()));
  WriteLittleEndian16(record.tInfo2,
                      static_cast<std::uint16_t>(std::min(grid.Height(), grid.RowLimit())));
  if (HasBrightBackgrounds(grid)) record.flags |= 0x01;
  return record;
}

RecordMaker ProposalFor(FileSystem& files, const std::string& path, const Clock& clock) {
  return [&files, path, &clock](std::uint64_t fileLength) {
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    return ProposeRecord(files, path, fileName, fileLength, clock);
  };
}

}  // namespace kolvare
