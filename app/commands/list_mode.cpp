// A line is made whole once the file has been read, so a failure part-way through a file leaves
// no half line behind. Each worker keeps its own JSON writer. A file is opened once: whether it
// is an archive (for its cover) is told from the bytes that open reads, so a tree of loose files
// costs no second look at each.
#include "app/commands/list_mode.h"

#include <algorithm>
#include <memory>

#include "app/commands/trailer_json.h"
#include "app/commands/trailer_line.h"
#include "app/commands/walk_in_order.h"
#include "pack/pack_format.h"
#include "platform/dos/archive_folders.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

// Whether the file's first bytes are an archive's: those of the tail when it holds the whole
// file, else one more read on the open file.
bool StartsAsArchive(FileSystem& files, File& file, const FileTail& tail) {
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(tail.Length(), kPackSignatureBytes));
  if (tail.bytes.size() == tail.Length())
    return PackFormatOf(tail.At(0, count)) != PackFormat::None;
  std::uint8_t head[kPackSignatureBytes];
  files.ReadAt(file, 0, head, count);
  return PackFormatOf({head, count}) != PackFormat::None;
}

PackInfo PackInfoOf(ScriptRun& run, FileSystem& files, File& file, const std::string& path,
                    const FileTail& tail) {
  PackInfo info;
  if (file.InsideFolder()) info.member = run.Packs().PlaceOf(path);
  if (!info.member && StartsAsArchive(files, file, tail) && run.Packs().IsFolder(path))
    info.cover = run.Packs().Cover(path);
  return info;
}

}  // namespace

void ListTrailers(const ScriptCommand& command, ScriptRun& run) {
  const bool json = command.format == ListFormat::Json;
  WalkInOrder(command, run, [&run, json](FileSystem& files) -> FileWork {
    return [&run, &files, json,
            writer = std::make_shared<TrailerJson>()](const std::string& path) -> Replay {
      File file;
      if (const int code = files.OpenForReading(file, path); code != 0)
        return [&run, path, code] { run.Problem(path, WhyNotOpened(path, code)); };
      const TrailerExamination examination = ExamineTrailer(files, file);
      std::string line = json ? writer->Line(path, examination.trailer,
                                             PackInfoOf(run, files, file, path, examination.tail))
                              : TrailerLine(path, examination.trailer);
      files.CloseFile(file);
      return [&run, line = std::move(line)] { run.Write(line); };
    };
  });
}

}  // namespace kolvare
