// The files are diagnosed on the workers, read-only. A file that needs a repair is repaired at its
// turn on the walking thread, which alone holds back the ending signals while a file is written;
// the repair diagnoses the file again under its lock and reports what that look found.
#include "app/modes/check_mode.h"

#include <algorithm>

#include "app/modes/change_report.h"
#include "app/modes/check_report.h"
#include "app/modes/walk_in_order.h"
#include "platform/console/cp437_text.h"
#include "platform/dos/dos_error.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

std::optional<std::vector<std::uint8_t>> Cp437Bytes(std::string_view text) {
  Cp437Conversion conversion = Cp437FromUtf8(text);
  if (conversion.problem) return std::nullopt;
  return std::move(conversion.bytes);
}

class CheckReport {
 public:
  CheckReport(const ScriptCommand& command, ScriptRun& run) : command_(command), run_(run) {}

  void Report(const std::string& path, bool hasRecord, const TrailerDiagnosis& diagnosis,
              RepairState state) {
    run_.Write(command_.format == ListFormat::Json ? CheckJson(path, hasRecord, diagnosis, state)
                                                   : CheckLines(path, diagnosis, state));
    if (std::any_of(diagnosis.findings.begin(), diagnosis.findings.end(),
                    [state](const TrailerFinding& finding) { return Remains(finding, state); }))
      run_.Fail();
  }

  // At the file's turn: the repair under the lock, or the read-only diagnosis when the file may
  // not be changed.
  void Repair(const std::string& path, const TrailerCheck& looked) {
    run_.ForFile(path, [&] {
      const RepairOutcome outcome = RepairTrailer(run_.Files(), path, Cp437Bytes);
      if (outcome.change.result != ChangeResult::Changed) {
        ReportUnchanged(run_, path, outcome.change);
        Report(path, looked.hasRecord, looked.diagnosis, RepairState::Shown);
        return;
      }
      Report(path, looked.hasRecord, outcome.diagnosis, RepairState::Written);
    });
  }

 private:
  const ScriptCommand& command_;
  ScriptRun& run_;
};

}  // namespace

void CheckTrailers(const ScriptCommand& command, ScriptRun& run) {
  CheckReport report(command, run);
  const RepairState state = !command.fix     ? RepairState::NotAsked
                            : command.dryRun ? RepairState::Shown
                                             : RepairState::Written;
  WalkInOrder(command, run, [&](FileSystem& files) -> FileWork {
    return [&, &files = files](const std::string& path) -> Replay {
      TrailerCheck check = CheckTrailer(files, path, Cp437Bytes);
      if (check.openCode != 0) {
        return [&run, path, code = check.openCode] { run.Problem(path, DosErrorText(code)); };
      }
      if (state == RepairState::Written && check.diagnosis.repair) {
        return [&report, path, check = std::move(check)] { report.Repair(path, check); };
      }
      return [&report, path, state, check = std::move(check)] {
        report.Report(path, check.hasRecord, check.diagnosis, state);
      };
    };
  });
}

}  // namespace kolvare
