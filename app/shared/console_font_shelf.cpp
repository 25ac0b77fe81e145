#include "app/shared/console_font_shelf.h"

#include <cstdlib>

namespace kolvare {
namespace {

constexpr std::uint64_t kMostFontFileBytes = 1024 * 1024;

}  // namespace

ConsoleFontShelf::ConsoleFontShelf(FileSystem& files) : files_(files) {
  const char* directory = std::getenv("KOLVARE_FONT_DIR");
  if (directory != nullptr && *directory != '\0') {
    directories_ = {directory};
  } else {
    directories_ = {"/usr/share/consolefonts", "/usr/share/fonts/truetype/amiga"};
  }
}

std::optional<std::string> ConsoleFontShelf::Read(const std::string& path) {
  File file;
  if (files_.OpenForReading(file, path) != 0) return std::nullopt;
  std::optional<std::string> bytes;
  const std::uint64_t length = file.OpenedAs().length;
  if (length <= kMostFontFileBytes) {
    bytes.emplace(static_cast<std::size_t>(length), '\0');
    files_.ReadAt(file, 0, bytes->data(), bytes->size());
  }
  files_.CloseFile(file);
  return bytes;
}

std::optional<std::string> ConsoleFontShelf::FileBytes(std::string_view fileName) {
  if (const auto found = read_.find(fileName); found != read_.end()) return found->second;
  std::optional<std::string> bytes;
  for (const std::string& directory : directories_)
    if ((bytes = Read(directory + "/" + std::string(fileName)))) break;
  return read_.emplace(std::string(fileName), std::move(bytes)).first->second;
}

std::string MissingFontsText(const ConsoleFontShelf& shelf) {
  return "no console font in " + shelf.Directory() +
         " (Debian's console-data and console-setup-linux hold them)";
}

}  // namespace kolvare
