// The file services on POSIX calls. Every transfer loops until all bytes moved, so only a real end
// of file or a full disk gives a short count (100, 101); errno is turned into the DOS code at the
// one place each call fails.
#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;

// 0 when `status` describes a regular file the program may change, else the DOS code.
int ChangeableFileCode(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return kAccessDenied;
  if ((status.st_mode & S_IWUSR) == 0) return kAccessDenied;  // the DOS read-only attribute
  return 0;
}

int OpenDescriptor(const std::string& path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

File::~File() {
  if (descriptor_ >= 0) close(descriptor_);
}

int FileSystem::OpenExisting(File& file, const std::string& path) {
  if (file.IsOpen()) close(std::exchange(file.descriptor_, -1));
  // Looking before opening keeps the open away from devices and FIFOs, where it has side effects.
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return DosErrorCode(errno, Access::Reading);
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
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file.descriptor_ = descriptor;
  file.path_ = path;
  file.writeProtected_ = writeProtected;
  return 0;
}

int FileSystem::OpenForReading(File& file, const std::string& path) {
  if (file.IsOpen()) close(std::exchange(file.descriptor_, -1));
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return DosErrorCode(errno, Access::Reading);
  if (!S_ISREG(status.st_mode)) return kAccessDenied;
  const int descriptor = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return DosErrorCode(errno, Access::Reading);
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return kAccessDenied;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file.descriptor_ = descriptor;
  file.path_ = path;
  file.writeProtected_ = true;
  return 0;
}

void FileSystem::ReopenExisting(File& file, const std::string& path, const Where& where) {
  if (const int code = OpenExisting(file, path)) Fail(code, where);
}

void FileSystem::CreateEmpty(File& file, const std::string& path, const Where& where) {
  if (file.IsOpen()) close(std::exchange(file.descriptor_, -1));
  const int descriptor = OpenDescriptor(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) Fail(DosErrorCode(errno, Access::Writing), where);
  file.descriptor_ = descriptor;
  file.path_ = path;
  file.writeProtected_ = false;
}

int FileSystem::CreateNew(File& file, const std::string& path) {
  if (file.IsOpen()) close(std::exchange(file.descriptor_, -1));
  const int descriptor = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (descriptor < 0) return DosErrorCode(errno, Access::Writing);
  file.descriptor_ = descriptor;
  file.path_ = path;
  file.writeProtected_ = false;
  return 0;
}

std::uint64_t FileSystem::FileLength(File& file, const Where& where) {
  struct stat status;
  if (fstat(file.descriptor_, &status) != 0) Fail(DosErrorCode(errno, Access::Reading), where);
  return static_cast<std::uint64_t>(status.st_size);
}

void FileSystem::SeekTo(File& file, std::uint64_t position, const Where& where) {
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    Fail(DosErrorCode(EINVAL, Access::Reading), where);
  }
  if (lseek(file.descriptor_, static_cast<off_t>(position), SEEK_SET) < 0) {
    Fail(DosErrorCode(errno, Access::Reading), where);
  }
}

void FileSystem::ReadBytes(File& file, void* buffer, std::size_t count, const Where& where) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n = read(file.descriptor_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosErrorCode(errno, Access::Reading), where);
    if (n == 0) Fail(kShortRead, where);
    done += static_cast<std::size_t>(n);
  }
}

void FileSystem::WriteBytes(File& file, const void* buffer, std::size_t count, const Where& where) {
  if (file.writeProtected_) Fail(kWriteProtected, where);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n = write(file.descriptor_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosErrorCode(errno, Access::Writing), where);
    if (n == 0) Fail(kShortWrite, where);
    done += static_cast<std::size_t>(n);
  }
}

std::uint8_t FileSystem::ReadByte(File& file, const Where& where) {
  std::uint8_t value;
  ReadBytes(file, &value, 1, where);
  return value;
}

void FileSystem::WriteByte(File& file, std::uint8_t value, const Where& where) {
  WriteBytes(file, &value, 1, where);
}

void FileSystem::CopyBytes(File& from, File& to, std::uint64_t count, const Where& where) {
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::min<std::uint64_t>(count, kCopyBlockBytes)));
  for (std::uint64_t left = count; left > 0;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    ReadBytes(from, block.data(), n, where);
    WriteBytes(to, block.data(), n, where);
    left -= n;
  }
}

void FileSystem::FlushToDisk(File& file, const Where& where) {
  // A file system that cannot sync (EINVAL) has nothing more to give.
  if (fsync(file.descriptor_) != 0 && errno != EINVAL) {
    Fail(DosErrorCode(errno, Access::Writing), where);
  }
}

void FileSystem::CloseFile(File& file, const Where& where) {
  // Linux releases the descriptor even when close reports an error.
  if (close(std::exchange(file.descriptor_, -1)) != 0) {
    Fail(DosErrorCode(errno, Access::Writing), where);
  }
}

void FileSystem::RemoveFile(const std::string& path, const Where& where) {
  if (unlink(path.c_str()) != 0) Fail(DosErrorCode(errno, Access::Writing), where);
}

void FileSystem::RenameFile(const std::string& from, const std::string& to, const Where& where) {
  if (rename(from.c_str(), to.c_str()) != 0) Fail(DosErrorCode(errno, Access::Writing), where);
}

void FileSystem::CutBack(File& file, std::uint64_t length) {
  if (file.IsOpen() && !file.writeProtected_) {
    [[maybe_unused]] const int ignored = ftruncate(file.descriptor_, static_cast<off_t>(length));
  }
}

}  // namespace kolvare
