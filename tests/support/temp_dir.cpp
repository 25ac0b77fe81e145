/*
 * Gives a test its own directory and reads, writes and snapshots files in it. Failures while
 * setting up or using files throw, while those during removal are ignored.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kolvare::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolvare-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the string holds the real path only after
  // this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Passed to the calls below so that they report here instead of throwing out of a destructor.
  std::error_code ignored;
  // Tests take write permission away; give it back so everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Permission is restored before the iterator steps on and tries to enter the directory. Links
    // are left out because the change would reach their target, which may lie outside.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::map<std::string, std::string> DiskState(const std::filesystem::path& directory) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!std::filesystem::is_regular_file(entry.path())) continue;
    struct stat status {};
    stat(entry.path().c_str(), &status);
    // The mask drops the file type, and the mode is written in decimal: 0644 gives "420:" and then
    // the bytes.
    state[entry.path().string()] =
        std::to_string(status.st_mode & 07777) + ":" + ReadWholeFile(entry.path().string());
  }
  return state;
}

}  // namespace kolvare::testing
