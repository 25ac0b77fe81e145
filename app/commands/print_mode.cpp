// Text goes out as the picture's rows settle; an inline image is drawn from the whole picture by
// the same pixel printer as --render, a sixel image written band by band as it is encoded.
#include "app/commands/print_mode.h"

#include <string>

#include "app/commands/change_report.h"
#include "app/commands/command_picture.h"
#include "app/commands/command_pixels.h"
#include "app/commands/played_screen.h"
#include "app/commands/text_printer.h"
#include "art/not_text_kinds.h"
#include "art/printers/inline_image.h"
#include "art/printers/picture_text.h"
#include "art/printers/scaled_pixels.h"
#include "art/printers/sixel_image.h"
#include "platform/system/reset_on_ending.h"
#include "platform/terminal/output_pixels.h"
#include "platform/terminal/terminal_capabilities.h"

namespace kolvare {
namespace {

// The width asked for, else fitted to the terminal written to, else as drawn.
PixelScale ImageScale(const ScriptCommand& command, int width) {
  if (command.imageWidth) return ScaleToWidth(width, *command.imageWidth);
  const int room = OutputPixelWidth();
  return room > 0 ? FitScale(width, room) : PixelScale{};
}

void PrintImage(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                const ArtPicture& picture) {
  const std::optional<CellFont> font = CommandFont(command, run, path, picture);
  if (!font) return;
  if (!font->askedFor.empty()) run.Note(path, "font " + FontReport(*font));
  const PixelPicture drawn(picture, *font, CommandLayout(command, picture));
  const ScaledPixels pixels(drawn, ImageScale(command, drawn.Width()));
  if (command.graphics == Graphics::Sixel) {
    if (WriteSixelImage(pixels, 0, pixels.Height(),
                        [&run](std::string_view text) { run.Write(text); })) {
      run.Write("\n");
    } else {
      run.Problem(path, "the image is too large to encode");
    }
    return;
  }
  std::string image;
  if (const std::string png = PngOf(pixels); !png.empty()) {
    image = command.graphics == Graphics::Kitty ? KittyImage(png)
                                                : ItermImage(png, pixels.Width(), pixels.Height());
  }
  if (image.empty()) {
    run.Problem(path, "the image is too large to encode");
    return;
  }
  run.Write(image + "\n");
}

// Rows written as the line brings the bytes that draw them, each flushed at once.
void PrintPaced(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  const ResetOnEnding reset(kTerminalReset);
  std::optional<PictureTextWriter> writer;
  int written = 0;
  std::string text;
  const auto write = [&](const ArtPicture& picture, int settled) {
    if (!writer)
      writer.emplace(picture, command.colours ? *command.colours : TerminalColourDepth());
    text.clear();
    for (; written < settled; ++written) writer->AppendRow(text, written);
    if (text.empty()) return true;
    run.Write(text);
    if (run.Flush()) return true;
    reset.OutputClosed();
    return false;
  };
  WithPacedPicture(command, run, path, *command.baud, write,
                   [&](const ArtPicture& picture, const FileIdentity&) {
                     if (write(picture, picture.grid.Height())) run.Flush();
                   });
}

void Print(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  if (command.graphics == Graphics::Text && command.baud) {
    const std::unique_ptr<PictureReader> reader = OpenPacedPicture(command, run, path);
    if (!reader) return;
    if (reader->Settings().format == ArtFormat::NotTextMode) {
      run.Problem(path, NotTextNote(reader->Settings().notText));
    } else if (reader->Animated()) {
      PrintPlayedScreen(command, run, *reader);
    } else {
      PrintPaced(command, run, path);
    }
    return;
  }
  if (command.graphics != Graphics::Text) {
    WithCommandPicture(command, run, path, [&](const ArtPicture& picture, const FileIdentity&) {
      PrintImage(command, run, path, picture);
    });
    return;
  }
  TextPrinter printer(run, command.colours ? *command.colours : TerminalColourDepth());
  WithSettlingPicture(
      command, run, path,
      [&](const ArtPicture& picture, int settled) { printer.Take(picture, settled); },
      [&](const ArtPicture& picture, const FileIdentity&) {
        printer.Take(picture, picture.grid.Height());
        printer.Finish();
      });
}

}  // namespace

void PrintArt(const ScriptCommand& command, ScriptRun& run) {
  const std::string& path = command.paths.front();
  if (IsFileOperand(run, path)) run.ForFile(path, [&] { Print(command, run, path); });
}

}  // namespace kolvare
