#include "app/modes/walk_in_order.h"

#include "platform/dos/dos_error.h"

namespace kolvare {

void WalkInOrder(const ScriptCommand& command, ScriptRun& run, const WorkMaker& makeWork) {
  const WorkMaker guarded = [&run, &makeWork](FileSystem& files) -> FileWork {
    return [&run, work = makeWork(files)](const std::string& path) -> Replay {
      try {
        return work(path);
      } catch (const OperationFailed& failure) {
        return [&run, path, code = failure.code] { run.Problem(path, DosErrorText(code)); };
      }
    };
  };
  OrderedPool pool(command.jobs > 0 ? command.jobs : ProcessorCount(), guarded);
  WalkPaths(
      command.paths, command.descent, [&pool](const std::string& path) { pool.Add(path); },
      [&pool, &run](const std::string& path, std::string_view reason) {
        pool.Add([&run, path, text = std::string(reason)] { run.Problem(path, text); });
      });
  pool.Finish();
}

}  // namespace kolvare
