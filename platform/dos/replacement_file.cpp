// The order is what makes the replacement safe: everything the new file must hold (bytes, owner,
// mode, attributes, times) is set and flushed before the rename, so a crash at any point leaves
// either the old file under the name or the new one whole; the directory is flushed after, so the
// rename itself survives a power cut. A kill before the rename can leave only the new file's own
// name behind, never a changed target.
#include "platform/dos/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

constexpr std::size_t kCopyBuffer = 1 << 20;
constexpr std::uint64_t kWritebackStep = 8 << 20;
constexpr std::size_t kLongestName = NAME_MAX;
constexpr const char* kNewNameEnd = ".XXXXXX";

std::string WritingReason(int error) {
  return DosErrorText(DosErrorCode(error, Access::Writing));
}

std::string ReadingReason(int error) {
  return DosErrorText(DosErrorCode(error, Access::Reading));
}

// Attributes whose loss would change who may read the file, or what its owner stored on it; the
// others (security labels, trusted data) go where the system permits and are left otherwise.
bool MustKeep(const std::string& name) {
  return name.starts_with("user.") || name.starts_with("system.posix_acl_");
}

std::vector<std::string> AttributeNames(int descriptor) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = flistxattr(descriptor, nullptr, 0);
    if (size <= 0) return {};
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = flistxattr(descriptor, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return {};  // grown since it was measured: measure again
  }
  std::vector<std::string> result;
  for (auto at = names.begin(); at != names.end();) {
    const auto end = std::find(at, names.end(), '\0');
    if (end != at) result.emplace_back(at, end);
    at = end == names.end() ? end : end + 1;
  }
  return result;
}

}  // namespace

std::string ReplacementFile::Failed(std::string reason) {
  Discard();
  return reason;
}

std::string ReplacementFile::Create(const std::string& target) {
  char resolved[PATH_MAX];
  if (realpath(target.c_str(), resolved) == nullptr) return ReadingReason(errno);
  targetPath_ = resolved;
  const std::size_t slash = targetPath_.rfind('/');
  std::string name = targetPath_.substr(slash + 1);
  name.resize(
      std::min(name.size(), kLongestName - 1 - std::char_traits<char>::length(kNewNameEnd)));
  std::string path = targetPath_.substr(0, slash + 1) + "." + name + kNewNameEnd;
  // mkostemp opens with O_EXCL and mode 0600: nothing else can be this file or read it meanwhile.
  int descriptor;
  do {
    descriptor = mkostemp(path.data(), O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return WritingReason(errno);
  descriptor_ = descriptor;
  newPath_ = path;
  removal_.emplace(files_.UndoOnFailure([path] { unlink(path.c_str()); }));
  return "";
}

std::string ReplacementFile::Reserve(std::uint64_t length) {
  int result;
  do {
    result = fallocate(descriptor_, 0, 0, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    reserved_ = length;
  } else if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
    return Failed(WritingReason(errno));
  }
  return "";  // a file system that cannot reserve space finds a full disk while writing
}

std::string ReplacementFile::WriteAt(std::uint64_t position, std::span<const std::uint8_t> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(WritingReason(n < 0 ? errno : ENOSPC));
    done += static_cast<std::size_t>(n);
  }
  written_ = std::max(written_, position + bytes.size());
  return "";
}

std::string ReplacementFile::BufferedCopy(int from, std::uint64_t position, std::uint64_t count,
                                          std::uint64_t at) {
  std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(count, kCopyBuffer));
  for (std::uint64_t done = 0; done < count;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(count - done, buffer.size()));
    const ssize_t n = pread(from, buffer.data(), want, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(n < 0 ? ReadingReason(errno) : DosErrorText(kShortRead));
    const std::size_t got = static_cast<std::size_t>(n);
    if (std::string why = WriteAt(at + done, std::span(buffer).first(got)); !why.empty())
      return why;
    done += got;
  }
  return "";
}

std::string ReplacementFile::CopyFrom(File& from, std::uint64_t position, std::uint64_t count,
                                      std::uint64_t at) {
  auto in = static_cast<off_t>(position);
  auto out = static_cast<off_t>(at);
  for (std::uint64_t done = 0; done < count;) {
    const auto step = static_cast<std::size_t>(std::min(count - done, kWritebackStep));
    const ssize_t n = copy_file_range(from.descriptor_, &in, descriptor_, &out, step, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
      return BufferedCopy(from.descriptor_, position + done, count - done, at + done);
    if (n < 0) return Failed(errno == EIO ? ReadingReason(errno) : WritingReason(errno));
    if (n == 0) return Failed(DosErrorText(kShortRead));
    // The disk starts writing what is copied while the rest is copied, so the flush before the
    // rename finds most of it done. Only a start: the flush still waits for every byte.
    sync_file_range(descriptor_, static_cast<off_t>(at + done), n, SYNC_FILE_RANGE_WRITE);
    done += static_cast<std::uint64_t>(n);
  }
  written_ = std::max(written_, at + count);
  return "";
}

std::string ReplacementFile::TakeOverAttributes(int from) {
  struct stat status;
  if (fstat(from, &status) != 0) return ReadingReason(errno);
  // Owner and group first: changing them clears the set-user and set-group bits the mode sets.
  if (fchown(descriptor_, status.st_uid, status.st_gid) != 0)
    return "its owner and group cannot be given to the new archive (" + WritingReason(errno) + ")";
  if (fchmod(descriptor_, status.st_mode & 07777) != 0) return WritingReason(errno);
  std::vector<char> value;
  for (const std::string& name : AttributeNames(from)) {
    ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      size = fgetxattr(from, name.c_str(), value.data(), value.size());
    }
    const bool kept = size >= 0 && fsetxattr(descriptor_, name.c_str(), value.data(),
                                             static_cast<std::size_t>(size), 0) == 0;
    if (!kept && (MustKeep(name) || errno == ENOSPC || errno == EDQUOT))
      return "its extended attribute " + name + " cannot be kept (" + WritingReason(errno) + ")";
  }
  // Last, as every write before changes the modification time.
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (futimens(descriptor_, times) != 0) return WritingReason(errno);
  return "";
}

std::string ReplacementFile::Commit(File& original, const FileIdentity& expected) {
  if (reserved_ > written_ && ftruncate(descriptor_, static_cast<off_t>(written_)) != 0)
    return Failed(WritingReason(errno));
  if (std::string why = TakeOverAttributes(original.descriptor_); !why.empty()) return Failed(why);
  if (fsync(descriptor_) != 0 && errno != EINVAL) return Failed(WritingReason(errno));
  struct stat named;
  if (files_.Identify(original) != expected || stat(targetPath_.c_str(), &named) != 0 ||
      static_cast<std::uint64_t>(named.st_dev) != expected.device ||
      static_cast<std::uint64_t>(named.st_ino) != expected.inode)
    return Failed("it changed on disk since it was read");
  if (rename(newPath_.c_str(), targetPath_.c_str()) != 0) return Failed(WritingReason(errno));
  close(std::exchange(descriptor_, -1));
  newPath_.clear();
  removal_.reset();
  // The rename is done; a directory that cannot be flushed leaves nothing to undo.
  const int directory = open(targetPath_.substr(0, targetPath_.rfind('/') + 1).c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    [[maybe_unused]] const int ignored = fsync(directory);
    close(directory);
  }
  return "";
}

void ReplacementFile::Discard() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (!newPath_.empty()) unlink(newPath_.c_str());
  newPath_.clear();
  removal_.reset();
}

}  // namespace kolvare
