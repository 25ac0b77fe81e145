#include "app/shared/console_font_shelf.h"

#include <cstdlib>

namespace kolvare {
namespace {

constexpr std::uint64_t kMostFontFileBytes = 1024 * 1024;

}  // namespace

ConsoleFontShelf::ConsoleFontShelf(FileSystem& files) : files_(files) {
  const char* directory = std::getenv("KOLVARE_FONT_DIR");
  directory_ = directory != nullptr && *directory != '\0' ? directory : "/usr/share/consolefonts";
}

std::optional<std::string> ConsoleFontShelf::FileBytes(std::string_view fileName) {
  if (const auto found = read_.find(fileName); found != read_.end()) return found->second;
  std::optional<std::string> bytes;
  File file;
  if (files_.OpenForReading(file, directory_ + "/" + std::string(fileName)) == 0) {
    const std::uint64_t length = file.OpenedAs().length;
    if (length <= kMostFontFileBytes) {
      bytes.emplace(static_cast<std::size_t>(length), '\0');
      files_.ReadAt(file, 0, bytes->data(), bytes->size());
    }
    files_.CloseFile(file);
  }
  return read_.emplace(std::string(fileName), std::move(bytes)).first->second;
}

std::string MissingFontsText(const ConsoleFontShelf& shelf) {
  return "no console font in " + shelf.Directory() +
         " (Debian's console-data and console-setup-linux hold them)";
}

}  // namespace kolvare
