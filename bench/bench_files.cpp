// Plain POSIX calls only, so a baseline does no more and no less than the one change it stands
// for; a failing call throws, since a benchmark that measured a failure would mislead.
#include "bench/bench_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kolvare::bench {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

[[noreturn]] void Fault(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int OpenOrFault(const std::string& path, int flags, mode_t mode = 0) {
  const int descriptor = open(path.c_str(), flags | O_CLOEXEC, mode);
  if (descriptor < 0) Fault("open " + path);
  return descriptor;
}

void WriteAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = write(descriptor, bytes, count);
    if (n <= 0) Fault("write");
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

BenchDirectory::BenchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolvare-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fault("mkdtemp");
  path_ = pattern;
}

BenchDirectory::~BenchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TrailerBytes(int lines) {
  std::string trailer;
  if (lines > 0) {
    trailer = "COMNT";
    for (int line = 1; line <= lines; ++line)
      trailer += Padded("Comment line " + std::to_string(line), 64);
  }
  trailer += "SAUCE00";
  trailer += Padded("Benchmark piece", 35) + Padded("Artist", 20) + Padded("Group", 20);
  trailer += "19960704";
  trailer += std::string("\x00\x00\x10\x00", 4);  // FileSize, not looked at
  trailer += std::string("\x01\x01\x50\x00\x19\x00\x00\x00\x00\x00", 10);
  trailer += static_cast<char>(lines);
  trailer += '\x01';
  trailer += std::string(22, '\0');
  const std::size_t expected = 128 + (lines > 0 ? 5 + 64 * static_cast<std::size_t>(lines) : 0);
  if (trailer.size() != expected) throw std::logic_error("trailer bytes");
  return trailer;
}

void WriteArtFile(const std::string& path, std::uint64_t totalBytes, int lines) {
  const std::string trailer = TrailerBytes(lines);
  const int descriptor = OpenOrFault(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> block(kBlockBytes);
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = i % 81 == 80 ? '\n' : static_cast<char>(0xB0 + i % 3);  // shade blocks, by row
  std::uint64_t content = totalBytes - trailer.size() - 1;
  while (content > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(content, block.size()));
    WriteAll(descriptor, block.data(), n);
    content -= n;
  }
  WriteAll(descriptor, "\x1A", 1);
  WriteAll(descriptor, trailer.data(), trailer.size());
  close(descriptor);
}

void AppendBytes(const std::string& path, std::string_view bytes) {
  const int descriptor = OpenOrFault(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
  WriteAll(descriptor, bytes.data(), bytes.size());
  close(descriptor);
}

std::uint64_t FileSize(const std::string& path) {
  return std::filesystem::file_size(path);
}

void FlushFile(const std::string& path) {
  const int descriptor = OpenOrFault(path, O_RDONLY);
  if (fsync(descriptor) != 0) Fault("fsync " + path);
  close(descriptor);
}

void CutAndFlush(const std::string& path, std::uint64_t length) {
  const int descriptor = OpenOrFault(path, O_RDWR);
  if (ftruncate(descriptor, static_cast<off_t>(length)) != 0) Fault("ftruncate " + path);
  if (fsync(descriptor) != 0) Fault("fsync " + path);
  close(descriptor);
}

void WriteAtAndFlush(const std::string& path, std::uint64_t position, std::string_view bytes) {
  const int descriptor = OpenOrFault(path, O_RDWR);
  if (pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(position)) !=
      static_cast<ssize_t>(bytes.size())) {
    Fault("pwrite " + path);
  }
  if (fsync(descriptor) != 0) Fault("fsync " + path);
  close(descriptor);
}

void AbortingStopper::Stop(int exitCode, std::string_view message) {
  std::fprintf(stderr, "benchmark stopped with %d: %.*s\n", exitCode,
               static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace kolvare::bench
