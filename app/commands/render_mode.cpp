// The image is written into the file in place rather than renamed over it: the output may be a
// file the user keeps elsewhere (a link, another owner's directory) whose identity should stay.
// It is cut to its new length only after the check that it is not the art file.
#include "app/commands/render_mode.h"

#include "app/commands/animate_mode.h"
#include "app/commands/change_report.h"
#include "app/commands/command_picture.h"
#include "app/commands/command_pixels.h"
#include "art/printers/thumbnail.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

bool SameFile(const FileIdentity& one, const FileIdentity& other) {
  return one.device == other.device && one.inode == other.inode;
}

bool WriteImage(ScriptRun& run, const std::string& path, const std::string& output,
                const FileIdentity& art, const std::string& png) {
  FileSystem& files = run.Files();
  File file;
  if (const int code = files.OpenForMaking(file, output); code != 0) {
    run.Problem(output, DosErrorText(code));
    return false;
  }
  if (SameFile(file.OpenedAs(), art)) {
    files.CloseFile(file);
    run.Problem(path, "the image would replace the art file itself");
    return false;
  }
  files.CutTo(file, 0);
  files.WriteAt(file, 0, png.data(), png.size());
  files.CloseFile(file);
  return true;
}

void Render(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  WithCommandPicture(command, run, path, [&](const ArtPicture& picture, const FileIdentity& art) {
    const std::optional<CellFont> font = CommandFont(command, run, path, picture);
    if (!font) return;
    const PixelPicture pixels(picture, *font, CommandLayout(command, picture),
                              command.thumbnailWidth ? kThumbnailDrawn : DrawnRows{});
    std::optional<Thumbnail> thumbnail;
    if (command.thumbnailWidth)
      thumbnail.emplace(pixels, picture.grid.Height(),
                        ScaleToWidth(pixels.Width(), *command.thumbnailWidth));
    const PixelRows& image = thumbnail ? thumbnail->Image() : pixels;
    const std::string png = PngOf(image);
    if (png.empty()) {
      run.Problem(path, "the image is too large for PNG");
      return;
    }
    const std::string output = command.output.empty() ? path + ".png" : command.output;
    const std::string report = std::to_string(image.Width()) + "x" +
                               std::to_string(image.Height()) + " pixels, font " +
                               FontReport(*font);
    if (output == "-") {
      run.Write(png);
      run.Note(path, report);
      return;
    }
    bool written = false;
    run.ForFile(output, [&] { written = WriteImage(run, path, output, art, png); });
    if (written) run.Write(output + ": " + report + "\n");
  });
}

}  // namespace

void RenderArt(const ScriptCommand& command, ScriptRun& run) {
  const std::string& path = command.paths.front();
  if (!IsFileOperand(run, path)) return;
  run.ForFile(path, [&] {
    if (command.animate) {
      AnimateArt(command, run, path);
    } else {
      Render(command, run, path);
    }
  });
}

}  // namespace kolvare
