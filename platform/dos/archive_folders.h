// The hook through which a path that goes through a regular file reaches what that file holds,
// as DOS let a redirector answer for the paths its own disks could not: the kernel is always asked
// first, and only where it says a component of the path is not a directory (ENOTDIR) are the
// installed folders asked. So `DIR/PACK.ZIP` stays a file while `DIR/PACK.ZIP/` is a folder of
// members and `DIR/PACK.ZIP/A.ANS` a file in it. With nothing installed the services are exactly
// the kernel's. Every call may come from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/directory_tree.h"
#include "platform/dos/files.h"

namespace kolvare {

// A file inside a folder, opened as a File: reads come from its content, writes change it in
// memory until Commit. Each operation answers 0 or the DOS code it fails with.
class MemberContent {
 public:
  virtual ~MemberContent() = default;
  virtual FileIdentity Identify() = 0;
  virtual int ReadAt(std::uint64_t position, void* buffer, std::size_t count) = 0;
  virtual int WriteAt(std::uint64_t position, const void* buffer, std::size_t count) = 0;
  virtual int CutTo(std::uint64_t length) = 0;
  // Makes the changes lasting (FlushToDisk): the archive holding the member is written anew.
  virtual int Commit() = 0;
  // Locks what holds the member, as LockExclusive locks a file: false when another holds it.
  virtual bool LockHolder() = 0;
  virtual bool RefusesWriting() = 0;
};

enum class MemberAccess { Reading, Changing };

class ArchiveFolders {
 public:
  virtual ~ArchiveFolders() = default;
  // Whether the regular file at `path` is one to be entered as a folder (decided by its content).
  virtual bool IsFolder(const std::string& path) = 0;
  // What a path the kernel could not follow names.
  virtual PathKind KindOf(const std::string& path) = 0;
  // The files of the folder `directory` (ending in "/") whose last name component matches the
  // wildcard `mask`, as names below `directory`; the code is 3 where there is no such folder.
  // No subdirectories: a folder's files are listed flat.
  virtual DirectoryListing List(const std::string& directory, std::string_view mask) = 0;
  // Opens the file at `path` in a folder: 0 with `content` set, else the DOS code. Changing is the
  // tested open: refused with 5 where the member may not be changed (see WhyReadOnly).
  virtual int Open(const std::string& path, MemberAccess access,
                   std::unique_ptr<MemberContent>& content) = 0;
  // Why the file at `path` in a folder may not be changed, as the note that says so; "" if it may.
  virtual std::string WhyReadOnly(const std::string& path) = 0;
  // In words, why Open last failed on the file at `path` in a folder with kReadFault (its content
  // could not be read); "" when it has not.
  virtual std::string WhyUnreadable(const std::string& path) = 0;
};

// The folders the services consult, or none.
ArchiveFolders* InstalledArchiveFolders();

// Installs folders for its own lifetime; the ones installed before come back at its end.
class ArchiveFoldersInstalled {
 public:
  explicit ArchiveFoldersInstalled(ArchiveFolders& folders);
  ~ArchiveFoldersInstalled();
  ArchiveFoldersInstalled(const ArchiveFoldersInstalled&) = delete;
  ArchiveFoldersInstalled& operator=(const ArchiveFoldersInstalled&) = delete;

 private:
  ArchiveFolders* before_;
};

// Whether `path` is a regular file that the installed folders enter.
bool IsArchiveFolder(const std::string& path);
// The installed folders' note on why the file at `path` may not be changed; "" for none.
std::string ReadOnlyNote(const std::string& path);
// Why the file at `path` could not be opened with the DOS code `code`: the installed folders' words
// for a file in them they could not read, else the code's own.
std::string WhyNotOpened(const std::string& path, int code);

}  // namespace kolvare
