// The file is opened, read and closed on every display; nothing but the tail just read is kept,
// since the file may change between two passes of the browser.
#include "trailer/trailer_store.h"

#include "platform/dos/directory_tree.h"

namespace kolvare {

bool TrailerStore::ReadSauce(const std::string& path) {
  displayed_ = {};
  trailer_.reset();
  // The scan saw a regular file here, but maybe long ago: a device or FIFO put under the name
  // since is never opened.
  if (KindOfPath(path) != PathKind::RegularFile) return false;
  File file;
  if (files_.OpenForReading(file, path) != 0) return false;
  displayed_.readOnly = files_.RefusesWriting(file);
  displayed_.tail = ReadTail(files_, file, file.OpenedAs());
  files_.CloseFile(file);
  trailer_ = TrailerOf(*displayed_.tail);
  if (!trailer_) return false;
  workingTexts = {trailer_->record.title, trailer_->record.author, trailer_->record.group};
  return true;
}

}  // namespace kolvare
