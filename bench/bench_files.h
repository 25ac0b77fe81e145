// What the file benchmarks share: a scratch directory of their own, art files with a trailer built
// byte by byte, the bare system calls the trailer changes are measured against, and a stop that
// ends the run loudly, since a failing file operation in a benchmark is a fault, never a figure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dos/stopper.h"

namespace kolvare::bench {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// A fresh directory under TMPDIR (or /tmp), removed with its contents afterwards.
class BenchDirectory {
 public:
  BenchDirectory();
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  std::string operator/(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The comment block of `lines` lines (none when 0) and a record declaring them, as they end a file.
std::string TrailerBytes(int lines);
// Writes a file of `totalBytes`: art-like content ending in 1Ah, then TrailerBytes(lines).
void WriteArtFile(const std::string& path, std::uint64_t totalBytes, int lines);
// Creates the file when it is missing.
void AppendBytes(const std::string& path, std::string_view bytes);
std::uint64_t FileSize(const std::string& path);

// Waits until the file is on the disk, so a benchmark does not pay for writing it.
void FlushFile(const std::string& path);
// The baselines: the least a removal and a replacement can cost. Each opens the file, makes the one
// change (ftruncate to `length`; a positioned write of `bytes` at `position`), fsyncs and closes.
void CutAndFlush(const std::string& path, std::uint64_t length);
void WriteAtAndFlush(const std::string& path, std::uint64_t position, std::string_view bytes);

// ANSI art of `bytes` bytes, as drawing programs save it (defined with the art benchmarks); another
// `seed` draws another piece.
std::string AnsiArt(std::size_t bytes, unsigned seed = 1996);

class AbortingStopper : public Stopper {
 public:
  [[noreturn]] void Stop(int exitCode, std::string_view message) override;
};

}  // namespace kolvare::bench
