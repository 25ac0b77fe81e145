// Playback time is counted in ticks of 2/100 s, not read from a clock: the animation of a file is
// the same on every run, however fast the machine draws it.
#include "app/commands/animate_mode.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "app/commands/command_picture.h"
#include "app/commands/command_pixels.h"
#include "app/shared/picture_source.h"
#include "art/line_pacer.h"
#include "art/not_text_kinds.h"
#include "art/playback_window.h"
#include "art/printers/animation_encoder.h"
#include "art/printers/pixel_picture.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

constexpr nanoseconds kTick = std::chrono::milliseconds(20);
constexpr FrameTime kTickTime{2, 100};
// The last screen is held this long, for players that loop whatever the file says.
constexpr FrameTime kHoldTime{500, 100};
constexpr FrameTime kBlinkTime{kBlinkPhaseFrames, kVgaFrameRate};
constexpr std::size_t kSinkBlockBytes = 64 * 1024;

std::optional<AnimationFormat> FormatOfName(const std::string& name) {
  const auto endsWith = [&name](std::string_view extension) {
    return name.size() >= extension.size() &&
           std::equal(extension.rbegin(), extension.rend(), name.rbegin(),
                      [](char one, char other) { return one == std::tolower(other); });
  };
  if (endsWith(".gif")) return AnimationFormat::Gif;
  if (endsWith(".webp")) return AnimationFormat::Webp;
  if (endsWith(".png")) return AnimationFormat::Apng;
  return std::nullopt;
}

using FrameSeen = std::function<void(long tick, const CellBox& changed)>;

// Plays the picture on the tick grid: tick 0 with the whole screen, then each tick it changed.
void PlayOnTicks(PictureReader& reader, PlaybackWindow& window, LineSpeed speed,
                 const FrameSeen& seen) {
  const LinePacer pacer(speed, nanoseconds(0));
  reader.ReadBytes(pacer.BytesDue(nanoseconds(0)));
  window.Take(reader.Picture(), reader.CursorRow());
  const ArtGrid& screen = window.Screen().grid;
  seen(0, {0, 0, screen.Width() - 1, screen.Height() - 1});
  for (long tick = 1; !reader.Complete(); ++tick) {
    reader.ReadBytes(pacer.BytesDue(tick * kTick));
    if (window.Take(reader.Picture(), reader.CursorRow())) seen(tick, window.Changed());
  }
}

// The canvas drawn from the screen where `changed` says, and the pixels that covers.
class FrameCanvas {
 public:
  FrameCanvas(const CellFont& font, PixelLayout layout, const ArtPicture& screen)
      : font_(font), layout_(layout) {
    const PixelPicture pixels(screen, font_, layout_);
    canvas_.width = pixels.Width();
    canvas_.height = pixels.Height();
    canvas_.rgb.resize(static_cast<std::size_t>(canvas_.width) * canvas_.height * 3);
  }
  const AnimationCanvas& Canvas() const { return canvas_; }

  PixelBox Draw(const ArtPicture& screen, const CellBox& changed,
                BlinkPhase phase = BlinkPhase::On) {
    PixelLayout layout = layout_;
    layout.blink = phase;
    const PixelPicture pixels(screen, font_, layout);
    // Stretched, a pixel row shows source row y * plain / height: a row of cells reaches a pixel
    // row further either way.
    const long plain = static_cast<long>(screen.grid.Height()) * font_.height;
    const long height = canvas_.height;
    const int top = static_cast<int>(
        std::max(0L, static_cast<long>(changed.firstRow) * font_.height * height / plain - 1));
    const int bottom = static_cast<int>(std::min(
        height,
        ((static_cast<long>(changed.lastRow) + 1) * font_.height * height + plain - 1) / plain +
            1));
    for (int y = top; y < bottom; ++y)
      pixels.DrawRow(y, &canvas_.rgb[static_cast<std::size_t>(y) * canvas_.width * 3]);
    const int left = changed.firstColumn * layout_.letterWidth;
    const int right = std::min(canvas_.width, (changed.lastColumn + 1) * layout_.letterWidth);
    return {left, top, right - left, bottom - top};
  }

 private:
  const CellFont& font_;
  PixelLayout layout_;
  AnimationCanvas canvas_;
};

// The bytes to the output a block at a time, so the encoders' small writes cost no system call.
class OutputSink {
 public:
  OutputSink(ScriptRun& run, File* file) : run_(run), file_(file) {}
  bool Take(std::string_view bytes) {
    held_.append(bytes);
    if (held_.size() >= kSinkBlockBytes) Flush();
    return true;
  }
  void Flush() {
    if (file_ == nullptr) {
      run_.Write(held_);
    } else {
      run_.Files().WriteAt(*file_, written_, held_.data(), held_.size());
    }
    written_ += held_.size();
    held_.clear();
  }

 private:
  ScriptRun& run_;
  File* file_;
  std::string held_;
  std::uint64_t written_ = 0;
};

struct Counted {
  int frames = 0;
  bool blinking = false;  // a still picture with blinking cells: two phases instead
};

bool Encode(AnimationEncoder& encoder, PictureReader& reader, FrameCanvas& canvas, LineSpeed speed,
            const Counted& counted) {
  PlaybackWindow window(reader.Settings().width);
  bool written = true;
  if (counted.blinking) {
    PlayOnTicks(reader, window, speed, [&](long, const CellBox& changed) {
      written = encoder.Add(canvas.Canvas(), canvas.Draw(window.Screen(), changed), kBlinkTime);
    });
    const ArtGrid& screen = window.Screen().grid;
    const CellBox whole{0, 0, screen.Width() - 1, screen.Height() - 1};
    return written &&
           encoder.Add(canvas.Canvas(), canvas.Draw(window.Screen(), whole, BlinkPhase::Off),
                       kBlinkTime) &&
           encoder.Finish();
  }
  PixelBox pending;
  long pendingTick = -1;
  PlayOnTicks(reader, window, speed, [&](long tick, const CellBox& changed) {
    if (pendingTick >= 0 && written) {
      const auto ticks = static_cast<std::uint32_t>(tick - pendingTick);
      written = encoder.Add(canvas.Canvas(), pending, {kTickTime.numerator * ticks, 100});
    }
    pending = canvas.Draw(window.Screen(), changed);
    pendingTick = tick;
  });
  return written && encoder.Add(canvas.Canvas(), pending, kHoldTime) && encoder.Finish();
}

}  // namespace

void AnimateArt(const ScriptCommand& command, ScriptRun& run, const std::string& path) {
  const std::string output = command.output.empty() ? path + ".gif" : command.output;
  const std::optional<AnimationFormat> format =
      output == "-" ? AnimationFormat::Gif : FormatOfName(output);
  if (!format) {
    run.Problem(output, "an animation's name ends in .gif, .webp or .png");
    return;
  }
  const LineSpeed speed = command.baud.value_or(kDefaultLineSpeed);
  const std::unique_ptr<PictureReader> counting = OpenPacedPicture(command, run, path);
  if (!counting) return;
  if (counting->Settings().format == ArtFormat::NotTextMode) {
    run.Problem(path, NotTextNote(counting->Settings().notText));
    return;
  }
  Counted counted;
  PlaybackWindow window(counting->Settings().width);
  PlayOnTicks(*counting, window, speed, [&](long, const CellBox&) { ++counted.frames; });
  if (counting->Picture().unreadable) {
    run.Problem(path, "not a picture of the format its record or name gives");
    return;
  }
  if (counted.frames == 1 && BlinksAnywhere(window.Screen(), window.Screen().iceColours))
    counted = {2, true};
  const std::optional<CellFont> font = CommandFont(command, run, path, counting->Picture());
  if (!font) return;
  const std::unique_ptr<PictureReader> drawing = OpenPacedPicture(command, run, path);
  if (!drawing) return;
  FrameCanvas canvas(*font, CommandLayout(command, counting->Picture()), window.Screen());
  const AnimationCanvas& pixels = canvas.Canvas();
  const std::string report = std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                             " pixels, " + std::to_string(counted.frames) + " frames at " +
                             SpeedText(speed) + ", font " + FontReport(*font);
  const auto encode = [&](File* file) {
    OutputSink sink(run, file);
    const std::unique_ptr<AnimationEncoder> encoder =
        MakeAnimationEncoder(*format, pixels.width, pixels.height, counted.frames,
                             counted.blinking ? Looping::Forever : Looping::Once,
                             [&sink](std::string_view bytes) { return sink.Take(bytes); });
    const bool made = Encode(*encoder, *drawing, canvas, speed, counted);
    sink.Flush();
    if (!made) run.Problem(path, "the animation could not be encoded");
    if (encoder->Quantised())
      run.Note(path, "24-bit colours reduced to GIF's palette (6 reds, 7 greens, 6 blues)");
    return made;
  };
  if (output == "-") {
    if (encode(nullptr)) run.Note(path, report);
    return;
  }
  run.ForFile(output, [&] {
    FileSystem& files = run.Files();
    File file;
    if (const int code = files.OpenForMaking(file, output); code != 0) {
      run.Problem(output, DosErrorText(code));
      return;
    }
    const FileIdentity art = drawing->Identity();
    if (file.OpenedAs().device == art.device && file.OpenedAs().inode == art.inode) {
      files.CloseFile(file);
      run.Problem(path, "the image would replace the art file itself");
      return;
    }
    files.CutTo(file, 0);
    const bool made = encode(&file);
    files.CloseFile(file);
    if (made) run.Write(output + ": " + report + "\n");
  });
}

}  // namespace kolvare
