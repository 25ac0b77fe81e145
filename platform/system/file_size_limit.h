// The file size limit (ulimit -f) as every mode meets it. By default a write past the limit kills
// the process with SIGXFSZ between two system calls, leaving a trailer half written; with the
// signal ignored the write fails with EFBIG instead, and the file services put the old trailer
// back as they do for a full disk.
#pragma once

namespace kolvare {

// Call once at start-up, before any file is written.
void IgnoreFileSizeLimitSignal();

}  // namespace kolvare
