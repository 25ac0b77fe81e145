// What every fuzz target does when an invariant breaks (say which and abort, so libFuzzer keeps
// the input as a crash), the archive readers' name and content rules, and the scratch directory
// and whole-file reads and writes the file-driving targets check with.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "pack/method_decoder.h"

namespace kolvare {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Expect(bool holds, const char* what) {
  if (!holds) Broken(what);
}

// The fuzzer's own directory, in memory where /dev/shm allows: made once per run and removed
// with everything in it at exit. Ends with a slash.
inline const std::string& FuzzDirectory() {
  static const std::string directory = [] {
    const bool shm = access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/kolvare-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Broken("no scratch directory");
    return pattern + "/";
  }();
  static const int removedAtExit =
      std::atexit([] { std::filesystem::remove_all(FuzzDirectory()); });
  (void)removedAtExit;
  return directory;
}

// Whether a member's name stays inside its archive, said independently of the readers' own rule.
inline bool StaysInside(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (const char byte : name)
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) return false;
  for (std::size_t at = 0; (at = name.find("..", at)) != std::string_view::npos; at += 2) {
    const bool starts = at == 0 || name[at - 1] == '/' || name[at - 1] == '\\';
    const bool ends = at + 2 == name.size() || name[at + 2] == '/' || name[at + 2] == '\\';
    if (starts && ends) return false;
  }
  return true;
}

// A member a reader let through: its name stays inside the archive, and `read` (which hands its
// content to a sink and answers its problem) never gives more than `size`, nor less when it says
// the member is whole and the member `holdsContent`.
template <typename Read>
void CheckMember(std::string_view name, std::uint64_t size, bool holdsContent, Read read) {
  Expect(StaysInside(name), "a member let through stays inside the archive");
  std::uint64_t produced = 0;
  const std::string problem = read([&](std::span<const std::uint8_t> piece) {
    produced += piece.size();
    Expect(produced <= size, "no more content than the member's size");
    return true;
  });
  Expect(!problem.empty() || !holdsContent || produced == size,
         "a whole member is exactly its size");
}

// Runs a method decoder, checking what it hands on against the size it was given.
inline std::string CheckedDecode(MethodDecoder decoder, std::span<const std::uint8_t> stored,
                                 std::uint64_t size) {
  std::uint64_t produced = 0;
  const std::string problem = decoder(stored, size, [&](std::span<const std::uint8_t> piece) {
    produced += piece.size();
    Expect(produced <= size, "no more content than its size");
    return true;
  });
  Expect(!problem.empty() || produced == size, "whole content is exactly its size");
  return problem;
}

inline std::string FileBytes(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  Expect(in != nullptr, "the file exists under its name");
  std::string bytes;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
  std::fclose(in);
  return bytes;
}

inline void PutFile(const std::string& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Expect(out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(),
         "the input can be written");
  std::fclose(out);
}

}  // namespace kolvare
