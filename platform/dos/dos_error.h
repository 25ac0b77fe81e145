// The DOS codes a user of the program sees, as "Runtime error NNN" and as the exit status, and
// the turning of a Linux errno into one. Whether the failing call was reading or writing matters
// for I/O errors (read fault 161, write fault 160) and for a full disk or a file past its size
// limit, which DOS reports as a short write (101). Unknown errors are a general failure (162).
// The same codes, in words, name the reason when a command for scripts reports a file it failed on.
#pragma once

namespace kolvare {

// Unscoped on purpose: a code is passed on as a plain number (the exit status, the message).
enum DosError : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNoMoreFiles = 18,
  kFileExists = 80,
  kShortRead = 100,
  kShortWrite = 101,
  kWriteProtected = 150,
  kWriteFault = 160,
  kReadFault = 161,
  kGeneralFailure = 162,
  kHeapOverflow = 203,  // the system could not give the memory asked for
  kCtrlBreak = 255,     // Ctrl-Break or Ctrl-C: the run-time's exit status, without a message
};

enum class Access { Reading, Writing };

DosError DosErrorCode(int errnoValue, Access access);
// The code in words, as the manual's table of run-time errors names it ("access denied").
const char* DosErrorText(int code);

}  // namespace kolvare
