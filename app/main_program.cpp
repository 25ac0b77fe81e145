#include "app/main_program.h"

#include "app/browser/browser.h"
#include "app/browser/count_line.h"
#include "app/browser/scan_note.h"
#include "app/shared/screen_layout.h"
#include "catalogue/scan_files.h"

namespace kolvare {

int Main(Session& session) {
  Console& console = session.console;
  ShowLogo(console);
  const int failure = ScanFiles(session.entries, session.heap, session.commandLine,
                                [&](int count) { ShowCount(console, count, session.heap); });
  if (failure != 0) ShowScanFailure(console, failure);
  if (session.entries.head != nullptr) Browse(session);
  FinishScreen(console);
  return failure == 0 ? 0 : 1;
}

}  // namespace kolvare
