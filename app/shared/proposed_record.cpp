// The proposal is what the art says, as a change to the one new record (new_record.h), composed
// by the engine's own rules.
#include "app/shared/proposed_record.h"

#include <algorithm>

#include "app/shared/picture_source.h"
#include "art/art_format.h"
#include "trailer/changed_trailer.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

// The DataType/FileType the format table names first for the format the engine chose.
void PutType(TrailerChange& change, const ArtSettings& settings) {
  const RecordClaim& claim = FormatRowOf(settings.format).records[0];
  change.dataType = static_cast<std::uint8_t>(claim.dataType);
  change.fileType = static_cast<std::uint8_t>(std::max(claim.fileType, 0));
  if (change.dataType == kBinaryTextDataType)
    change.fileType = static_cast<std::uint8_t>(std::clamp(settings.width / 2, 1, 255));
}

bool HasBrightBackgrounds(const ArtGrid& grid) {
  for (int row = 0; row < std::min(grid.Height(), grid.RowLimit()); ++row)
    for (int column = 0; column < grid.Width(); ++column)
      if (grid.At(column, row).Blink()) return true;
  return false;
}

// By number, as the art counts them: a BinaryText keeps its width in its type.
TrailerChange ProposedChange(FileSystem& files, const std::string& path,
                             const std::string& fileName) {
  TrailerChange change;
  const std::unique_ptr<PictureReader> reader = OpenPicture(files, path, fileName);
  if (!reader || reader->Settings().format == ArtFormat::NotTextMode) return change;
  reader->ReadAll();
  PutType(change, reader->Settings());
  const ArtGrid& grid = reader->Picture().grid;
  const auto width = static_cast<std::uint16_t>(grid.Width());
  const auto lines = static_cast<std::uint16_t>(std::min(grid.Height(), grid.RowLimit()));
  change.tInfo = {{change.dataType == kBinaryTextDataType ? std::uint16_t{0} : width, lines, 0, 0}};
  if (HasBrightBackgrounds(grid)) change.flags = 0x01;
  return change;
}

}  // namespace

SauceRecord ProposeRecord(FileSystem& files, const std::string& path, const std::string& fileName,
                          std::uint64_t fileLength, const Clock& clock) {
  return ChangeOf(std::nullopt, fileLength, ProposedChange(files, path, fileName), clock).record;
}

RecordMaker ProposalFor(FileSystem& files, const std::string& path, const Clock& clock) {
  return [&files, path, &clock](std::uint64_t fileLength) {
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    return ProposeRecord(files, path, fileName, fileLength, clock);
  };
}

}  // namespace kolvare
