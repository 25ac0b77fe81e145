// The console fonts of Debian's console-data and console-setup-linux packages, found at run time
// in /usr/share/consolefonts (KOLVARE_FONT_DIR names another directory) and read through the
// file services like every other file. A file is read once however often it is asked for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "art/printers/cell_font.h"
#include "platform/dos/files.h"

namespace kolvare {

class ConsoleFontShelf : public FontShelf {
 public:
  explicit ConsoleFontShelf(FileSystem& files);
  std::optional<std::string> FileBytes(std::string_view fileName) override;
  const std::string& Directory() const { return directory_; }

 private:
  FileSystem& files_;
  std::string directory_;
  std::map<std::string, std::optional<std::string>, std::less<>> read_;
};

// What to say when no font at all is found.
std::string MissingFontsText(const ConsoleFontShelf& shelf);

}  // namespace kolvare
