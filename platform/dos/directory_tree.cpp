// Entries are judged by the type readdir reports, with lstat only for the types it leaves unknown,
// so a symbolic link is never mistaken for the directory it points to.
#include "platform/dos/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_search.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

const char* DirectoryName(const std::string& directory) {
  return directory.empty() ? "." : directory.c_str();
}

bool IsRealDirectory(int directory, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat status;
  return fstatat(directory, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(status.st_mode);
}

// A path the kernel refused because it goes through a file: a member of an archive folder when
// folders are installed.
ArchiveFolders* FoldersFor(int errnoValue) {
  return errnoValue == ENOTDIR ? InstalledArchiveFolders() : nullptr;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat status;
  if (stat(DirectoryName(path), &status) != 0) {
    ArchiveFolders* folders = FoldersFor(errno);
    return folders == nullptr ? PathKind::Missing : folders->KindOf(path);
  }
  if (S_ISREG(status.st_mode)) return PathKind::RegularFile;
  if (S_ISDIR(status.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

std::optional<DirectoryIdentity> IdentityOf(const std::string& directory) {
  struct stat status;
  if (stat(DirectoryName(directory), &status) != 0) return std::nullopt;
  return DirectoryIdentity{static_cast<std::uint64_t>(status.st_dev),
                           static_cast<std::uint64_t>(status.st_ino)};
}

Subdirectories SubdirectoriesOf(const std::string& directory) {
  Subdirectories found;
  DIR* stream = opendir(DirectoryName(directory));
  if (stream == nullptr) {
    // A folder's files are listed flat: it has no subdirectories.
    ArchiveFolders* folders = FoldersFor(errno);
    if (folders == nullptr || folders->KindOf(directory) != PathKind::Directory)
      found.code = DosErrorCode(errno, Access::Reading);
    return found;
  }
  while (const dirent* entry = readdir(stream)) {
    if (entry->d_name[0] == '.') continue;
    if (IsRealDirectory(dirfd(stream), *entry)) found.names.emplace_back(entry->d_name);
  }
  closedir(stream);
  return found;
}

DirectoryListing ReadDirectory(const std::string& directory, std::string_view mask) {
  DirectoryListing listing;
  DIR* stream = opendir(DirectoryName(directory));
  if (stream == nullptr) {
    const int failure = errno;
    if (ArchiveFolders* folders = FoldersFor(failure)) return folders->List(directory, mask);
    listing.code = OpenFailureCode(failure);
    return listing;
  }
  while (const dirent* entry = readdir(stream)) {
    if (IsSearchedFile(dirfd(stream), *entry, mask)) {
      listing.files.emplace_back(entry->d_name);
    } else if (entry->d_name[0] != '.' && IsRealDirectory(dirfd(stream), *entry)) {
      listing.subdirectories.emplace_back(entry->d_name);
    }
  }
  closedir(stream);
  return listing;
}

}  // namespace kolvare
