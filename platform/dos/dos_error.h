// Turns a Linux errno into the DOS failure code a user of the program sees. Whether the failing
// call was reading or writing matters for I/O errors (read fault 161, write fault 160) and for a
// full disk, which DOS reports as a short write (101). Unknown errors are a general failure (162).
// The same codes, in words, name the reason when a command for scripts reports a file it failed on.
#pragma once

namespace kolvare {

enum class Access { Reading, Writing };

inline constexpr int kShortRead = 100;
inline constexpr int kShortWrite = 101;
inline constexpr int kWriteProtected = 150;

int DosErrorCode(int errnoValue, Access access);
// The code in words, as the manual's table of run-time errors names it ("access denied").
const char* DosErrorText(int code);

}  // namespace kolvare
