// The trailer changes on art files of 1 MiB to 1 GiB with a three-line comment block, each against
// the bare system calls it cannot do without, on the same file in the same run: removal against
// ftruncate + fsync, replacement (Enter, three Enters) against a 128-byte positioned write +
// fsync. Both change the file in place, so their cost must not grow with the file. Last, one
// display pass on a large file against the same pass on a small one.
#include <unistd.h>

#include "app/shared/trailer_store.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/trailer_change.h"

namespace kolvare::bench {
namespace {

constexpr int kCommentLines = 3;

struct TrailerRig {
  explicit TrailerRig(std::uint64_t bytes) : bytes(bytes) {
    WriteArtFile(path, bytes, kCommentLines);
    FlushFile(path);
    Show();
  }

  // The display pass the browser makes before every key.
  void Show() { store.ReadSauce(path); }
  // A key's change of the file as shown.
  void Change(const TrailerEdit& edit) {
    ChangeTrailer(files, path, edit, clock, store.ShownTail());
  }
  bool FileIsWhole() const { return FileSize(path) == bytes; }

  AbortingStopper stopper;
  FileSystem files{stopper};
  TrailerStore store{files};
  SystemClock clock;
  BenchDirectory directory;
  std::string path = directory / "PIECE.ANS";
  std::uint64_t bytes;
  std::string trailer = TrailerBytes(kCommentLines);
};

Goal InPlaceGoal(const char* baseline) {
  return {3.0, Bound::AtMost, baseline};
}

void BM_StripSauce(benchmark::State& state) {
  TrailerRig rig(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  const auto putTrailerBack = [&] {
    AppendBytes(rig.path, rig.trailer);
    rig.Show();
  };
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { rig.Change(TrailerRemoval{}); }, putTrailerBack,
        [&] { CutAndFlush(rig.path, rig.bytes - rig.trailer.size()); }, putTrailerBack);
  }
  if (!rig.FileIsWhole()) state.SkipWithError("the file did not come back whole");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), InPlaceGoal("x ftruncate + fsync"));
}

// The editor's three Enters keep every field: the record is written back as it was.
void BM_ReplaceTrailer(benchmark::State& state) {
  TrailerRig rig(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  const std::string record = rig.trailer.substr(rig.trailer.size() - 128);
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { rig.Change(TrailerChange{}); }, [&] { rig.Show(); },
        [&] { WriteAtAndFlush(rig.path, rig.bytes - 128, record); }, [&] { rig.Show(); });
  }
  if (!rig.FileIsWhole()) state.SkipWithError("the replaced file changed its length");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), InPlaceGoal("x 128-byte pwrite + fsync"));
}

// The figure is the large file's pass over the small file's: the cost must not grow with size.
void BM_DisplayPass(benchmark::State& state) {
  TrailerRig large(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  TrailerRig small(1024);
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { large.Show(); }, [] {}, [&] { small.Show(); }, [] {});
  }
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {1.2, Bound::Under, "x pass on a 1 KiB file"});
}

void InPlaceSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("MiB")->Arg(1)->Arg(64)->Arg(1024)->Iterations(40)->UseManualTime()->Unit(
      benchmark::kMillisecond);
}

BENCHMARK(BM_StripSauce)->Apply(InPlaceSizes);
BENCHMARK(BM_ReplaceTrailer)->Apply(InPlaceSizes);
BENCHMARK(BM_DisplayPass)
    ->ArgName("MiB")
    ->Arg(64)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolvare::bench
