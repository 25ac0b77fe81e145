// --render --animate of a 1 MiB ANSiMation to GIF at 9600 bps (some 18 minutes of playback, a
// frame every 2/100 s), against --render of its last frame in the same run. The figure is the
// animation's peak resident memory, which must stay that of a screen whatever the file's length;
// frames written a second and the time against the still image are counters beside it.
#include <cstdio>
#include <string>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

// Screens of colourful ANSI, each cleared and redrawn at home, as an ANSiMation plays, then the
// record that types it as one.
std::string Ansimation(std::uint64_t bytes) {
  std::string art;
  for (int screen = 0; art.size() < bytes; ++screen) {
    art += "\x1b[2J\x1b[H";
    for (int row = 0; row < 24; ++row) {
      for (int column = 0; column < 26; ++column) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "\x1b[%d;%dm\xdb\xb2%c", 30 + (row + column + screen) % 8,
                      40 + (row * column) % 8, 'A' + (column + row) % 26);
        art += cell;
      }
      art += "\r\n";
    }
  }
  art.resize(bytes);
  std::string record = "SAUCE00" + std::string(35 + 20 + 20, ' ') + "20270104";
  const std::uint32_t size = static_cast<std::uint32_t>(bytes);
  for (int shift = 0; shift < 32; shift += 8) record += static_cast<char>(size >> shift & 0xFF);
  record += std::string{'\x01', '\x02', '\x50', '\x00'};  // Character, ANSiMation, 80 wide
  record += std::string(6, '\0') + '\x00' + '\x00' + std::string(22, '\0');
  return art + '\x1a' + record;
}

// The frame count the program reports ("... 54614 frames at 9600 bps ...").
long FramesWritten(const std::string& directory) {
  const std::string command =
      "cd '" + directory + "' && '" KOLVARE_BINARY "' --render MOVIE.ANS --animate -o count.gif";
  FILE* report = popen(command.c_str(), "r");
  if (report == nullptr) return 0;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, report) != nullptr;
  pclose(report);
  const std::string text = read ? line : "";
  const std::size_t pixels = text.find("pixels, ");
  return pixels == std::string::npos ? 0 : std::stol(text.substr(pixels + 8));
}

void BM_AnimateGif1MiBAnsimation(benchmark::State& state) {
  BenchDirectory directory;
  AppendBytes(directory / "MOVIE.ANS", Ansimation(kMiB));
  const std::string here = directory.Path().string();
  const long frames = FramesWritten(here);
  const std::vector<std::string> animate = {KOLVARE_BINARY, "--render", "MOVIE.ANS",
                                            "--animate",    "-o",       "movie.gif"};
  PairedTiming timing;
  int failures = 0;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { failures += RunQuietly(animate, here); }, [] {},
        [&] {
          failures += RunQuietly({KOLVARE_BINARY, "--render", "MOVIE.ANS", "-o", "last.png"}, here);
        },
        [] {});
  }
  if (failures != 0 || frames == 0) state.SkipWithError("an animation or a render failed");
  timing.ReportBaseline(state);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["x_render"] = timing.Ratio();
  ReportFigure(state, static_cast<double>(PeakResidentKiB(animate, here)) / 1024,
               {16, Bound::AtMost, "MiB peak"});
}

BENCHMARK(BM_AnimateGif1MiBAnsimation)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kolvare::bench
