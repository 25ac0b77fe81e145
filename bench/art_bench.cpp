// The art interpreter on ANSI files of 100 KiB and 1 MiB: reading and interpreting the first
// screen (25 rows, the read stopping once the picture is full) and the whole picture, each against
// one plain read of the same file; and the peak resident memory while a 1 GiB sparse file is fed
// whole, which the grid's budget must hold to about 32 MiB.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art_interpreter.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"

namespace kolvare::bench {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kFirstScreenRows = 25;
constexpr std::uint64_t kGiB = 1024 * kMiB;

}  // namespace

// Rows of 80 cells of shade and block characters in runs of 1 to 8, each run with its own SGR
// colours, as drawing programs save them: no CR LF after a full row, which wraps by itself.
std::string AnsiArt(std::size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string art;
  while (art.size() < bytes) {
    for (int column = 0; column < 80;) {
      const int run = std::min(80 - column, 1 + static_cast<int>(random() % 8));
      art += "\x1b[" + std::string(random() % 2 ? "1;" : "0;") + std::to_string(30 + random() % 8) +
             ";" + std::to_string(40 + random() % 8) + "m";
      art += std::string(static_cast<std::size_t>(run), static_cast<char>(0xB0 + random() % 4));
      column += run;
    }
  }
  art.resize(bytes);
  return art;
}

namespace {

// Reads the file in 64 KiB chunks, handing each to `take`, until the end or until it says stop.
template <typename Take>
void ReadChunks(const std::string& path, Take&& take) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("open " + path);
  std::vector<char> chunk(kChunkBytes);
  for (ssize_t n; (n = read(descriptor, chunk.data(), chunk.size())) > 0;)
    if (!take(std::string_view(chunk.data(), static_cast<std::size_t>(n)))) break;
  close(descriptor);
}

std::uint64_t PlainRead(const std::string& path) {
  std::uint64_t bytes = 0;
  ReadChunks(path, [&](std::string_view chunk) {
    bytes += chunk.size();
    return true;
  });
  return bytes;
}

int Interpret(const std::string& path, int rowLimit) {
  ArtInterpreter art({ArtFormat::Ansi, 80, IceColours::Blink}, rowLimit);
  ReadChunks(path, [&](std::string_view chunk) {
    art.Feed(chunk);
    return !art.Full();
  });
  return art.Picture().grid.Height();
}

// The figure, against its goal, is taken at 1 MiB; at 100 KiB the ratio is only reported, since
// a first screen costs the same whatever the file while the read grows with it.
void TimeAgainstRead(benchmark::State& state, int rowLimit, int expectedRows, const Goal& goal) {
  BenchDirectory directory;
  const std::string path = directory / "PIECE.ANS";
  const std::uint64_t bytes = static_cast<std::uint64_t>(state.range(0)) * 1024;
  AppendBytes(path, AnsiArt(bytes));
  PairedTiming timing;
  int rows = 0;
  std::uint64_t read = 0;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { rows = Interpret(path, rowLimit); }, [] {}, [&] { read = PlainRead(path); },
        [] {});
  }
  if (read != bytes || rows < expectedRows) state.SkipWithError("the picture was not read");
  state.counters["rows"] = rows;
  timing.ReportBaseline(state);
  if (bytes >= kMiB) {
    ReportFigure(state, timing.Ratio(), goal);
  } else {
    state.counters["ratio"] = timing.Ratio();
  }
}

void BM_ArtFirstScreen(benchmark::State& state) {
  TimeAgainstRead(state, kFirstScreenRows, kFirstScreenRows, {5, Bound::AtMost, "x one read"});
}

// Every row of the picture: the cost of a viewer that keeps the whole picture to scroll through.
// The read copies from the page cache at memory speed; the interpreter looks at every byte, so
// the goal is one that keeps a 1 MiB picture within about 10 ms here.
void BM_ArtWholePicture(benchmark::State& state) {
  TimeAgainstRead(state, kRowsWithinBudget, 100, {100, Bound::Under, "x one read"});
}

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  throw std::runtime_error(std::string("no ") + field);
}

// A sparse file reads as 1 GiB of 00h, which draws blank cells until the grid is full; it is fed
// to the end all the same, as a caller that never asks Full would.
void BM_ArtPeakMemory1GiB(benchmark::State& state) {
  BenchDirectory directory;
  const std::string path = directory / "HUGE.ANS";
  AppendBytes(path, "");
  if (truncate(path.c_str(), static_cast<off_t>(kGiB)) != 0) throw std::runtime_error("truncate");
  double growthMiB = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = StatusKiB("VmRSS:");
    std::uint64_t fed = 0;
    {
      ArtInterpreter art({ArtFormat::Ansi, 80, IceColours::Blink});
      ReadChunks(path, [&](std::string_view chunk) {
        art.Feed(chunk);
        fed += chunk.size();
        return true;
      });
      if (fed != kGiB || !art.Picture().grid.RowsCut()) state.SkipWithError("not fed whole");
      growthMiB = static_cast<double>(StatusKiB("VmHWM:") - before) / 1024;
    }
  }
  ReportFigure(state, growthMiB, {34, Bound::AtMost, "MiB peak resident growth"});
}

BENCHMARK(BM_ArtFirstScreen)
    ->ArgName("KiB")
    ->Arg(100)
    ->Arg(1024)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtWholePicture)
    ->ArgName("KiB")
    ->Arg(100)
    ->Arg(1024)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtPeakMemory1GiB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
