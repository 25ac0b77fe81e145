// A line is made whole once the file has been read, so a failure part-way through a file leaves
// no half line behind. Each worker keeps its own JSON writer.
#include "app/commands/list_mode.h"

#include <memory>

#include "app/commands/trailer_json.h"
#include "app/commands/trailer_line.h"
#include "app/commands/walk_in_order.h"
#include "platform/dos/archive_folders.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

PackInfo PackInfoOf(ScriptRun& run, const std::string& path) {
  PackInfo info;
  info.member = run.Packs().PlaceOf(path);
  if (!info.member && run.Packs().IsFolder(path)) info.cover = run.Packs().Cover(path);
  return info;
}

}  // namespace

void ListTrailers(const ScriptCommand& command, ScriptRun& run) {
  const bool json = command.format == ListFormat::Json;
  WalkInOrder(command, run, [&run, json](FileSystem& files) -> FileWork {
    return [&run, &files, json,
            writer = std::make_shared<TrailerJson>()](const std::string& path) -> Replay {
      const TrailerExamination examination = ExamineTrailer(files, path);
      if (examination.openCode != 0) {
        return [&run, path, code = examination.openCode] {
          run.Problem(path, WhyNotOpened(path, code));
        };
      }
      std::string line = json ? writer->Line(path, examination.trailer, PackInfoOf(run, path))
                              : TrailerLine(path, examination.trailer);
      return [&run, line = std::move(line)] { run.Write(line); };
    };
  });
}

}  // namespace kolvare
