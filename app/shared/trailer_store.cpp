// The file is opened, read and closed on every display; nothing but the tail just read is kept,
// since the file may change between two passes of the browser.
#include "app/shared/trailer_store.h"

#include <utility>

#include "trailer/examine_trailer.h"

namespace kolvare {

bool TrailerStore::ReadSauce(const std::string& path) {
  displayed_ = {};
  trailer_.reset();
  TrailerExamination shown = ExamineTrailer(files_, path, Examiner::Display);
  if (shown.openCode != 0) return false;
  displayed_.readOnly = shown.readOnly;
  displayed_.tail = std::move(shown.tail);
  trailer_ = std::move(shown.trailer);
  if (!trailer_) return false;
  workingTexts = {trailer_->record.title, trailer_->record.author, trailer_->record.group};
  return true;
}

}  // namespace kolvare
