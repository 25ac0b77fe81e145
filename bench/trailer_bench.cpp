// The trailer operations on art files of 1 KiB to 64 MiB with a three-line comment block: removal
// and replacement against a plain block copy of the same file, and one display pass (ReadSauce)
// on a large file against the same pass on a small one.
#include <unistd.h>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "platform/dos/files.h"
#include "trailer/trailer_store.h"

namespace kolvare::bench {
namespace {

constexpr int kCommentLines = 3;

struct TrailerRig {
  explicit TrailerRig(std::uint64_t bytes) : bytes(bytes) {
    WriteArtFile(path, bytes, kCommentLines);
    store.ReadSauce(path);  // as the panel leaves it before Alt-E or the editor
  }

  bool FileIsWhole() const { return FileSize(path) == bytes; }

  AbortingStopper stopper;
  FileSystem files{stopper};
  TrailerStore store{files};
  BenchDirectory directory;
  std::string path = directory / "PIECE.ANS";
  std::string copyPath = directory / "COPY.ANS";
  std::uint64_t bytes;
};

Goal RewriteGoal() {
  return {1.3, Bound::AtMost, "x plain block copy"};
}

void BM_StripSauce(benchmark::State& state) {
  TrailerRig rig(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  const std::string trailer = TrailerBytes(kCommentLines);
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { rig.store.StripSauce(rig.path); },
        [&] {
          AppendBytes(rig.path, trailer);
          rig.store.ReadSauce(rig.path);  // a change is made only to the file as last shown
        },
        [&] { PlainBlockCopy(rig.path, rig.copyPath); }, [&] { unlink(rig.copyPath.c_str()); });
  }
  if (!rig.FileIsWhole()) state.SkipWithError("the file did not come back whole");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), RewriteGoal());
}

// The editor's three Enters keep every field: WriteSauce with the file's own record loaded.
void BM_ReplaceTrailer(benchmark::State& state) {
  TrailerRig rig(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { rig.store.WriteSauce(rig.path); }, [&] { rig.store.ReadSauce(rig.path); },
        [&] { PlainBlockCopy(rig.path, rig.copyPath); }, [&] { unlink(rig.copyPath.c_str()); });
  }
  if (!rig.FileIsWhole()) state.SkipWithError("the replaced file changed its length");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), RewriteGoal());
}

// The figure is the large file's pass over the small file's: the cost must not grow with size.
void BM_DisplayPass(benchmark::State& state) {
  TrailerRig large(static_cast<std::uint64_t>(state.range(0)) * kMiB);
  TrailerRig small(1024);
  const auto pass = [](TrailerRig& rig) { rig.store.ReadSauce(rig.path); };
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { pass(large); }, [] {}, [&] { pass(small); }, [] {});
  }
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {1.2, Bound::Under, "x pass on a 1 KiB file"});
}

BENCHMARK(BM_StripSauce)
    ->ArgName("MiB")
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripSauce)
    ->ArgName("MiB")
    ->Arg(64)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceTrailer)
    ->ArgName("MiB")
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceTrailer)
    ->ArgName("MiB")
    ->Arg(64)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayPass)
    ->ArgName("MiB")
    ->Arg(64)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolvare::bench
