#include "app/modes/change_report.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/write_barrier.h"
#include "trailer/examine_trailer.h"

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

std::string UnchangedReason(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  switch (outcome.result) {
    case ChangeResult::Changed:
    case ChangeResult::NothingToRemove:
      return {};
    case ChangeResult::DoesNotFit:
      return outcome.problem + ", left unchanged";
    case ChangeResult::Locked:
      return "locked by another program, left unchanged";
    case ChangeResult::NotOpened:
      if (const WriteBarrier barrier = WriteBarrierOf(path); barrier != WriteBarrier::None)
        return barrier == WriteBarrier::Immutable ? "immutable, left unchanged"
                                                  : "append-only, left unchanged";
      if (ExamineTrailer(run.Files(), path).openCode == 0) return "read-only, left unchanged";
      return DosErrorText(outcome.openCode);
  }
  return {};
}

void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  if (std::string reason = UnchangedReason(run, path, outcome); !reason.empty())
    run.Problem(path, reason);
}

std::string RefusalOf(ScriptRun& run, const std::string& path) {
  File file;
  if (const int code = run.Files().OpenExisting(file, path); code != 0)
    return UnchangedReason(run, path, {ChangeResult::NotOpened, code});
  const bool locked = !run.Files().LockExclusive(file);
  run.Files().CloseFile(file);
  return locked ? UnchangedReason(run, path, {ChangeResult::Locked}) : "";
}

}  // namespace kolvare
