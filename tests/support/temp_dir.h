// A fresh temporary directory per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kolvare::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path of `name` inside the directory, as text.
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);
// Every regular file under `directory`, links followed, by path: its mode and bytes.
std::map<std::string, std::string> DiskState(const std::filesystem::path& directory);

}  // namespace kolvare::testing
