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

}  // namespace kolvare
