// A line is written whole once the file has been read, so a failure part-way through a file
// leaves no half line behind.
#include "app/modes/list_mode.h"

#include "app/modes/trailer_json.h"
#include "app/modes/trailer_line.h"
#include "platform/dos/dos_error.h"
#include "trailer/inspect_trailer.h"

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
          const TrailerInspection inspection = InspectTrailer(run.Files(), path);
          if (inspection.openCode != 0) {
            run.Problem(path, DosErrorText(inspection.openCode));
            return;
          }
          run.Write(line(path, inspection.trailer));
        });
      },
      [&](const std::string& path, std::string_view reason) { run.Problem(path, reason); });
}

}  // namespace kolvare
