// F3's first screen as pixels against F3's first screen as text, on the real binary on a
// pseudo-terminal of 80x25 cells of 8x16 pixels: one program is answered as an xterm that draws
// sixel, the other as a terminal that draws none. Each turn times the F3 key to the last byte of
// the screen (the end of the sixel image; the status row's "Esc" for text), then Esc. The bytes of
// a pixel screen are reported beside the figure.
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/pty_program.h"

namespace kolvare::bench {
namespace {

constexpr const char* kF3 = "\x1bOR";
constexpr const char* kEsc = "\x1b";
constexpr const char* kSixelAnswer = "\x1b[?62;4;22c";
constexpr const char* kTextAnswer = "\x1b[?1;2c";
constexpr const char* kImageEnd = "\x1b\\";

// Starts the program on the piece and opens F3 once, answering the terminal question as
// `answer`; the program asks only that first time.
void OpenOnce(PtyProgram& program, const char* answer, const char* screenEnd) {
  program.OutputUntilQuiet();
  program.Send(kF3);
  program.OutputUntil("\x1b[c");
  program.Send(answer);
  program.OutputUntil(screenEnd);
  program.Send(kEsc);
  program.OutputUntilQuiet(std::chrono::milliseconds(100));
}

std::size_t ShowFirstScreen(PtyProgram& program, const char* screenEnd) {
  program.Send(kF3);
  return program.OutputUntil(screenEnd).size();
}

void BM_ViewerFirstPixelScreen(benchmark::State& state) {
  BenchDirectory directory;
  std::filesystem::copy_file(KOLVARE_SOURCE_DIR "/examples/pack/NEON.ANS", directory / "NEON.ANS");
  const std::string here = directory.Path().string();
  PtyProgram pixels(KOLVARE_BINARY, {"NEON.ANS"}, here, PtyProgram::Pixels::Said);
  PtyProgram text(KOLVARE_BINARY, {"NEON.ANS"}, here, PtyProgram::Pixels::Said);
  try {
    OpenOnce(pixels, kSixelAnswer, kImageEnd);
    OpenOnce(text, kTextAnswer, "Esc");
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());  // no image: the console fonts are missing
    return;
  }
  PairedTiming timing;
  std::size_t pixelBytes = 0;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { pixelBytes = ShowFirstScreen(pixels, kImageEnd); },
        [&] {
          pixels.Send(kEsc);
          pixels.OutputUntilQuiet(std::chrono::milliseconds(50));
        },
        [&] { ShowFirstScreen(text, "Esc"); },
        [&] {
          text.Send(kEsc);
          text.OutputUntilQuiet(std::chrono::milliseconds(50));
        });
  }
  state.counters["bytes_per_pixel_screen"] = static_cast<double>(pixelBytes);
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {5, Bound::AtMost, "x the text first screen"});
}

BENCHMARK(BM_ViewerFirstPixelScreen)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
