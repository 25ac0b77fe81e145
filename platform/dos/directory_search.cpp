// Reads the directory with readdir and judges every entry with fstatat relative to it, so names
// and paths of any length work and nothing is opened but the directory itself.
#include "platform/dos/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/archive_folders.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/name_mask.h"

namespace kolvare {

// A directory being read, or the names an archive folder listed.
struct DirectorySearch::Listing {
  explicit Listing(DIR* stream) : stream(stream) {}
  explicit Listing(std::vector<std::string> members) : members(std::move(members)) {}
  ~Listing() {
    if (stream != nullptr) closedir(stream);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  DIR* stream = nullptr;
  std::vector<std::string> members;
  std::size_t nextMember = 0;
};

namespace {

bool IsHidden(std::string_view name) {
  return name.empty() || name.front() == '.';
}

// Follows symbolic links: a link to a regular file is that file.
bool IsRegularFile(int directory, const std::string& name) {
  struct stat status;
  return fstatat(directory, name.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode);
}

// The type readdir reports spares a stat for most entries; links and unknown types are looked up.
bool IsRegularFile(int directory, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return true;
    case DT_LNK:
    case DT_UNKNOWN:
      return IsRegularFile(directory, entry.d_name);
    default:
      return false;
  }
}

bool EntryExists(const std::string& path) {
  struct stat status;
  return fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

int OpenFailureCode(int errnoValue) {
  // No directory can be there: a name too long for a path, or links that lead round in a loop.
  if (errnoValue == ENOENT || errnoValue == ENOTDIR || errnoValue == ENAMETOOLONG ||
      errnoValue == ELOOP)
    return kPathNotFound;
  return DosErrorCode(errnoValue, Access::Reading);
}

// The kernel found a file where the mask wants a directory: an archive folder, or nothing.
int SearchFolder(const std::string& directory, DirectorySearch& search) {
  ArchiveFolders* folders = InstalledArchiveFolders();
  if (folders == nullptr) return kPathNotFound;
  DirectoryListing listing = folders->List(directory, search.pattern_);
  if (listing.code != 0) return listing.code;
  search.listing_ = std::make_unique<DirectorySearch::Listing>(std::move(listing.files));
  return SearchNext(search);
}

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

int SearchFirst(std::string_view mask, SearchAttribute /*only regular files*/,
                DirectorySearch& search) {
  const std::size_t slash = mask.find_last_of('/');
  const std::string directory(slash == mask.npos ? "" : mask.substr(0, slash + 1));
  search.pattern_ = std::string(slash == mask.npos ? mask : mask.substr(slash + 1));
  search.name_.clear();
  search.listing_.reset();

  if (!HasWildcards(search.pattern_) && EntryExists(directory + search.pattern_)) {
    if (IsHidden(search.pattern_) || !IsRegularFile(AT_FDCWD, directory + search.pattern_))
      return kNoMoreFiles;
    search.name_ = search.pattern_;
    return 0;
  }

  DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr && errno == ENOTDIR) return SearchFolder(directory, search);
  if (stream == nullptr) return OpenFailureCode(errno);
  search.listing_ = std::make_unique<DirectorySearch::Listing>(stream);
  return SearchNext(search);
}

int SearchNext(DirectorySearch& search) {
  if (!search.listing_) return kNoMoreFiles;
  if (search.listing_->stream == nullptr) {
    DirectorySearch::Listing& folder = *search.listing_;
    if (folder.nextMember < folder.members.size()) {
      search.name_ = std::move(folder.members[folder.nextMember++]);
      return 0;
    }
    search.listing_.reset();
    return kNoMoreFiles;
  }
  DIR* stream = search.listing_->stream;
  while (const dirent* entry = readdir(stream)) {
    if (!IsSearchedFile(dirfd(stream), *entry, search.pattern_)) continue;
    search.name_ = entry->d_name;
    return 0;
  }
  search.listing_.reset();
  return kNoMoreFiles;
}

bool IsSearchedFile(int directory, const dirent& entry, std::string_view pattern) {
  const std::string_view name = entry.d_name;
  return !IsHidden(name) && MatchesMask(name, pattern) && IsRegularFile(directory, entry);
}

}  // namespace kolvare
