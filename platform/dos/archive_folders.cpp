// One pointer, set while an installation stands: the services read it on each path the kernel
// refused, so it is atomic, and installations nest the way a redirector chain did.
#include "platform/dos/archive_folders.h"

#include <atomic>

#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

std::atomic<ArchiveFolders*> installed{nullptr};

}  // namespace

ArchiveFolders* InstalledArchiveFolders() {
  return installed.load(std::memory_order_acquire);
}

ArchiveFoldersInstalled::ArchiveFoldersInstalled(ArchiveFolders& folders)
    : before_(installed.exchange(&folders, std::memory_order_acq_rel)) {}

ArchiveFoldersInstalled::~ArchiveFoldersInstalled() {
  installed.store(before_, std::memory_order_release);
}

bool IsArchiveFolder(const std::string& path) {
  ArchiveFolders* folders = InstalledArchiveFolders();
  return folders != nullptr && folders->IsFolder(path);
}

std::string ReadOnlyNote(const std::string& path) {
  ArchiveFolders* folders = InstalledArchiveFolders();
  return folders == nullptr ? std::string() : folders->WhyReadOnly(path);
}

std::string WhyNotOpened(const std::string& path, int code) {
  ArchiveFolders* folders = InstalledArchiveFolders();
  std::string why = folders != nullptr && code == kReadFault ? folders->WhyUnreadable(path) : "";
  return why.empty() ? DosErrorText(code) : why;
}

}  // namespace kolvare
