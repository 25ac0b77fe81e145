// The file is opened, read and closed on every display; nothing but the tail just read is kept,
// since the file may change between two passes of the browser.
#include "trailer/trailer_store.h"

#include <utility>

#include "trailer/shown_trailer.h"

namespace kolvare {

bool TrailerStore::ReadSauce(const std::string& path) {
  displayed_ = {};
  trailer_.reset();
  // The scan saw a regular file here, but maybe long ago: a device or FIFO put under the name
  // since is never opened.
  std::optional<kolvare::ShownTrailer> shown = ReadShownTrailer(files_, path);
  if (!shown) return false;
  displayed_.readOnly = shown->readOnly;
  displayed_.tail = std::move(shown->tail);
  trailer_ = std::move(shown->trailer);
  if (!trailer_) return false;
  workingTexts = {trailer_->record.title, trailer_->record.author, trailer_->record.group};
  return true;
}

}  // namespace kolvare
