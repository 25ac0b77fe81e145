#include "app/main_program.h"

#include "app/browser.h"
#include "app/count_line.h"
#include "app/screen_layout.h"
#include "catalogue/scan_files.h"

namespace kolvare {

void Main(Session& session) {
  Console& console = session.console;
  ShowLogo(console);
  ScanFiles(session.entries, session.heap, session.commandLine,
            [&](int count) { ShowCount(console, count, session.heap); });
  if (session.entries.head != nullptr) Browse(session);
  FinishScreen(console);
}

}  // namespace kolvare
