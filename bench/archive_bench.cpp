// Art packs read as folders, in the real binary: `--list -r --json` over 1,000 ZIP packs of 30
// deflated pieces with records, against a C program that decodes every member through libarchive
// on 8 threads (whole processes, in turns, with the program's peak memory); and the browser's first
// screen on a pack of 500 members against the same 500 files loose, on a pseudo-terminal. The packs
// are made once and kept in the build tree.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/art_packs.h"
#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/pty_program.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

constexpr int kPacks = 1000;
constexpr int kMembersPerPack = 30;
constexpr int kDistinctPieces = 997;  // prime, so the packs' members do not repeat in step
constexpr int kBigPackMembers = 500;
constexpr const char* kBigPack = "PACK500.ZIP";
constexpr const char* kLoose = "LOOSE500";
constexpr const char* kEsc = "\x1b";
constexpr auto kPatience = std::chrono::seconds(60);
constexpr double kKibibytesPerMebibyte = 1024;

std::string Numbered(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

std::string Title(int number) {
  return Numbered("Pack-piece-%d", number);  // no spaces nor repeats a terminal would skip
}

std::filesystem::path ThousandPacks() {
  return CachedFixture("packs-1000x30", [](const std::filesystem::path& directory) {
    std::vector<PackedPiece> pieces;
    for (int seed = 0; seed < kDistinctPieces; ++seed)
      pieces.push_back(ArtPiece(static_cast<unsigned>(seed), Title(seed)));
    for (int pack = 0; pack < kPacks; ++pack) {
      std::vector<PackEntry> members;
      for (int member = 0; member < kMembersPerPack; ++member) {
        members.emplace_back(Numbered("ART%02d.ANS", member),
                             &pieces[(pack * kMembersPerPack + member) % kDistinctPieces]);
      }
      WriteZipPack(directory / Numbered("PACK%04d.ZIP", pack), members);
    }
  });
}

// PACK500.ZIP and LOOSE500/ holding the same files.
std::filesystem::path BigPackAndLoose() {
  return CachedFixture("pack-500", [](const std::filesystem::path& directory) {
    std::filesystem::create_directory(directory / kLoose);
    std::vector<PackedPiece> pieces;
    std::vector<PackEntry> members;
    pieces.reserve(kBigPackMembers);
    for (int number = 0; number < kBigPackMembers; ++number) {
      pieces.push_back(ArtPiece(static_cast<unsigned>(number), Title(number)));
      members.emplace_back(Numbered("P%04d.ANS", number), &pieces.back());
      AppendBytes(directory / kLoose / members.back().first, pieces.back().content);
    }
    WriteZipPack(directory / kBigPack, members);
  });
}

// Lines of a --list --json output that are members of an archive.
int MembersListed(const std::string& output) {
  int members = 0;
  for (std::size_t at = 0; (at = output.find("\"member\":", at)) != std::string::npos; ++at)
    ++members;
  return members;
}

void BM_ListThousandPacks(benchmark::State& state) {
  const std::string tree = ThousandPacks().string();
  const std::vector<std::string> command = {KOLVARE_BINARY, "--list", "-r", "--json", "."};
  const std::vector<std::string> baseline = {PACK_READ_PROBE, "."};
  const int expected = kPacks * kMembersPerPack;
  const int listed = MembersListed(OutputOf(command, tree));  // both start from a warm cache
  if (listed == 0) {
    state.SkipWithError("the program lists each pack as one file: it reads no members yet");
    return;
  }
  if (listed != expected || std::stoi(OutputOf(baseline, tree)) != expected) {
    state.SkipWithError("the program or the baseline did not read every member");
    return;
  }
  int status = 0;
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { status |= RunQuietly(command, tree); }, [] {},
        [&] { status |= RunQuietly(baseline, tree); }, [] {});
  }
  if (status != 0) state.SkipWithError("the command or its baseline failed");
  timing.ReportBaseline(state);
  state.counters["peak_rss_mib"] =
      static_cast<double>(PeakResidentKiB(command, tree)) / kKibibytesPerMebibyte;
  ReportFigure(state, timing.Ratio(), {1.3, Bound::AtMost, "x 8-thread libarchive process"});
}

void QuitOrFault(PtyProgram& program) {
  program.Send(kEsc);
  if (program.WaitForExit() != 0) throw std::runtime_error("the program did not end normally");
}

// The first screen is painted once the first file's record is in the panel.
void BM_FirstScreenOfPack(benchmark::State& state) {
  const std::string directory = BigPackAndLoose().string();
  std::unique_ptr<PtyProgram> program;
  bool shown = true;
  const auto start = [&](const std::string& argument) {
    return [&, argument] {
      program = std::make_unique<PtyProgram>(KOLVARE_BINARY, std::vector<std::string>{argument},
                                             directory);
      shown = shown && program->OutputUntilShows(Title(0), kPatience);
    };
  };
  const auto quit = [&] {
    QuitOrFault(*program);
    program.reset();
  };
  start(kBigPack)();
  quit();
  if (!shown) {
    state.SkipWithError("the program shows the pack as one file: it opens no members yet");
    return;
  }
  PairedTiming timing;
  for (auto _ : state)
    timing.Turn(state, start(kBigPack), quit, start(std::string(kLoose) + "/"), quit);
  if (!shown) state.SkipWithError("the first file's record was not shown");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {2, Bound::AtMost, "x the same 500 files loose"});
}

BENCHMARK(BM_ListThousandPacks)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenOfPack)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
