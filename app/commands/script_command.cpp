// No run ends through an exception: whatever escapes a mode (memory running out, above all) is
// reported like any other problem and gives status 1.
#include "app/commands/script_command.h"

#include <exception>
#include <new>
#include <ostream>

#include "app/commands/apply_mode.h"
#include "app/commands/check_mode.h"
#include "app/commands/command_options.h"
#include "app/commands/fonts_mode.h"
#include "app/commands/list_mode.h"
#include "app/commands/print_mode.h"
#include "app/commands/render_mode.h"
#include "app/commands/set_mode.h"
#include "app/commands/strip_mode.h"
#include "app/commands/usage_text.h"
#include "catalogue/search_mask.h"
#include "platform/dos/dos_error.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr int kUsageStatus = 2;

void RunMode(const ScriptCommand& command, ScriptRun& run) {
  switch (command.mode) {
    case ScriptMode::Help:
      run.Write(UsageText());
      break;
    case ScriptMode::Version:
      run.Write(VersionText());
      break;
    case ScriptMode::List:
      ListTrailers(command, run);
      break;
    case ScriptMode::Print:
      PrintArt(command, run);
      break;
    case ScriptMode::Render:
      RenderArt(command, run);
      break;
    case ScriptMode::SetFields:
      SetFields(command, run);
      break;
    case ScriptMode::Strip:
      StripTrailers(command, run);
      break;
    case ScriptMode::Apply:
      ApplyObjects(command, run);
      break;
    case ScriptMode::Check:
      CheckTrailers(command, run);
      break;
    case ScriptMode::Fonts:
      ListFonts(command, run);
      break;
  }
}

}  // namespace

std::optional<int> RunScriptCommand(const std::vector<std::string>& arguments,
                                    const ScriptStreams& streams, const Clock& clock) {
  if (!StartsScriptCommand(arguments)) {
    const std::string problem = FirstArgumentProblem(arguments);
    if (problem.empty() || SelectsAnything(arguments.front())) return std::nullopt;
    streams.err << "kolvare: " << PrintableUtf8(problem) << "\n";
    return kUsageStatus;
  }
  const ParsedCommand parsed = ParseScriptCommand(arguments);
  if (!parsed.command) {
    streams.err << "kolvare: " << PrintableUtf8(parsed.usageProblem) << "\n" << kUsageHint;
    return kUsageStatus;
  }
  ScriptRun run(streams, clock);
  run.Packs().StartBatch();
  try {
    RunMode(*parsed.command, run);
  } catch (const std::bad_alloc&) {
    run.Problem("out of memory");
  } catch (const OperationFailed& failure) {
    run.Problem(DosErrorText(failure.code));
  } catch (const std::exception& failure) {
    run.Problem(PrintableUtf8(failure.what()));
  }
  // Each pack changed is written once, with every change the command made to it.
  for (const PackFolders::Unwritten& pack : run.Packs().EndBatch())
    run.Problem(pack.archive, "not written: " + pack.why);
  return run.ExitStatus();
}

}  // namespace kolvare
