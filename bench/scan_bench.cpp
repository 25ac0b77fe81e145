// The directory scan over as many files as the DOS entry pool held (2,730), against listing the
// same directory with readdir alone. The names are DOS-like and made in shuffled order, so neither
// the file system's order nor the list's insertion order is a lucky one.
#include <dirent.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/browser/count_line.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "catalogue/scan_files.h"
#include "platform/console/console.h"
#include "platform/dos/command_line.h"
#include "platform/dos/heap.h"

namespace kolvare::bench {
namespace {

constexpr int kFiles = 2730;

// A screen nobody watches: the scan's count line lands in the video memory only.
class UnwatchedDevice : public ConsoleDevice {
 public:
  std::vector<KeyWord> Collect(Wait) override { return {}; }
  std::vector<KeyWord> ShowProgress() override { return {}; }
};

std::vector<std::string> ShuffledNames() {
  static constexpr const char* kExtensions[] = {"ANS", "ASC", "NFO", "DIZ", "TXT"};
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i)
    names.push_back("ART" + std::to_string(10000 + i) + "." + kExtensions[i % 5]);
  std::shuffle(names.begin(), names.end(), std::mt19937(2730));
  return names;
}

int ReaddirCount(const std::string& directory) {
  DIR* stream = opendir(directory.c_str());
  int count = 0;
  while (const dirent* entry = readdir(stream)) count += entry->d_name[0] != '.';
  closedir(stream);
  return count;
}

void BM_ScanFiles(benchmark::State& state) {
  BenchDirectory directory;
  for (const std::string& name : ShuffledNames()) AppendBytes(directory / name, "");
  const std::string argument = directory.Path().string() + "/";
  const CommandLine commandLine({argument});
  AbortingStopper stopper;
  VideoMemory video;
  UnwatchedDevice device;
  Console console(video, device, stopper);

  PairedTiming timing;
  int listed = 0;
  int scanned = 0;
  for (auto _ : state) {
    auto heap = std::make_unique<Heap>();
    auto entries = std::make_unique<EntryList>();
    timing.Turn(
        state,
        [&] {
          ScanFiles(*entries, *heap, commandLine,
                    [&](int count) { ShowCount(console, count, *heap); });
        },
        [&] {
          scanned = 0;
          for (const FileEntry* entry = entries->head; entry; entry = entry->next) ++scanned;
          entries.reset();
          heap.reset();
        },
        [&] { listed = ReaddirCount(argument); }, [] {});
  }
  if (scanned != kFiles || listed != kFiles) state.SkipWithError("not every file was listed");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {3, Bound::AtMost, "x readdir alone"});
}

BENCHMARK(BM_ScanFiles)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
