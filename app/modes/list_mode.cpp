// A line is written whole once the file has been read, so a failure part-way through a file
// leaves no half line behind.
#include "app/modes/list_mode.h"

#include "app/modes/trailer_json.h"
#include "app/modes/trailer_line.h"
#include "platform/dos/dos_error.h"
#include "trailer/examine_trailer.h"

namespace kolvare {

void ListTrailers(const ScriptCommand& command, ScriptRun& run) {
  TrailerJson json;
  const auto line = [&](const std::string& path, const std::optional<Trailer>& trailer) {
    return command.format == ListFormat::Json ? json.Line(path, trailer)
                                              : TrailerLine(path, trailer);
  };
  WalkPaths(
      command.paths, command.descent,
      [&](const std::string& path) {
        run.ForFile(path, [&] {
          const TrailerExamination examination = ExamineTrailer(run.Files(), path);
          if (examination.openCode != 0) {
            run.Problem(path, DosErrorText(examination.openCode));
            return;
          }
          run.Write(line(path, examination.trailer));
        });
      },
      [&](const std::string& path, std::string_view reason) { run.Problem(path, reason); });
}

}  // namespace kolvare
