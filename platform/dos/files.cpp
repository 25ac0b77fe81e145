// The file services on POSIX calls. Every transfer loops until all bytes moved, so only a real end
// of file or a full disk gives a short count (100, 101); errno is turned into the DOS code at the
// one place each call fails.
#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

#include "platform/dos/archive_folders.h"
#include "platform/dos/dos_error.h"

namespace kolvare {

static_assert(kLongestPathBytes == PATH_MAX);

namespace {

// 0 when `status` describes a regular file the program may change, else the DOS code.
int ChangeableFileCode(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return kAccessDenied;
  if ((status.st_mode & S_IWUSR) == 0) return kAccessDenied;  // the DOS read-only attribute
  return 0;
}

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec};
}

int OpenDescriptor(const std::string& path, int flags) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);  // the mode for O_CREAT
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

off_t Offset(FileSystem& files, std::uint64_t position, const Where& where) {
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    files.Fail(DosErrorCode(EINVAL, Access::Reading), where);
  }
  return static_cast<off_t>(position);
}

}  // namespace

File::File() = default;

File::~File() {
  if (descriptor_ >= 0) close(descriptor_);
}

int FileSystem::OpenMember(File& file, const std::string& path, MemberAccess access) {
  ArchiveFolders* folders = InstalledArchiveFolders();
  if (folders == nullptr) return DosErrorCode(ENOTDIR, Access::Reading);
  std::unique_ptr<MemberContent> content;
  if (const int code = folders->Open(path, access, content); code != 0) return code;
  file.openedAs_ = content->Identify();
  file.openedMode_ = 0;
  file.writeProtected_ = access == MemberAccess::Reading;
  file.member_ = std::move(content);
  return 0;
}

void FileSystem::Close(File& file) {
  if (file.descriptor_ >= 0) close(std::exchange(file.descriptor_, -1));
  file.member_.reset();
}

int FileSystem::OpenExisting(File& file, const std::string& path) {
  Close(file);
  // Looking before opening keeps the open away from devices and FIFOs, where it has side effects.
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOTDIR) return OpenMember(file, path, MemberAccess::Changing);
    return DosErrorCode(errno, Access::Reading);
  }
  if (const int code = ChangeableFileCode(status)) return code;

  bool writeProtected = false;
  int descriptor = OpenDescriptor(path, O_RDWR | O_NONBLOCK);
  if (descriptor < 0 && errno == EROFS) {
    descriptor = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
    writeProtected = true;
  }
  if (descriptor < 0) return DosErrorCode(errno, Access::Reading);
  // The name may have been given to something else between the look and the open.
  if (fstat(descriptor, &status) != 0 || ChangeableFileCode(status) != 0) {
    close(descriptor);
    return kAccessDenied;
  }
  fcntl(descriptor, F_SETFL, 0);  // blocking again; no other status flag is set
  file.descriptor_ = descriptor;
  file.openedAs_ = IdentityOf(status);
  file.openedMode_ = status.st_mode;
  file.writeProtected_ = writeProtected;
  return 0;
}

int FileSystem::OpenForReading(File& file, const std::string& path) {
  Close(file);
  const int descriptor = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0 && errno == ENOTDIR) return OpenMember(file, path, MemberAccess::Reading);
  if (descriptor < 0) return DosErrorCode(errno, Access::Reading);
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return kAccessDenied;
  }
  // O_NONBLOCK stays: reading a regular file never waits for it.
  file.descriptor_ = descriptor;
  file.openedAs_ = IdentityOf(status);
  file.openedMode_ = status.st_mode;
  file.writeProtected_ = true;
  return 0;
}

bool FileSystem::RefusesWriting(File& file) {
  if (file.member_) return file.member_->RefusesWriting();
  if ((file.openedMode_ & S_IWUSR) == 0) return true;
  // The kernel's own answer for this descriptor; where it cannot give one, the bits decide.
  if (faccessat(file.descriptor_, "", W_OK, AT_EMPTY_PATH | AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EPERM;
}

int FileSystem::OpenForMaking(File& file, const std::string& path) {
  Close(file);
  const int descriptor = OpenDescriptor(path, O_WRONLY | O_CREAT | O_NONBLOCK);
  if (descriptor < 0) return DosErrorCode(errno, Access::Writing);
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return kAccessDenied;
  }
  fcntl(descriptor, F_SETFL, 0);
  file.descriptor_ = descriptor;
  file.openedAs_ = IdentityOf(status);
  file.writeProtected_ = false;
  return 0;
}

bool FileSystem::LockExclusive(File& file, const Where& where) {
  if (file.member_) return file.member_->LockHolder();
  while (flock(file.descriptor_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) Fail(DosErrorCode(errno, Access::Writing), where);
  }
  return true;
}

std::optional<FileIdentity> FileSystem::IdentifyOnDisk(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return IdentityOf(status);
}

std::optional<std::size_t> FileSystem::ReadHeadOnDisk(const std::string& path,
                                                      std::span<std::uint8_t> buffer) {
  const int descriptor = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::size_t> read;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    const auto wanted = std::min<std::uint64_t>(buffer.size(), status.st_size);
    std::size_t done = 0;
    while (done < wanted) {
      const ssize_t n =
          pread(descriptor, buffer.data() + done, wanted - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done == wanted) read = done;
  }
  close(descriptor);
  return read;
}

FileIdentity FileSystem::Identify(File& file, const Where& where) {
  if (file.member_) return file.member_->Identify();
  struct stat status;
  if (fstat(file.descriptor_, &status) != 0) Fail(DosErrorCode(errno, Access::Reading), where);
  return IdentityOf(status);
}

void FileSystem::ReadAt(File& file, std::uint64_t position, void* buffer, std::size_t count,
                        const Where& where) {
  if (file.member_) {
    if (const int code = file.member_->ReadAt(position, buffer, count)) Fail(code, where);
    return;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n =
        pread(file.descriptor_, bytes + done, count - done, Offset(*this, position + done, where));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosErrorCode(errno, Access::Reading), where);
    if (n == 0) Fail(kShortRead, where);
    done += static_cast<std::size_t>(n);
  }
}

void FileSystem::WriteAt(File& file, std::uint64_t position, const void* buffer, std::size_t count,
                         const Where& where) {
  if (file.writeProtected_) Fail(kWriteProtected, where);
  if (file.member_) {
    if (const int code = file.member_->WriteAt(position, buffer, count)) Fail(code, where);
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n =
        pwrite(file.descriptor_, bytes + done, count - done, Offset(*this, position + done, where));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosErrorCode(errno, Access::Writing), where);
    if (n == 0) Fail(kShortWrite, where);
    done += static_cast<std::size_t>(n);
  }
}

void FileSystem::CutTo(File& file, std::uint64_t length, const Where& where) {
  if (file.writeProtected_) Fail(kWriteProtected, where);
  if (file.member_) {
    if (const int code = file.member_->CutTo(length)) Fail(code, where);
    return;
  }
  const off_t offset = Offset(*this, length, where);
  int result;
  do {
    result = ftruncate(file.descriptor_, offset);
  } while (result != 0 && errno == EINTR);
  if (result != 0) Fail(DosErrorCode(errno, Access::Writing), where);
}

void FileSystem::FlushToDisk(File& file, const Where& where) {
  if (file.member_) {
    if (!file.writeProtected_)
      if (const int code = file.member_->Commit()) Fail(code, where);
    return;
  }
  // A file system that cannot sync (EINVAL) has nothing more to give.
  if (fsync(file.descriptor_) != 0 && errno != EINVAL) {
    Fail(DosErrorCode(errno, Access::Writing), where);
  }
}

void FileSystem::CloseFile(File& file, const Where& where) {
  if (file.member_) {
    file.member_.reset();
    return;
  }
  // Linux releases the descriptor even when close reports an error.
  if (close(std::exchange(file.descriptor_, -1)) != 0) {
    Fail(DosErrorCode(errno, Access::Writing), where);
  }
}

void FileSystem::PutBack(File& file, std::uint64_t position, std::span<const std::uint8_t> bytes,
                         std::uint64_t length) {
  if (!file.IsOpen() || file.writeProtected_) return;
  if (file.member_) {
    file.member_->WriteAt(position, bytes.data(), bytes.size());
    file.member_->CutTo(length);
    return;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = pwrite(file.descriptor_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(position + done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  [[maybe_unused]] const int ignored = ftruncate(file.descriptor_, static_cast<off_t>(length));
}

}  // namespace kolvare
