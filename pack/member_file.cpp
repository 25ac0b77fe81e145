// Members are opened for reading only (the tested open refuses them), so a write reaching one is
// the DOS write-protected disk's answer.
#include "pack/member_file.h"

#include "platform/dos/dos_error.h"

namespace kolvare {

int MemberFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) {
  return content_.CopyOut(position, static_cast<std::uint8_t*>(buffer), count) ? 0 : kShortRead;
}

int MemberFile::WriteAt(std::uint64_t, const void*, std::size_t) {
  return kWriteProtected;
}

int MemberFile::CutTo(std::uint64_t) {
  return kWriteProtected;
}

int MemberFile::Commit() {
  return kWriteProtected;
}

}  // namespace kolvare
