// The identity is taken again after the lock: the file may have changed between the open and the
// moment the lock was granted. Equal tails compare the record bytes and every byte of the block.
#include "trailer/shown_file.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

// A refused open means the shown file became read-only only when the name still leads to it;
// looked at through an open for reading, after a look that keeps devices and FIFOs unopened.
ShownChange RefusedOpen(FileSystem& files, const std::string& path, const FileTail& shown,
                        int code) {
  if (code != kAccessDenied || KindOfPath(path) != PathKind::RegularFile)
    return ShownChange::FileNotAsShown;
  File file;
  if (files.OpenForReading(file, path) != 0) return ShownChange::FileNotAsShown;
  return file.OpenedAs() == shown.identity ? ShownChange::FileReadOnly
                                           : ShownChange::FileNotAsShown;
}

}  // namespace

ShownChange OpenAsShown(FileSystem& files, const std::string& path, const FileTail& shown,
                        File& file) {
  if (const int code = files.OpenExisting(file, path); code != 0)
    return RefusedOpen(files, path, shown, code);
  if (!files.LockExclusive(file)) return ShownChange::HeldByAnotherProgram;
  const FileIdentity now = files.Identify(file);
  if (now != shown.identity || ReadTail(files, file, now) != shown)
    return ShownChange::FileNotAsShown;
  return ShownChange::Made;
}

}  // namespace kolvare
