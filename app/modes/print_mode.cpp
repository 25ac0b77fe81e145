// Text goes out as the picture's rows settle; an inline image is drawn from the whole picture by
// the same pixel printer as --render.
#include "app/modes/print_mode.h"

#include <optional>
#include <string>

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

// Rows go out as they settle, 64 KiB of text at a time, and the rest once the picture is read.
class TextPrinter {
 public:
  TextPrinter(ScriptRun& run, ColourDepth depth) : run_(run), depth_(depth) {}

  void Print(const ArtPicture& picture, int endRow, bool last) {
    if (!writer_) writer_.emplace(picture, depth_);
    for (; printed_ < endRow; ++printed_) {
      writer_->AppendRow(text_, printed_);
      if (text_.size() >= kBlockBytes) Flush();
    }
    if (last) Flush();
  }

 private:
  void Flush() {
    if (!text_.empty()) run_.Write(text_);
    text_.clear();
  }

  ScriptRun& run_;
  ColourDepth depth_;
  std::optional<PictureTextWriter> writer_;
  std::string text_;
  int printed_ = 0;
};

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
  if (command.graphics != Graphics::Text) {
    WithCommandPicture(command, run, path, [&](const ArtPicture& picture, const FileIdentity&) {
      PrintImage(command, run, path, picture);
    });
    return;
  }
  TextPrinter printer(run, command.colours ? *command.colours : TerminalColourDepth());
  WithSettlingPicture(
      command, run, path,
      [&](const ArtPicture& picture, int settled) { printer.Print(picture, settled, false); },
      [&](const ArtPicture& picture, const FileIdentity&) {
        printer.Print(picture, picture.grid.Height(), true);
      });
}

}  // namespace

void PrintArt(const ScriptCommand& command, ScriptRun& run) {
  const std::string& path = command.paths.front();
  if (IsFileOperand(run, path)) run.ForFile(path, [&] { Print(command, run, path); });
}

}  // namespace kolvare
