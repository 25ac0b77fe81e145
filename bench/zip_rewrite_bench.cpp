// A title set on one member of a 100 MiB ZIP pack, against Info-ZIP's zip updating that member
// from a file holding the same new content, on archives of the same bytes in the same run. Both
// write the whole archive anew beside the old one and rename it over; RewriteZip also flushes it
// to the disk first, which zip does not, so a counter gives zip's time with that flush added.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/quiet_program.h"
#include "pack/zip_rewrite.h"
#include "platform/dos/files.h"

namespace kolvare::bench {
namespace {

constexpr int kMembers = 100;              // of 1 MiB each, stored since they do not compress
constexpr std::size_t kTitleAt = 128 - 7;  // from the end: the record's title after "SAUCE00"

void WriteNoise(const std::string& path, std::uint32_t seed) {
  std::string noise(kMiB, '\0');
  for (char& byte : noise) {
    seed = seed * 1103515245 + 12345;
    byte = static_cast<char>(seed >> 24);
  }
  AppendBytes(path, noise);
}

std::string Titled(std::string art, const std::string& title) {
  std::memcpy(art.data() + art.size() - kTitleAt, title.data(), title.size());
  return art;
}

struct Pack {
  Pack() {
    for (int i = 0; i < kMembers; ++i)
      WriteNoise(directory / ("DATA" + std::to_string(i) + ".BIN"), i);
    art = AnsiArt(16 * 1024) + "\x1a" + TrailerBytes(0);
    AppendBytes(directory / "ART.ANS", art);
    std::vector<std::string> command = {"zip", "-q", "ours.zip", "ART.ANS"};
    for (int i = 0; i < kMembers; ++i) command.push_back("DATA" + std::to_string(i) + ".BIN");
    if (RunQuietly(command, directory.Path().string()) != 0) throw std::runtime_error("zip failed");
    RunQuietly({"cp", "ours.zip", "theirs.zip"}, directory.Path().string());
    FlushFile(directory / "ours.zip");
    FlushFile(directory / "theirs.zip");
  }

  // The title set through the pack engine: the member read, its record changed, the archive
  // written anew.
  void SetTitle(const std::string& title) {
    File file;
    if (files.OpenExisting(file, ours) != 0) throw std::runtime_error("cannot open");
    ZipReader zip(files, file);
    std::string content;
    zip.ReadContent(0, [&](std::span<const std::uint8_t> piece) {
      content.append(piece.begin(), piece.end());
      return true;
    });
    const std::string changed = Titled(content, title);
    const MemberReplacement change{
        0, [&](const ContentSink& sink) {
          sink({reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size()});
          return std::string();
        }};
    if (const std::string why = RewriteZip(files, ours, file, zip, {&change, 1}); !why.empty())
      throw std::runtime_error(why);
  }

  void ZipUpdate(const std::string& title) {
    const std::string input = directory / "ART.ANS";
    unlink(input.c_str());
    AppendBytes(input, Titled(art, title));
    if (RunQuietly({"zip", "-q", "theirs.zip", "ART.ANS"}, directory.Path().string()) != 0)
      throw std::runtime_error("zip failed");
  }

  AbortingStopper stopper;
  FileSystem files{stopper};
  BenchDirectory directory;
  std::string ours = directory / "ours.zip";
  std::string theirs = directory / "theirs.zip";
  std::string art;
};

void BM_ZipMemberTitle(benchmark::State& state) {
  Pack pack;
  state.counters["archive_MiB"] = static_cast<double>(FileSize(pack.ours)) / kMiB;
  PairedTiming timing;
  double flushSeconds = 0;
  int turn = 0;
  for (auto _ : state) {
    const std::string title = "Title " + std::to_string(turn++);
    timing.Turn(
        state, [&] { pack.SetTitle(title); }, [] {}, [&] { pack.ZipUpdate(title); },
        [&] { flushSeconds += SecondsFor([&] { FlushFile(pack.theirs); }); });
  }
  timing.ReportBaseline(state);
  const double flushMs = flushSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["zip_flush_ms"] = flushMs;
  // Against zip with the flush it leaves out, the same durability as the rewrite's.
  state.counters["x_zip_and_flush"] =
      timing.Ratio() / (1 + flushMs / state.counters["baseline_ms"].value);
  ReportFigure(state, timing.Ratio(), {0.5, Bound::AtMost, "x zip updating the member"});
}

BENCHMARK(BM_ZipMemberTitle)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
