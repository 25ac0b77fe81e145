// A PATH without wildcards must select its file, so a name that is missing, hidden or not a
// regular file is a problem; a mask may match nothing. Within a directory the names are gathered
// and sorted before any is reported, as the browser lists them.
#include "catalogue/path_walk.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <set>

#include "catalogue/entry_list.h"
#include "catalogue/read_ahead.h"
#include "catalogue/search_mask.h"
#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_search.h"
#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/name_mask.h"
#include "platform/system/thread_pool.h"

namespace kolvare {
namespace {

constexpr std::string_view kAllFiles = "*.*";

// By folded keys: a directory of a thousand names is compared ten thousand times.
void SortByName(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) keyed.emplace_back(FoldedFileName(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t index = 0; index < keyed.size(); ++index)
    names[index] = std::move(keyed[index].second);
}

// A directory of a walk that descends, read and put in order: its files as whole paths, the
// archives among all its files (whatever the mask), entered as folders, and its subdirectories by
// name.
struct SortedListing {
  std::vector<std::string> paths;
  std::vector<std::string> archives;
  std::vector<std::string> subdirectories;
  int code = 0;
};

// Whether each of `paths` is an archive: a look that opens the file, so in a directory of many
// files a few threads look at once. `looking` counts the threads looking in the whole walk, over
// the directories read at once: the helpers of one directory take only the room left, so a tree
// read ahead in many directories does not start threads that wait for the processors.
std::vector<char> ArchivesAmong(const std::vector<std::string>& paths, std::atomic<int>& looking) {
  constexpr int kMostLookers = 4;
  constexpr std::size_t kFilesPerLooker = 64;
  std::vector<char> archive(paths.size());
  std::atomic<std::size_t> next = 0;
  const auto look = [&] {
    for (std::size_t index = next++; index < paths.size(); index = next++)
      archive[index] = IsArchiveFolder(paths[index]);
  };
  const int room = std::max(kMostLookers - looking.fetch_add(1) - 1, 0);
  const int helping = std::min(static_cast<int>(paths.size() / kFilesPerLooker), room);
  looking += helping;
  ThreadPool helpers(helping);
  while (helpers.Started() < helpers.Most()) helpers.Start(look);
  look();
  helpers.Join();
  looking -= helping + 1;
  return archive;
}

SortedListing ReadSorted(const std::string& directory, const std::string& mask,
                         std::atomic<int>& looking) {
  DirectoryListing listing = ReadDirectory(directory, kAllFiles);
  SortedListing sorted;
  sorted.code = listing.code;
  if (listing.code != 0) return sorted;
  SortByName(listing.files);
  sorted.paths.reserve(listing.files.size());
  std::vector<std::string> paths;
  paths.reserve(listing.files.size());
  for (const std::string& name : listing.files) paths.push_back(directory + name);
  const std::vector<char> archive = ArchivesAmong(paths, looking);
  for (std::size_t index = 0; index < paths.size(); ++index) {
    const std::string& name = listing.files[index];
    const std::string& path = paths[index];
    if (archive[index]) {
      sorted.archives.push_back(path);
    } else if (MatchesMask(name.substr(name.find_last_of('/') + 1), mask)) {
      sorted.paths.push_back(path);
    }
  }
  SortByName(listing.subdirectories);
  sorted.subdirectories = std::move(listing.subdirectories);
  return sorted;
}

class Walk {
 public:
  Walk(Descent descent, const FileVisitor& visit, const PathProblem& problem, int readers)
      : descent_(descent),
        visit_(visit),
        problem_(problem),
        window_(static_cast<std::size_t>(2 * std::max(readers, 1))),
        ahead_(readers) {}

  void Path(const std::string& argument) {
    const std::string mask = SearchMask(argument);
    const std::string directory = DirectoryOf(mask);
    const std::string name = mask.substr(directory.size());
    if (descent_ == Descent::Subdirectories || HasWildcards(name) || name == kAllFiles) {
      Directory(directory, name);
    } else {
      OneFile(directory, name);
    }
  }

 private:
  void OneFile(const std::string& directory, const std::string& name) {
    DirectorySearch search;
    const int code = SearchFirst(directory + name, SearchAttribute::kArchive, search);
    if (code == 0) {
      visit_(directory + search.Name());
    } else if (code != kNoMoreFiles) {
      problem_(directory + name, DosErrorText(code));
    } else if (KindOfPath(directory + name) == PathKind::Missing) {
      problem_(directory + name, DosErrorText(kFileNotFound));
    } else if (name.starts_with('.')) {
      problem_(directory + name, "hidden name, skipped as in the browser");
    } else {
      problem_(directory + name, "not a regular file");
    }
  }

  void Directory(const std::string& directory, const std::string& mask) {
    if (descent_ == Descent::Subdirectories) {
      const std::optional<DirectoryIdentity> identity = IdentityOf(directory);
      if (identity && !entered_.insert(*identity).second) return;
      if (HasWildcards(mask)) return DirectoryAndBelow(directory, mask, Read(directory, mask));
    }
    std::vector<std::string> names;
    DirectorySearch search;
    int code = SearchFirst(directory + mask, SearchAttribute::kArchive, search);
    for (; code == 0; code = SearchNext(search)) names.push_back(search.Name());
    if (code != kNoMoreFiles) {
      problem_(directory.empty() ? "." : directory, DosErrorText(code));
      return;
    }
    SortByName(names);
    for (const std::string& name : names) visit_(directory + name);
    if (descent_ == Descent::Subdirectories) Descend(directory, mask);
  }

  void Descend(const std::string& directory, const std::string& mask) {
    Subdirectories below = SubdirectoriesOf(directory);
    if (below.code != 0) {
      problem_(directory.empty() ? "." : directory, DosErrorText(below.code));
      return;
    }
    SortByName(below.names);
    for (const std::string& name : below.names) Directory(directory + name + "/", mask);
  }

  ReadAhead::Later<SortedListing> Read(const std::string& directory, const std::string& mask) {
    return ahead_.Start<SortedListing>(
        [this, directory, mask] { return ReadSorted(directory, mask, looking_); });
  }

  // The same files and subdirectories from one read of the directory instead of two. The next
  // few subdirectories are read while the files and the subdirectories before them are handed
  // out; a subdirectory entered already is read for nothing, and its listing dropped.
  void DirectoryAndBelow(const std::string& directory, const std::string& mask,
                         ReadAhead::Later<SortedListing> reading) {
    const SortedListing listing = reading.Take();
    if (listing.code != 0) {
      problem_(directory.empty() ? "." : directory, DosErrorText(listing.code));
      return;
    }
    const std::vector<std::string>& below = listing.subdirectories;
    std::deque<ReadAhead::Later<SortedListing>> next;
    std::size_t started = 0;
    const auto startMore = [&] {
      for (; started < below.size() && next.size() < window_; ++started)
        next.push_back(Read(directory + below[started] + "/", mask));
    };
    startMore();
    for (const std::string& path : listing.paths) visit_(path);
    for (const std::string& archive : listing.archives) Directory(archive + "/", mask);
    for (const std::string& name : below) {
      ReadAhead::Later<SortedListing> reading = std::move(next.front());
      next.pop_front();
      startMore();
      Subdirectory(directory + name + "/", mask, std::move(reading));
    }
  }

  void Subdirectory(const std::string& directory, const std::string& mask,
                    ReadAhead::Later<SortedListing> reading) {
    const std::optional<DirectoryIdentity> identity = IdentityOf(directory);
    if (identity && !entered_.insert(*identity).second) return;
    DirectoryAndBelow(directory, mask, std::move(reading));
  }

  Descent descent_;
  const FileVisitor& visit_;
  const PathProblem& problem_;
  std::set<DirectoryIdentity> entered_;
  std::size_t window_;            // the most subdirectories of one directory read ahead
  std::atomic<int> looking_ = 0;  // threads telling archives from other files, in all reads
  ReadAhead ahead_;               // last: no read outlives what it reports to
};

}  // namespace

void WalkPaths(const std::vector<std::string>& paths, Descent descent, const FileVisitor& visit,
               const PathProblem& problem, int readers) {
  Walk walk(descent, visit, problem, readers);
  if (paths.empty()) walk.Path("");
  for (const std::string& path : paths) walk.Path(path);
}

}  // namespace kolvare
