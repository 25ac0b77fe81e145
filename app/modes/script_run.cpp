// Names in messages go through PrintableUtf8: a file name must not be able to write an escape
// sequence to the terminal that shows the errors.
#include "app/modes/script_run.h"

#include <ostream>

#include "platform/dos/dos_error.h"
#include "platform/dos/utf8.h"

namespace kolvare {

void ScriptRun::ForFile(const std::string& path, const std::function<void()>& work) {
  try {
    work();
  } catch (const OperationFailed& failure) {
    Problem(path, DosErrorText(failure.code));
  }
}

void ScriptRun::Problem(const std::string& path, std::string_view reason) {
  Note(path, reason);
  failed_ = true;
}

void ScriptRun::Note(const std::string& path, std::string_view text) {
  streams_.err << "kolvare: " << PrintableUtf8(path) << ": " << text << "\n";
}

void ScriptRun::Problem(std::string_view reason) {
  streams_.err << "kolvare: " << reason << "\n";
  failed_ = true;
}

int ScriptRun::ExitStatus() {
  streams_.out.flush();
  if (!streams_.out) {
    streams_.out.clear();
    Problem("standard output", "write fault");
  }
  return failed_ ? 1 : 0;
}

}  // namespace kolvare
