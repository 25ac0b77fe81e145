// The content is fed in blocks and reading stops once the interpreter says nothing more can change
// the picture, so a huge file costs no more than the grid it fills. Rows are written one at a time
// from the finished grid: the interpreter may still move up and redraw until its input ends.
#include "app/modes/print_mode.h"

#include <algorithm>
#include <vector>

#include "app/modes/change_report.h"
#include "art/art_interpreter.h"
#include "art/picture_text.h"
#include "platform/dos/dos_error.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

constexpr std::uint64_t kBlockBytes = 64 * 1024;

std::optional<RecordTypes> TypesOf(const std::optional<Trailer>& trailer) {
  if (!trailer) return std::nullopt;
  const SauceRecord& record = trailer->record;
  return RecordTypes{record.dataType, record.fileType, ReadLittleEndian16(record.tInfo1),
                     ReadLittleEndian16(record.tInfo2), record.flags};
}

// Feeds the first `length` bytes of the file, or fewer once the picture is complete.
void FeedContent(FileSystem& files, File& file, std::uint64_t length, ArtInterpreter& art) {
  std::vector<char> block(static_cast<std::size_t>(std::min(length, kBlockBytes)));
  for (std::uint64_t position = 0; position < length && !art.Full();) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(length - position, block.size()));
    files.ReadAt(file, position, block.data(), count);
    art.Feed({block.data(), count});
    position += count;
  }
}

void Print(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  FileSystem& files = run.Files();
  const TrailerExamination examination = ExamineTrailer(files, path);
  File file;
  const int code =
      examination.openCode != 0 ? examination.openCode : files.OpenForReading(file, path);
  if (code != 0) {
    run.Problem(path, DosErrorText(code));
    return;
  }
  ArtSettings settings = ChooseArtSettings(TypesOf(examination.trailer), path);
  if (command.width) settings.width = *command.width;
  if (settings.format == ArtFormat::NotTextMode) {
    run.Problem(path, "the record names a format that is not a text picture");
    return;
  }
  // The content as the examination found it; a file that shrank since stops with 100.
  const std::uint64_t content =
      examination.trailer ? examination.trailer->layout.keptLength : examination.length;
  ArtInterpreter art(settings);
  FeedContent(files, file, content, art);
  files.CloseFile(file);

  const ArtPicture& picture = art.Picture();
  if (picture.unreadable) {
    run.Problem(path, "not a picture of the format its record or name gives");
    return;
  }
  std::string row;
  for (int index = 0; index < picture.grid.Height(); ++index) {
    row.clear();
    AppendRowText(row, picture.grid, index, picture.iceColours);
    run.Write(row);
  }
  if (picture.grid.RowsCut()) {
    run.Note(path, "only the first " + std::to_string(picture.grid.Height()) + " rows are shown");
  }
}

}  // namespace

void PrintArt(const ScriptCommand& command, ScriptRun& run) {
  const std::string& path = command.paths.front();
  if (IsFileOperand(run, path)) run.ForFile(path, [&] { Print(command, run, path); });
}

}  // namespace kolvare
