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

}  // namespace kolvare
