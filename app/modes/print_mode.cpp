// Rows are written from the finished grid, 64 KiB of text at a time: the interpreter may still move
// up and redraw until its input ends. An inline image is drawn by the same pixel printer as
// --render.
#include "app/modes/print_mode.h"

#include "app/modes/change_report.h"
#include "app/modes/command_picture.h"
#include "app/modes/command_pixels.h"
#include "art/inline_image.h"
#include "art/picture_text.h"
#include "art/sixel_image.h"
#include "platform/terminal/terminal_capabilities.h"

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

void PrintText(const ScriptCommand& command, ScriptRun& run, const ArtPicture& picture) {
  const ColourDepth depth = command.colours ? *command.colours : TerminalColourDepth();
  PictureTextWriter writer(picture, depth);
  std::string text;
  for (int index = 0; index < picture.grid.Height(); ++index) {
    writer.AppendRow(text, index);
    if (text.size() >= kBlockBytes || index + 1 == picture.grid.Height()) {
      run.Write(text);
      text.clear();
    }
  }
}

void PrintImage(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                const ArtPicture& picture) {
  const std::optional<CellFont> font = CommandFont(command, run, path, picture);
  if (!font) return;
  if (!font->askedFor.empty()) run.Note(path, "font " + FontReport(*font));
  const PixelPicture pixels(picture, *font, CommandLayout(command, picture));
  std::string image;
  if (command.graphics == Graphics::Sixel) {
    image = SixelImage(pixels, 0, pixels.Height());
  } else if (const std::string png = PngOf(pixels); !png.empty()) {
    image = command.graphics == Graphics::Kitty ? KittyImage(png)
                                                : ItermImage(png, pixels.Width(), pixels.Height());
  }
  if (image.empty()) {
    run.Problem(path, "the image is too large to encode");
    return;
  }
  run.Write(image + "\n");
}

void Print(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  WithCommandPicture(command, run, path, [&](const ArtPicture& picture, const FileIdentity&) {
    if (command.graphics == Graphics::Text) {
      PrintText(command, run, picture);
    } else {
      PrintImage(command, run, path, picture);
    }
  });
}

}  // namespace

void PrintArt(const ScriptCommand& command, ScriptRun& run) {
  const std::string& path = command.paths.front();
  if (IsFileOperand(run, path)) run.ForFile(path, [&] { Print(command, run, path); });
}

}  // namespace kolvare
