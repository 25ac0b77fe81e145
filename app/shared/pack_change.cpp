#include "app/shared/pack_change.h"

#include "app/shared/screen_layout.h"
#include "pack/pack_folders.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

// The archive's name and why, within the note row: a full disk in the fewest words.
std::string NoteOfUnwritten(const PackFolders::Unwritten& unwritten) {
  const std::string& archive = unwritten.archive;
  const std::string name = archive.substr(archive.find_last_of('/') + 1);
  const std::string why =
      unwritten.why.ends_with(DosErrorText(kShortWrite)) ? "the disk is full" : unwritten.why;
  return (name + " not written: " + why).substr(0, screen_map::kNote.width);
}

}  // namespace

ChangeOutcome ChangeShownTrailer(FileSystem& files, const std::string& path,
                                 const TrailerEdit& edit, const Clock& clock,
                                 const FileTail* expected) {
  auto* packs = dynamic_cast<PackFolders*>(InstalledArchiveFolders());
  if (packs == nullptr || !packs->PlaceOf(path))
    return ChangeTrailer(files, path, edit, clock, expected);
  // The change is held in memory until the batch ends; only then is the archive written.
  packs->StartBatch();
  ChangeOutcome outcome = [&] {
    try {
      return ChangeTrailer(files, path, edit, clock, expected);
    } catch (...) {
      packs->EndBatch();
      throw;
    }
  }();
  const std::vector<PackFolders::Unwritten> unwritten = packs->EndBatch();
  if (!unwritten.empty()) return {ChangeResult::NotWritten, 0, NoteOfUnwritten(unwritten.front())};
  // What Alt-U expects is the member as the archive now holds it.
  if (outcome.result == ChangeResult::Changed) {
    File written;
    if (files.OpenForReading(written, path) == 0) {
      outcome.left = ReadTail(files, written, files.Identify(written));
      files.CloseFile(written);
    }
  }
  return outcome;
}

}  // namespace kolvare
