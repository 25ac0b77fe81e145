// DOS file services on Linux, shaped for changing a file in place through one descriptor. The
// tested open and the lock answer to the caller, who gives up quietly when they fail; every other
// operation that fails ends the program through the run-time stop, naming its call site, after
// running the undo steps an operation registered. Positions and sizes are 64-bit. The DOS
// read-only attribute is the owner-write bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/run_time_error.h"
#include "platform/dos/stopper.h"

namespace kolvare {

// The longest path the kernel takes, its closing NUL included (PATH_MAX).
inline constexpr std::size_t kLongestPathBytes = 4096;

// Which file a descriptor reaches and the state it was in: two looks that agree saw the same file
// with the same length and the same last modification.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t length = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

class MemberContent;
enum class MemberAccess;

// An open file; closed on destruction if the program did not close it (an operation that gave up,
// tests that stop early), which also releases its lock.
class File {
 public:
  File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool IsOpen() const { return descriptor_ >= 0 || member_ != nullptr; }
  // The file as the open found it.
  const FileIdentity& OpenedAs() const { return openedAs_; }
  // Whether it is a file inside an archive folder rather than one on disk.
  bool InsideFolder() const { return member_ != nullptr; }

 private:
  friend class FileSystem;
  friend class ReplacementFile;
  int descriptor_ = -1;
  // Set instead of the descriptor for a file inside an archive folder (archive_folders.h).
  std::unique_ptr<MemberContent> member_;
  FileIdentity openedAs_;
  unsigned openedMode_ = 0;
  // Opened for reading only because its file system is mounted read-only: like a DOS
  // write-protected disk, the open succeeds and the first write fails with 150.
  bool writeProtected_ = false;
};

class FileSystem {
 public:
  // Withdraws its undo step when it goes out of scope, so a finished operation leaves none behind.
  class UndoGuard {
   public:
    UndoGuard(UndoGuard&& other) noexcept
        : files_(other.files_), id_(std::exchange(other.id_, 0)) {}
    UndoGuard(const UndoGuard&) = delete;
    UndoGuard& operator=(const UndoGuard&) = delete;
    UndoGuard& operator=(UndoGuard&&) = delete;
    ~UndoGuard();

   private:
    friend class FileSystem;
    UndoGuard(FileSystem& files, int id) : files_(files), id_(id) {}
    FileSystem& files_;
    int id_;
  };

  explicit FileSystem(Stopper& stopper) : stopper_(stopper) {}

  // The tested open: read and write, regular files only (symbolic links followed), never blocks.
  // A file without the owner-write bit answers 5 even for root. Here and in OpenForReading a path
  // through a regular file reaches a member of an archive folder when folders are installed.
  int OpenExisting(File& file, const std::string& path);
  // An open for reading only, for what looks without changing (a listing, a view): regular files,
  // read-only ones included, never blocking. It does not look before it opens, one system call
  // fewer than OpenExisting: every caller has just seen a regular file under the name (a directory
  // search, a stat), and anything else found there now is closed unread. Any write fails with 150.
  // The caller tests the code.
  int OpenForReading(File& file, const std::string& path);
  // Whether the tested open would refuse this file with 5, decided on the open file without
  // opening it for writing: no owner-write bit (even for root), or no right to write it (another
  // user's file, an immutable one). A read-only file system is not such a refusal: there the open
  // succeeds and the first write fails with 150.
  bool RefusesWriting(File& file);
  // An open for writing a file the program makes (an image), created when absent: regular files
  // only, nothing cut yet, so the caller can first check that it is not a file it must keep.
  int OpenForMaking(File& file, const std::string& path);
  // An exclusive advisory lock (flock) on the open file, held until it is closed. False when
  // another process holds a lock on it: like a file held open by another program on DOS, the
  // caller then leaves it alone. Never waits.
  [[nodiscard]] bool LockExclusive(File& file, const Where& where = Where::current());
  // The file as it is now.
  FileIdentity Identify(File& file, const Where& where = Where::current());
  // The regular file at `path` on disk as it is now, without opening it; none when the kernel
  // finds no regular file there (nor for a path through an archive folder).
  static std::optional<FileIdentity> IdentifyOnDisk(const std::string& path);
  // The first bytes of the regular file at `path` on disk, up to the buffer's size, by one open
  // and one read, without a look first: how many were read, or none when the kernel finds no
  // regular file there to read (nor for a path through an archive folder).
  static std::optional<std::size_t> ReadHeadOnDisk(const std::string& path,
                                                   std::span<std::uint8_t> buffer);
  // Reads `count` bytes at `position`; fewer (the file is shorter) stops with 100.
  void ReadAt(File& file, std::uint64_t position, void* buffer, std::size_t count,
              const Where& where = Where::current());
  // Writes `count` bytes at `position`, extending the file when they reach past its end.
  void WriteAt(File& file, std::uint64_t position, const void* buffer, std::size_t count,
               const Where& where = Where::current());
  // Sets the file's length: the bytes from `length` on are gone.
  void CutTo(File& file, std::uint64_t length, const Where& where = Where::current());
  // Waits until everything written to the file is on the disk.
  void FlushToDisk(File& file, const Where& where = Where::current());
  void CloseFile(File& file, const Where& where = Where::current());

  // Registers a step that puts things back should an operation fail before the guard goes out of
  // scope. Steps run newest first, just before the run-time stop; they must not fail themselves,
  // so they ignore errors.
  [[nodiscard]] UndoGuard UndoOnFailure(std::function<void()> undo);
  // Writes `bytes` back at `position` and sets the length to `length`, ignoring failure: the undo
  // of a change to a file's tail.
  void PutBack(File& file, std::uint64_t position, std::span<const std::uint8_t> bytes,
               std::uint64_t length);

  // Ends the program with a run-time error, after the registered undo steps.
  [[noreturn]] void Fail(int code, const Where& where);

 private:
  int OpenMember(File& file, const std::string& path, MemberAccess access);
  // Closes what the file had open, quietly: the opens reuse a File.
  static void Close(File& file);

  Stopper& stopper_;
  std::vector<std::pair<int, std::function<void()>>> undos_;
  int lastUndoId_ = 0;
};

}  // namespace kolvare
