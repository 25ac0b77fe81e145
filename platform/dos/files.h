// DOS file services on Linux. OpenExisting and CreateNew answer with a DOS failure code that the
// caller tests; every other operation that fails ends the program through the run-time stop,
// naming its call site, after running the undo steps a rewrite registered so the original file is
// left whole. Positions and sizes are 64-bit. The DOS read-only attribute is the owner-write bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/run_time_error.h"
#include "platform/dos/stopper.h"

namespace kolvare {

// An open file; closed on destruction if the program did not close it (tests that stop early).
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  const std::string& Path() const { return path_; }

 private:
  friend class FileSystem;
  int descriptor_ = -1;
  std::string path_;
  // Opened for reading only because its file system is mounted read-only: like a DOS
  // write-protected disk, the open succeeds and the first write fails with 150.
  bool writeProtected_ = false;
};

class FileSystem {
 public:
  // Withdraws its undo step when it goes out of scope, so a finished rewrite leaves none behind.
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
  // A file without the owner-write bit answers 5 even for root.
  int OpenExisting(File& file, const std::string& path);
  // An open for reading only, regular files only, for a view that never writes: a read-only file
  // opens too. The caller tests the code.
  int OpenForReading(File& file, const std::string& path);
  // The same open where the program does not test the result: a failure ends the program.
  void ReopenExisting(File& file, const std::string& path, const Where& where = Where::current());
  // Creates `path` for writing, truncating an existing file.
  void CreateEmpty(File& file, const std::string& path, const Where& where = Where::current());
  // Creates `path` for writing, readable by the owner only. Never opens an existing name and never
  // follows a symbolic link: a taken name answers 80. The caller tests the code.
  int CreateNew(File& file, const std::string& path);
  std::uint64_t FileLength(File& file, const Where& where = Where::current());
  void SeekTo(File& file, std::uint64_t position, const Where& where = Where::current());
  void ReadBytes(File& file, void* buffer, std::size_t count,
                 const Where& where = Where::current());
  void WriteBytes(File& file, const void* buffer, std::size_t count,
                  const Where& where = Where::current());
  std::uint8_t ReadByte(File& file, const Where& where = Where::current());
  void WriteByte(File& file, std::uint8_t value, const Where& where = Where::current());
  // Copies `count` bytes from the current position of `from` to that of `to`, in large blocks.
  void CopyBytes(File& from, File& to, std::uint64_t count, const Where& where = Where::current());
  // Waits until everything written to the file is on the disk.
  void FlushToDisk(File& file, const Where& where = Where::current());
  void CloseFile(File& file, const Where& where = Where::current());
  void RemoveFile(const std::string& path, const Where& where = Where::current());
  void RenameFile(const std::string& from, const std::string& to,
                  const Where& where = Where::current());

  // Registers a step that puts things back (removes a temporary copy, cuts an append back) should
  // an operation fail before the guard goes out of scope. Steps run newest first, just before the
  // run-time stop; they must not fail themselves, so they ignore errors.
  [[nodiscard]] UndoGuard UndoOnFailure(std::function<void()> undo);
  // Sets the file's length back to `length`, ignoring failure: the undo of an append.
  void CutBack(File& file, std::uint64_t length);

  // Ends the program with a run-time error, after the registered undo steps.
  [[noreturn]] void Fail(int code, const Where& where);
  Stopper& StopperInUse() { return stopper_; }

 private:
  Stopper& stopper_;
  std::vector<std::pair<int, std::function<void()>>> undos_;
  int lastUndoId_ = 0;
};

}  // namespace kolvare
