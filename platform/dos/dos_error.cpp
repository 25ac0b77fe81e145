// The errno table, in one place so every file operation reports a failure the same way.
#include "platform/dos/dos_error.h"

#include <cerrno>

namespace kolvare {

int DosErrorCode(int errnoValue, Access access) {
  switch (errnoValue) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case EEXIST:
      return 80;
    case EROFS:
      return kWriteProtected;
    case EIO:
      return access == Access::Reading ? 161 : 160;
    case ENOSPC:
    case EDQUOT:
      return access == Access::Writing ? kShortWrite : 162;
    default:
      return 162;
  }
}

const char* DosErrorText(int code) {
  switch (code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "access denied";
    case 80:
      return "file exists";
    case kShortRead:
      return "short read: the file shrank while it was read";
    case kShortWrite:
      return "short write: the disk is full";
    case kWriteProtected:
      return "read-only file system";
    case 160:
      return "write fault";
    case 161:
      return "read fault";
    default:
      return "general failure";
  }
}

}  // namespace kolvare
