#include "app/main_program.h"

#include "app/browser.h"
#include "app/screen_layout.h"
#include "catalogue/scan_files.h"

namespace kolvare {

void Main(Session& session) {
  ShowLogo(session);
  ScanFiles(session.console, session.entries, session.heap, session.commandLine);
  if (session.entries.head != nullptr) Browse(session);
  FinishScreen(session);
}

}  // namespace kolvare
