// DOS file services on Linux. OpenExisting answers with a DOS failure code that the caller tests;
// every other operation that fails ends the program through the run-time stop, naming its call
// site. Positions and sizes are 64-bit. The DOS read-only attribute is the owner-write bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/run_time_error.h"
#include "platform/stopper.h"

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
};

class FileSystem {
 public:
  explicit FileSystem(Stopper& stopper) : stopper_(stopper) {}

  int OpenExisting(File& file, const std::string& path);
  void CreateEmpty(File& file, const std::string& path, const Where& where = Where::current());
  std::uint64_t FileLength(File& file, const Where& where = Where::current());
  void SeekTo(File& file, std::uint64_t position, const Where& where = Where::current());
  void ReadBytes(File& file, void* buffer, std::size_t count,
                 const Where& where = Where::current());
  void WriteBytes(File& file, const void* buffer, std::size_t count,
                  const Where& where = Where::current());
  std::uint8_t ReadByte(File& file, const Where& where = Where::current());
  void WriteByte(File& file, std::uint8_t value, const Where& where = Where::current());
  void CloseFile(File& file, const Where& where = Where::current());
  void RemoveFile(const std::string& path, const Where& where = Where::current());
  void RenameFile(const std::string& from, const std::string& to,
                  const Where& where = Where::current());

  // Ends the program with a run-time error.
  [[noreturn]] void Fail(int code, const Where& where);
  Stopper& StopperInUse() { return stopper_; }

 private:
  Stopper& stopper_;
};

}  // namespace kolvare
