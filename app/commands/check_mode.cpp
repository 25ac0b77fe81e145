// The files are diagnosed on the workers, read-only. A file that needs a repair is repaired at its
// turn on the walking thread, which alone holds back the ending signals while a file is written;
// the repair diagnoses the file again under its lock and reports what that look found.
#include "app/commands/check_mode.h"

#include <algorithm>

#include "app/commands/change_report.h"
#include "app/commands/check_report.h"
#include "app/commands/walk_in_order.h"
#include "app/shared/picture_source.h"
#include "art/art_format.h"
#include "platform/dos/archive_folders.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

// The art engine's choice for the file against its record's type.
ContentJudge JudgeFor(const std::string& path) {
  return [&path](const SauceRecord& record, std::uint64_t contentBytes,
                 const ContentReader& read) -> std::optional<std::string> {
    const std::vector<std::uint8_t> head =
        read(0, static_cast<std::size_t>(std::min<std::uint64_t>(contentBytes, kProofBytes)));
    const ArtSettings settings =
        ChooseArtSettings(RecordTypesOf(record), path,
                          {reinterpret_cast<const char*>(head.data()), head.size()}, contentBytes);
    if (!settings.recordOverruled) return std::nullopt;
    return std::string(FormatNameOf(settings));
  };
}

// What a file's report is made of, composed where the file was read so the walking thread only
// writes it.
struct FileReport {
  std::string text;
  bool remains = false;  // a problem is left after the run
};

FileReport Compose(const ScriptCommand& command, const std::string& path, bool hasRecord,
                   const TrailerDiagnosis& diagnosis, RepairState state) {
  return {command.format == ListFormat::Json ? CheckJson(path, hasRecord, diagnosis, state)
                                             : CheckLines(path, diagnosis, state),
          std::any_of(diagnosis.findings.begin(), diagnosis.findings.end(),
                      [state](const TrailerFinding& finding) { return Remains(finding, state); })};
}

void Put(ScriptRun& run, const FileReport& report) {
  run.Write(report.text);
  if (report.remains) run.Fail();
}

// At the file's turn: the repair under the lock, or the read-only diagnosis when the file may not
// be changed.
void Repair(const ScriptCommand& command, ScriptRun& run, const std::string& path,
            const TrailerCheck& looked) {
  run.ForFile(path, [&] {
    const RepairOutcome outcome = RepairTrailer(run.Files(), path, JudgeFor(path));
    if (outcome.change.result != ChangeResult::Changed) {
      ReportUnchanged(run, path, outcome.change);
      Put(run, Compose(command, path, looked.hasRecord, looked.diagnosis, RepairState::Shown));
      return;
    }
    Put(run, Compose(command, path, looked.hasRecord, outcome.diagnosis, RepairState::Written));
  });
}

}  // namespace

void CheckTrailers(const ScriptCommand& command, ScriptRun& run) {
  const RepairState state = !command.fix                             ? RepairState::NotAsked
                            : command.rehearsal == Rehearsal::DryRun ? RepairState::Shown
                                                                     : RepairState::Written;
  WalkInOrder(command, run, [&](FileSystem& files) -> FileWork {
    return [&, &files = files](const std::string& path) -> Replay {
      TrailerCheck check = CheckTrailer(files, path, JudgeFor(path));
      if (check.openCode != 0) {
        return [&run, path, code = check.openCode] { run.Problem(path, WhyNotOpened(path, code)); };
      }
      if (state == RepairState::Written && check.diagnosis.repair) {
        return
            [&command, &run, path, check = std::move(check)] { Repair(command, run, path, check); };
      }
      return [&run, report = Compose(command, path, check.hasRecord, check.diagnosis, state)] {
        Put(run, report);
      };
    };
  });
}

}  // namespace kolvare
