// The font files of Debian's packages, found at run time: the console fonts of console-data and
// console-setup-linux in /usr/share/consolefonts, fonts-amiga's outline font in
// /usr/share/fonts/truetype/amiga (KOLVARE_FONT_DIR names one directory holding them all in
// place of both), read through the file services like every other file. A file is read once
// however often it is asked for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/printers/cell_font.h"
#include "platform/dos/files.h"

namespace kolvare {

class ConsoleFontShelf : public FontShelf {
 public:
  explicit ConsoleFontShelf(FileSystem& files);
  // From the first directory that holds it.
  std::optional<std::string> FileBytes(std::string_view fileName) override;
  // The directory of the console fonts.
  const std::string& Directory() const { return directories_.front(); }

 private:
  std::optional<std::string> Read(const std::string& path);

  FileSystem& files_;
  std::vector<std::string> directories_;
  std::map<std::string, std::optional<std::string>, std::less<>> read_;
};

// What to say when no font at all is found.
std::string MissingFontsText(const ConsoleFontShelf& shelf);

}  // namespace kolvare
