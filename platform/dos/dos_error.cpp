// The errno table, in one place so every file operation reports a failure the same way.
#include "platform/dos/dos_error.h"

#include <cerrno>

namespace kolvare {

DosError DosErrorCode(int errnoValue, Access access) {
  switch (errnoValue) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EEXIST:
      return kFileExists;
    case EROFS:
      return kWriteProtected;
    case EIO:
      return access == Access::Reading ? kReadFault : kWriteFault;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file size limit (ulimit -f)
      return access == Access::Writing ? kShortWrite : kGeneralFailure;
    default:
      return kGeneralFailure;
  }
}

const char* DosErrorText(int code) {
  switch (code) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kTooManyOpenFiles:
      return "too many open files";
    case kAccessDenied:
      return "access denied";
    case kFileExists:
      return "file exists";
    case kShortRead:
      return "short read: the file shrank while it was read";
    case kShortWrite:
      return "short write: the disk is full or the file too large";
    case kWriteProtected:
      return "read-only file system";
    case kWriteFault:
      return "write fault";
    case kReadFault:
      return "read fault";
    case kHeapOverflow:
      return "out of memory";
    default:
      return "general failure";
  }
}

}  // namespace kolvare
