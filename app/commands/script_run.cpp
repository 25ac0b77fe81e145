// Names in messages go through PrintableUtf8: a file name must not be able to write an escape
// sequence to the terminal that shows the errors. errno is read right after the write that
// failed, while it still tells why.
#include "app/commands/script_run.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/dos/dos_error.h"
#include "platform/text/utf8.h"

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

void ScriptRun::Write(std::string_view text) {
  if (writeFailed_) return;
  errno = 0;
  streams_.out << text;
  if (!streams_.out) {
    writeFailed_ = true;
    writeErrno_ = errno;
  }
}

bool ScriptRun::Flush() {
  if (writeFailed_) return false;
  errno = 0;
  streams_.out.flush();
  if (!streams_.out) {
    writeFailed_ = true;
    writeErrno_ = errno;
  }
  return !writeFailed_;
}

int ScriptRun::ExitStatus() {
  if (!writeFailed_) {
    errno = 0;
    streams_.out.flush();
    writeFailed_ = !streams_.out;
    writeErrno_ = errno;
  }
  if (writeFailed_) {
    streams_.err << "kolvare: write error";
    if (writeErrno_ != 0) streams_.err << ": " << std::strerror(writeErrno_);
    streams_.err << "\n";
    failed_ = true;
  }
  return failed_ ? 1 : 0;
}

}  // namespace kolvare
