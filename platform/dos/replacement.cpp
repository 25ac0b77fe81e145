// Exclusive creation (O_EXCL, no link followed) is what keeps every other file safe; fsync before
// the rename is what makes a crash leave the old file or the new one, never a part of either.
#include "platform/dos/replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

constexpr int kMostOtherNames = 999;

std::string RealPath(FileSystem& files, const std::string& path, const Where& where) {
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  if (!resolved) files.Fail(DosErrorCode(errno, Access::Reading), where);
  return resolved.get();
}

// Makes the rename itself durable; the old file or the new one is there either way.
void FlushDirectory(const std::string& directory) {
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

Replacement::Replacement(FileSystem& files, const File& original, NameForCopy nameForCopy,
                         const Where& where)
    : files_(files), target_(RealPath(files, original.Path(), where)) {
  const std::size_t slash = target_.find_last_of('/');
  CreateCopy(target_.substr(0, slash + 1), nameForCopy(target_.substr(slash + 1)), where);
  KeepPermissions(original);
}

Replacement::~Replacement() {
  if (!settled_) RemoveCopy();
}

void Replacement::CreateCopy(const std::string& directory, const std::string& name,
                             const Where& where) {
  for (int attempt = 0; attempt <= kMostOtherNames; ++attempt) {
    std::string path = directory + name;
    if (attempt > 0) path += '-' + std::to_string(attempt);
    const int code = files_.CreateNew(copy_, path);
    if (code == kFileExists) continue;
    if (code != 0) files_.Fail(code, where);
    copyPath_ = path;
    undo_.emplace(files_.UndoOnFailure([this] { RemoveCopy(); }));
    return;
  }
  files_.Fail(kFileExists, where);
}

void Replacement::KeepPermissions(const File& original) {
  struct stat wanted;
  if (fstat(original.Descriptor(), &wanted) != 0) return;
  if (fchown(copy_.Descriptor(), wanted.st_uid, wanted.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = fchown(copy_.Descriptor(), -1, wanted.st_gid);
  }
  struct stat got;
  if (fstat(copy_.Descriptor(), &got) != 0) return;
  mode_t mode = wanted.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
  if (got.st_uid == wanted.st_uid) mode |= wanted.st_mode & S_ISUID;
  if (got.st_gid == wanted.st_gid) mode |= wanted.st_mode & S_ISGID;
  // A file system without permission bits keeps the copy at owner-only, never wider.
  [[maybe_unused]] const int ignored = fchmod(copy_.Descriptor(), mode);
}

void Replacement::PutInPlace(const Where& where) {
  files_.FlushToDisk(copy_, where);
  files_.CloseFile(copy_, where);
  files_.RenameFile(copyPath_, target_, where);
  settled_ = true;
  undo_.reset();
  FlushDirectory(target_.substr(0, target_.find_last_of('/') + 1));
}

void Replacement::RemoveCopy() {
  if (settled_) return;
  settled_ = true;
  unlink(copyPath_.c_str());
}

}  // namespace kolvare
