// The viewer's first screen and --print's speed. F3's first screen (open, find the trailer, read
// and interpret what the first screen needs, draw it) on a 1 MiB and a 100 MiB ANSI file and a
// 1 GiB sparse BinaryText, each against one 64 KiB read of the same file, with the bytes read
// before the paint; --print of 32 MiB of 16-colour ANSI, of 24-bit ANSI and of an ANSiMation
// against cat of it, both to /dev/null, the 24-bit at every colour depth; the peak memory of
// --print's sixel image of a picture at the grid's limit; each decoder's speed in MB/s on 4 MiB of
// its format, and that of --print's scan for reaching up.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/viewer_screen.h"
#include "app/shared/picture_source.h"
#include "art/art_format.h"
#include "art/art_interpreter.h"
#include "art/upward_scan.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr int kTerminalColumns = 80;
constexpr int kTerminalRows = 25;

// Runs of 1 to 8 shade characters, 80 to a row, each run in colours of its own written by
// `colours`.
template <typename Colours>
std::string Runs(std::size_t bytes, Colours&& colours) {
  std::mt19937 random(1996);
  std::string art;
  while (art.size() < bytes) {
    for (int column = 0; column < 80;) {
      const int run = std::min(80 - column, 1 + static_cast<int>(random() % 8));
      art += colours(random);
      art += std::string(static_cast<std::size_t>(run), static_cast<char>(0xB0 + random() % 4));
      column += run;
    }
  }
  art.resize(bytes);
  return art;
}

std::string Ansi(std::size_t bytes) {
  return Runs(bytes, [](std::mt19937& random) {
    return "\x1b[" + std::string(random() % 2 ? "1;" : "0;") + std::to_string(30 + random() % 8) +
           ";" + std::to_string(40 + random() % 8) + "m";
  });
}

// As PabloDraw saves 24-bit art: the runs of Ansi, each changing its foreground (ESC[1;r;g;bt)
// or its background (ESC[0;r;g;bt) to one of the 4,096 colours of a picture made from a photo.
std::string TrueColourAnsi(std::size_t bytes) {
  std::mt19937 random(2002);
  std::vector<std::string> colours(4096);
  for (std::string& colour : colours)
    colour = std::to_string(random() % 256) + ";" + std::to_string(random() % 256) + ";" +
             std::to_string(random() % 256) + "t";
  return Runs(bytes, [&colours](std::mt19937& random) {
    return std::string(random() % 2 ? "\x1b[1;" : "\x1b[0;") + colours[random() % colours.size()];
  });
}

// An ANSiMation as the scene made them: a title drawn once, then frames that each go back up and
// redraw a box at home and fixed places (positions, cursor up and back, save and restore, erased
// lines) in changing colours, so no row ever settles; the whole repeated to `bytes`.
std::string Ansimation(std::size_t bytes) {
  std::mt19937 random(1993);
  const auto colour = [&random] {
    return "\x1b[" + std::string(random() % 2 ? "1;" : "0;") + std::to_string(30 + random() % 8) +
           ";" + std::to_string(40 + random() % 8) + "m";
  };
  const auto shades = [&random](int count) {
    std::string run;
    for (int at = 0; at < count; ++at) run += static_cast<char>(0xB0 + random() % 4);
    return run;
  };
  std::string frames = "\x1b[0m\x1b[2J\x1b[H";
  for (int row = 1; row <= 24; ++row) frames += colour() + shades(79) + "\r\n";
  for (int frame = 0; frame < 64; ++frame) {
    frames += "\x1b[H";
    for (int row = 0; row < 6; ++row)
      frames += colour() + shades(20) + colour() + shades(20) + "\r\n";
    const int top = 8 + frame % 10;
    const int left = 10 + frame % 40;
    for (int row = 0; row < 5; ++row) {
      frames += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
      frames += colour() + shades(12) + "\x1b[0m \x1b[K";
    }
    frames += "\x1b[s\x1b[3A\x1b[5D" + colour() + shades(8) + "\x1b[u";
    frames += "\x1b[22;1H" + colour() + "frame " + std::to_string(frame) + "\x1b[K";
  }
  std::string art;
  while (art.size() < bytes) art += frames;
  art.resize(bytes);
  return art;
}

std::string PcBoard(std::size_t bytes) {
  return Runs(bytes, [](std::mt19937& random) {
    char code[8];
    std::snprintf(code, sizeof code, "@X%02X", static_cast<unsigned>(random() % 128));
    return std::string(code);
  });
}

std::string Avatar(std::size_t bytes) {
  return Runs(bytes, [](std::mt19937& random) {
    return std::string("\x16\x01") + static_cast<char>(random() % 128);
  });
}

std::string Tundra(std::size_t bytes) {
  return "\x18TUNDRA24" + Runs(bytes, [](std::mt19937& random) {
           std::string record = "\x06\xdb";
           for (int channel = 0; channel < 8; ++channel)
             record += static_cast<char>(channel % 4 == 0 ? 0 : random() % 256);
           return record;
         });
}

std::string Pairs(std::size_t bytes) {
  std::mt19937 random(1996);
  std::string cells(bytes, '\0');
  for (char& byte : cells) byte = static_cast<char>(random() % 256);
  return cells;
}

// Runs of the same cell, as XBin writes them: 64 cells each.
std::string XBin(std::size_t bytes) {
  std::string file = "XBIN\x1a\x50";
  file += std::string("\0", 1) + "\xff\xff" + "\x10" + "\x04";
  std::mt19937 random(1996);
  while (file.size() < bytes) {
    file += static_cast<char>(random() % 2 ? 0x3F : 0xFF);
    if (static_cast<std::uint8_t>(file.back()) == 0x3F) {
      file += Pairs(128);
    } else {
      file += std::string("\xdb") + static_cast<char>(random() % 256);
    }
  }
  return file;
}

std::string ArtWorx(std::size_t bytes) {
  return "\x01" + std::string(192 + 4096, '\x10') + Pairs(bytes);
}

std::string IceDraw(std::size_t bytes) {
  std::string file(
      "\x04"
      "1.4\0\0\0\0\x4f\0\0\0",
      12);
  file += Pairs(bytes);
  for (std::size_t at = 12; at + 1 < file.size(); at += 2)
    if (file[at] == '\x01') file[at] = '\x02';  // no runs by accident
  return file + std::string(4096 + 48, '\x20');
}

std::uint64_t ReadOnce(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("open " + path);
  std::vector<char> block(kBlockBytes);
  const ssize_t count = pread(descriptor, block.data(), block.size(), 0);
  close(descriptor);
  return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

// The figure, against one 64 KiB read, at every size.
void FirstScreen(benchmark::State& state, const std::string& name, std::uint64_t bytes,
                 bool sparse) {
  BenchDirectory directory;
  const std::string path = directory / name;
  if (sparse) {
    AppendBytes(path, "");
    if (truncate(path.c_str(), static_cast<off_t>(bytes)) != 0) throw std::runtime_error("size");
  } else {
    AppendBytes(path, Ansi(bytes));
  }
  AbortingStopper stopper;
  FileSystem files{stopper};
  PictureScreen screen;
  screen.Resize(kTerminalColumns, kTerminalRows);
  PairedTiming timing;
  std::uint64_t readBeforePaint = 0;
  std::uint64_t read = 0;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          const std::unique_ptr<PictureReader> reader = OpenPicture(files, path, name);
          reader->ReadRows(kTerminalRows);
          DrawFirstScreen(screen, reader->Settings(), reader->Picture(), name, reader->Complete());
          readBeforePaint = reader->BytesRead();
        },
        [] {}, [&] { read = ReadOnce(path); }, [] {});
  }
  if (read != kBlockBytes || screen.At(1, 1).glyph == 0) state.SkipWithError("nothing shown");
  state.counters["bytes_read"] = static_cast<double>(readBeforePaint);
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {5, Bound::AtMost, "x one 64 KiB read"});
}

void BM_ViewerFirstScreen1MiBAnsi(benchmark::State& state) {
  FirstScreen(state, "PIECE.ANS", kMiB, false);
}
void BM_ViewerFirstScreen100MiBAnsi(benchmark::State& state) {
  FirstScreen(state, "HUGE.ANS", 100 * kMiB, false);
}
void BM_ViewerFirstScreen1GiBBinaryText(benchmark::State& state) {
  FirstScreen(state, "HUGE.BIN", 1024 * kMiB, true);
}

// What --print is timed on, and its goal against cat.
struct PrintCase {
  std::string (*make)(std::size_t bytes);
  double goal;
};

// Both write to /dev/null; the file is in the page cache for both. The art is 16-colour ANSI
// (range 0: 0), 24-bit (1) or an ANSiMation (2), printed at 16, 256 or 24-bit colours (range 1:
// 16, 256, 0).
void BM_PrintAgainstCat32MiB(benchmark::State& state) {
  static const PrintCase kCases[] = {{Ansi, 15}, {TrueColourAnsi, 10}, {Ansimation, 15}};
  const PrintCase& test = kCases[state.range(0)];
  const std::string depth = state.range(1) == 0 ? "truecolor" : std::to_string(state.range(1));
  BenchDirectory directory;
  const std::string path = directory / "BIG.ANS";
  AppendBytes(path, test.make(32 * kMiB));
  const std::string here = directory.Path().string();
  PairedTiming timing;
  int status = 0;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          status |= RunQuietly({KOLVARE_BINARY, "--print", "--colors=" + depth, path}, here);
        },
        [] {},
        [&] {
          status |= RunQuietly({"cat", path}, here);
        },
        [] {});
  }
  if (status != 0) state.SkipWithError("a run failed");
  state.counters["MB_per_s"] = benchmark::Counter(
      static_cast<double>(32 * kMiB) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {test.goal, Bound::AtMost, "x cat"});
}

// A command's peak resident memory in KiB, as /usr/bin/time reports it: the child it forks
// starts afresh, where one spawned from here would carry this process's peak into its own.
long PeakKiBOf(std::vector<std::string> command, const BenchDirectory& directory) {
  const std::string report = directory / "peak";
  command.insert(command.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
  if (RunQuietly(command, directory.Path().string()) != 0) return -1;
  std::ifstream in(report);
  long kibibytes = -1;
  in >> kibibytes;
  return kibibytes;
}

// --print --graphics sixel of a picture at the grid's limit (32 MiB of 16-colour ANSI, 51,701 rows
// kept, 640x827,216 pixels), against kitty's of the same, both to /dev/null: peak resident memory.
void BM_PrintSixelPeakMemory(benchmark::State& state) {
  BenchDirectory directory;
  const std::string path = directory / "BIG.ANS";
  AppendBytes(path, Ansi(32 * kMiB));
  long sixelKiB = -1;
  long kittyKiB = -1;
  for (auto _ : state) {
    sixelKiB = PeakKiBOf({KOLVARE_BINARY, "--print", "--graphics", "sixel", path}, directory);
    kittyKiB = PeakKiBOf({KOLVARE_BINARY, "--print", "--graphics", "kitty", path}, directory);
  }
  if (sixelKiB < 0 || kittyKiB < 0) state.SkipWithError("a run failed");
  state.counters["kitty_MiB"] = static_cast<double>(kittyKiB) / 1024;
  ReportFigure(state, static_cast<double>(sixelKiB) / 1024, {64, Bound::AtMost, "MiB peak"});
}

struct DecoderCase {
  ArtFormat format;
  std::string (*make)(std::size_t bytes);
};

// 4 MiB of each format, fed in 64 KiB blocks; the speed is the bytes fed over the time taken.
void BM_DecoderSpeed(benchmark::State& state) {
  static const DecoderCase kCases[] = {
      {ArtFormat::Ansi, Ansi},           {ArtFormat::PcBoard, PcBoard},
      {ArtFormat::Avatar, Avatar},       {ArtFormat::TundraDraw, Tundra},
      {ArtFormat::BinaryText, Pairs},    {ArtFormat::XBin, XBin},
      {ArtFormat::ArtWorx, ArtWorx},     {ArtFormat::IceDraw, IceDraw},
      {ArtFormat::Ansi, TrueColourAnsi},
  };
  const DecoderCase& test = kCases[state.range(0)];
  const std::string bytes = test.make(4 * kMiB);
  ArtSettings settings;
  settings.format = test.format;
  settings.width = test.format == ArtFormat::BinaryText ? 160 : 80;
  settings.contentBytes = bytes.size();
  std::size_t fed = 0;
  for (auto _ : state) {
    ArtInterpreter art(settings);
    for (std::size_t at = 0; at < bytes.size() && !art.Full(); at += kBlockBytes) {
      art.Feed(std::string_view(bytes).substr(at, kBlockBytes));
      fed += std::min(kBlockBytes, bytes.size() - at);
    }
    benchmark::DoNotOptimize(art.Picture().grid.Height());
  }
  state.SetLabel(std::string(FormatRowOf(test.format).name) +
                 (test.make == TrueColourAnsi ? ", 24-bit" : ""));
  state.counters["MB_per_s"] =
      benchmark::Counter(static_cast<double>(fed) / 1e6, benchmark::Counter::kIsRate);
}

// --print's first pass, which finds where drawing last reaches back up, on 32 MiB of ANSI in 64 KiB
// blocks, as MB/s.
void BM_UpwardScanSpeed(benchmark::State& state) {
  const std::string bytes = Ansi(32 * kMiB);
  std::size_t fed = 0;
  for (auto _ : state) {
    UpwardScan scan(TextDialect::Ansi);
    for (std::size_t at = 0; at < bytes.size(); at += kBlockBytes) {
      scan.Feed(std::string_view(bytes).substr(at, kBlockBytes));
      fed += std::min(kBlockBytes, bytes.size() - at);
    }
    if (scan.SettledFrom() != 0) state.SkipWithError("the benchmark's art reaches up");
  }
  state.counters["MB_per_s"] =
      benchmark::Counter(static_cast<double>(fed) / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ViewerFirstScreen1MiBAnsi)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewerFirstScreen100MiBAnsi)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewerFirstScreen1GiBBinaryText)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintAgainstCat32MiB)
    ->ArgNames({"art", "colours"})
    ->Args({0, 16})
    ->Args({1, 16})
    ->Args({1, 256})
    ->Args({1, 0})
    ->Args({2, 16})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSixelPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderSpeed)->DenseRange(0, 8)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpwardScanSpeed)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
