// The content is fed in blocks and reading stops once the interpreter says nothing more can change
// the picture, so a huge file costs no more than the grid it fills. Settling rows costs a first
// read of the content for the scan, which the rows not kept in memory pay for many times over.
#include "app/modes/command_picture.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/picture_source.h"
#include "art/art_interpreter.h"
#include "art/not_text_kinds.h"
#include "art/upward_scan.h"
#include "platform/dos/dos_error.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

constexpr std::uint64_t kBlockBytes = 64 * 1024;

std::optional<RecordTypes> TypesOf(const std::optional<Trailer>& trailer) {
  if (!trailer) return std::nullopt;
  return RecordTypesOf(trailer->record);
}

// Where drawing last reaches back up in the content; `first` holds its first bytes.
std::uint64_t SettledFrom(FileSystem& files, File& file, ArtFormat format, std::string_view first,
                          std::uint64_t content) {
  std::optional<UpwardScan> scan = UpwardScanFor(format);
  if (!scan) return content;  // settled only once read to the end
  if (!scan->NeedsContent()) return 0;
  scan->Feed(first);
  std::vector<char> block(first.size());
  for (std::uint64_t position = first.size(); position < content;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(content - position, block.size()));
    files.ReadAt(file, position, block.data(), count);
    scan->Feed({block.data(), count});
    position += count;
  }
  return scan->SettledFrom();
}

void ReadPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                 const SettledRowsUse* settled, const PictureUse& use) {
  FileSystem& files = run.Files();
  File file;
  if (const int code = files.OpenForReading(file, path); code != 0) {
    run.Problem(path, DosErrorText(code));
    return;
  }
  const TrailerExamination examination = ExamineTrailer(files, file);
  // The content as the examination found it; a file that shrank since stops with 100.
  const std::uint64_t content =
      examination.trailer ? PictureLength(files, file, examination.trailer->layout.keptLength)
                          : examination.length;
  std::vector<char> block(static_cast<std::size_t>(std::min(content, kBlockBytes)));
  files.ReadAt(file, 0, block.data(), block.size());
  ArtSettings settings =
      ChooseArtSettings(TypesOf(examination.trailer), path, {block.data(), block.size()}, content);
  if (command.width) settings.width = *command.width;
  if (settings.format == ArtFormat::NotTextMode) {
    run.Problem(path, NotTextNote(settings.notText));
    return;
  }
  ArtInterpreter art(settings);
  if (settled != nullptr)
    art.SettleFrom(
        SettledFrom(files, file, settings.format, {block.data(), block.size()}, content));
  const auto feed = [&](std::size_t count) {
    art.Feed({block.data(), count});
    if (settled == nullptr) return;
    const int rows = art.SettledRows();
    (*settled)(art.Picture(), rows);
    art.ReleaseRowsAbove(rows);
  };
  feed(block.size());
  for (std::uint64_t position = block.size(); position < content && !art.Full();) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(content - position, block.size()));
    files.ReadAt(file, position, block.data(), count);
    feed(count);
    position += count;
  }
  const FileIdentity identity = file.OpenedAs();
  files.CloseFile(file);

  const ArtPicture& picture = art.Picture();
  if (picture.unreadable) {
    run.Problem(path, "not a picture of the format its record or name gives");
    return;
  }
  use(picture, identity);
  if (picture.grid.RowsCut()) {
    run.Note(path, "only the first " + std::to_string(picture.grid.Height()) + " rows are shown");
  }
}

}  // namespace

void WithCommandPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                        const PictureUse& use) {
  ReadPicture(command, run, path, nullptr, use);
}

void WithSettlingPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                         const SettledRowsUse& settled, const PictureUse& use) {
  ReadPicture(command, run, path, &settled, use);
}

}  // namespace kolvare
