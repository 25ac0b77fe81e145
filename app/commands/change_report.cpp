#include "app/commands/change_report.h"

#include "app/shared/change_words.h"
#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "platform/system/write_barrier.h"

namespace kolvare {

std::string FileOperandProblem(const std::string& path) {
  switch (KindOfPath(path)) {
    case PathKind::RegularFile:
      return {};
    case PathKind::Missing:
      return DosErrorText(kFileNotFound);
    default:
      return "not a regular file";
  }
}

bool IsFileOperand(ScriptRun& run, const std::string& path) {
  const std::string problem = FileOperandProblem(path);
  if (!problem.empty()) run.Problem(path, problem);
  return problem.empty();
}

namespace {

// Why the file was left unchanged against the command's wish; empty when it was not.
std::string UnchangedReason(const std::string& path, const ChangeOutcome& outcome) {
  const bool refusedOpen =
      outcome.result == ChangeResult::ReadOnly || outcome.result == ChangeResult::NotOpened;
  if (outcome.result == ChangeResult::NotOpened && outcome.openCode == kReadFault)
    return WhyNotOpened(path, outcome.openCode);
  return ChangeWords(ChangePlace::Script, outcome,
                     refusedOpen ? WriteBarrierOf(path) : WriteBarrier::None);
}

}  // namespace

void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  if (std::string reason = UnchangedReason(path, outcome); !reason.empty())
    run.Problem(path, reason);
}

std::string RefusalOf(ScriptRun& run, const std::string& path) {
  return UnchangedReason(path, RefusalOfChange(run.Files(), path));
}

}  // namespace kolvare
