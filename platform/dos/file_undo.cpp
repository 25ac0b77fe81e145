// The undo steps of a rewrite and the failure stop that runs them: a failed file operation first
// puts the disk back as far as the steps know how, then ends the program with its code.
#include <algorithm>

#include "platform/dos/files.h"

namespace kolvare {

FileSystem::UndoGuard::~UndoGuard() {
  if (id_ == 0) return;
  std::erase_if(files_.undos_, [this](const auto& undo) { return undo.first == id_; });
}

FileSystem::UndoGuard FileSystem::UndoOnFailure(std::function<void()> undo) {
  undos_.emplace_back(++lastUndoId_, std::move(undo));
  return UndoGuard(*this, lastUndoId_);
}

void FileSystem::Fail(int code, const Where& where) {
  auto undos = std::move(undos_);
  undos_.clear();
  for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) undo->second();
  RuntimeError(stopper_, code, where);
}

}  // namespace kolvare
