// The identity is taken again after the lock: the file may have changed between the open and the
// moment the lock was granted. Equal tails compare the record bytes and every byte of the block.
#include "trailer/shown_file.h"

namespace kolvare {

bool OpenAsShown(FileSystem& files, const std::string& path, const FileTail& shown, File& file) {
  if (files.OpenExisting(file, path) != 0) return false;
  if (!files.LockExclusive(file)) return false;
  const FileIdentity now = files.Identify(file);
  return now == shown.identity && ReadTail(files, file, now) == shown;
}

}  // namespace kolvare
