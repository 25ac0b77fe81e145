// ":" means nothing here (Linux has no drives), so only the slash separates a directory. A name
// with wildcards is a mask even when a directory happens to be called so.
#include "catalogue/search_mask.h"

#include <algorithm>
#include <utility>

#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_search.h"
#include "platform/dos/directory_tree.h"
#include "platform/dos/name_mask.h"

namespace kolvare {
namespace {

std::string DiskPath(std::string argument) {
  std::replace(argument.begin(), argument.end(), '\\', '/');
  return argument;
}

}  // namespace

std::string SearchMask(std::string argument) {
  if (argument.empty()) return "*.*";
  argument = DiskPath(std::move(argument));
  if (argument.back() == '/') return argument + "*.*";
  if (HasWildcards(argument.substr(DirectoryOf(argument).size()))) return argument;
  const PathKind kind = KindOfPath(argument);
  if (kind == PathKind::Directory || (kind == PathKind::RegularFile && IsArchiveFolder(argument)))
    return argument + "/*.*";
  return argument;
}

std::string DirectoryOf(const std::string& mask) {
  const std::size_t slash = mask.find_last_of('/');
  return slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
}

bool SelectsAnything(const std::string& argument) {
  if (KindOfPath(DiskPath(argument)) == PathKind::Directory) return true;
  DirectorySearch search;
  return SearchFirst(SearchMask(argument), SearchAttribute::kArchive, search) == 0;
}

}  // namespace kolvare
