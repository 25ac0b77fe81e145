// What every fuzz target does when an invariant breaks (say which and abort, so libFuzzer keeps
// the input as a crash), and the scratch directory and whole-file reads and writes the
// file-driving targets check with.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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
