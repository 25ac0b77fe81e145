// The proposal starts from the one new-record rule (new_record.h) and adds what the art says.
#include "app/proposed_record.h"

#include <algorithm>

#include "app/picture_source.h"
#include "trailer/new_record.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

// The DataType/FileType the interpreter's format is stored as.
void PutType(SauceRecord& record, const ArtSettings& settings) {
  switch (settings.format) {
    case ArtFormat::Ansi:
      record.dataType = 1, record.fileType = 1;
      break;
    case ArtFormat::Ascii:
      record.dataType = 1, record.fileType = 0;
      break;
    case ArtFormat::BinaryText:
      record.dataType = kBinaryTextDataType;
      record.fileType = static_cast<std::uint8_t>(std::clamp(settings.width / 2, 1, 255));
      break;
    case ArtFormat::XBin:
      record.dataType = 6, record.fileType = 0;
      break;
    case ArtFormat::NotTextMode:
      break;
  }
}

bool HasBrightBackgrounds(const ArtGrid& grid) {
  for (int row = 0; row < std::min(grid.Height(), grid.RowLimit()); ++row)
    for (int column = 0; column < grid.Width(); ++column)
      if (grid.At(column, row).attribute & 0x80) return true;
  return false;
}

}  // namespace

SauceRecord ProposeRecord(FileSystem& files, const std::string& path, const std::string& fileName,
                          std::uint64_t fileLength, const Clock& clock) {
  SauceRecord record = NewRecord(clock, fileLength);
  const std::optional<LoadedPicture> loaded = LoadPicture(files, path, fileName);
  if (!loaded || loaded->settings.format == ArtFormat::NotTextMode) return record;
  PutType(record, loaded->settings);
  const ArtPicture& picture = loaded->art->Picture();
  const ArtGrid& grid = picture.grid;
  if (record.dataType != kBinaryTextDataType)
    WriteLittleEndian16(record.tInfo1, static_cast<std::uint16_t>(grid.Width()));
  WriteLittleEndian16(record.tInfo2,
                      static_cast<std::uint16_t>(std::min(grid.Height(), grid.RowLimit())));
  if (HasBrightBackgrounds(grid)) record.flags |= 0x01;
  return record;
}

}  // namespace kolvare
