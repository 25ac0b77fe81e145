// The commands for scripts on many small files, the real binary against the least a program could
// do with the same files: listing trees of 100 to 100,000 files (1,000,000 with
// KOLVARE_BENCH_MILLION set) against a process that walks the tree and opens each file, reads its
// last 128 bytes and closes it on 8 threads; checking 100,000 files in 100 directories against 8
// threads in the benchmark doing the same reads; setting a Title on 10,000 files
// against a loop that writes 128 bytes in place and flushes them, as every write of the program is
// flushed, and the same for --apply of 10,000 objects, one per file; setting a Title on one 1 MiB
// file as a whole process against a small program doing the same read, write and flush; the
// memory --apply holds per object until it writes, and what a line without an end costs it.
// `ansilove -s`, run once per file over 2,730 files, is the reference a script had.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"
#include "bench/figures.h"
#include "bench/paired_timing.h"
#include "bench/quiet_program.h"

namespace kolvare::bench {
namespace {

constexpr int kListDirectories = 100;
constexpr int kFilesPerDirectory = 1000;
constexpr int kMostListedFiles = 1000000;
constexpr int kTitledFiles = 10000;
constexpr int kReferenceFiles = 2730;
constexpr std::size_t kRecordBytes = 128;
constexpr int kBaselineThreads = 8;
constexpr double kKibibytesPerMebibyte = 1024;

// Made with snprintf: GCC 12 warns wrongly about a short literal concatenated with a number.
std::string Name(const char* format, int number) {
  char name[16];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// Small art files, every other one with a trailer of three comment lines.
std::vector<std::string> MakeFiles(const std::string& directory, int count) {
  std::vector<std::string> names;
  const std::string content(200, '\xdb');
  for (int number = 0; number < count; ++number) {
    names.push_back(Name("A%05d.ANS", number));
    AppendBytes(directory + "/" + names.back(),
                content + "\x1a" + (number % 2 == 0 ? TrailerBytes(3) : TrailerBytes(0)));
  }
  return names;
}

[[noreturn]] void Fault(const std::string& what) {
  throw std::runtime_error(what + " failed");
}

// The new files' blocks go to the disk before anything is timed, so neither side of a turn pays for
// the writeback of the other's setup.
void SettleFiles() {
  sync();
}

// The baseline's reading: open, read the last 128 bytes, close.
void ReadLastRecordBytes(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) Fault("open " + path);
  struct stat status;
  std::array<char, kRecordBytes> record;
  if (fstat(descriptor, &status) != 0 ||
      pread(descriptor, record.data(), record.size(), status.st_size - kRecordBytes) !=
          static_cast<ssize_t>(record.size()))
    Fault("read " + path);
  close(descriptor);
}

// The baseline's writing: open, write 128 bytes over the record, flush, close.
void WriteRecordBytesInPlace(const std::string& path, const std::array<char, kRecordBytes>& bytes,
                             bool flush) {
  const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) Fault("open " + path);
  struct stat status;
  if (fstat(descriptor, &status) != 0 ||
      pwrite(descriptor, bytes.data(), bytes.size(), status.st_size - kRecordBytes) !=
          static_cast<ssize_t>(bytes.size()))
    Fault("write " + path);
  if (flush && fsync(descriptor) != 0) Fault("fsync " + path);
  close(descriptor);
}

// The baseline's reading on `kBaselineThreads` threads, each taking the next path.
void ReadAllLastRecordBytes(const std::vector<std::string>& paths) {
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> threads;
  for (int index = 0; index < kBaselineThreads; ++index) {
    threads.emplace_back([&] {
      for (std::size_t path = next++; path < paths.size(); path = next++)
        ReadLastRecordBytes(paths[path]);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// A tree of `files` files in directories of at most kFilesPerDirectory; the paths of its files.
std::vector<std::string> MakeTree(const BenchDirectory& tree, int files) {
  std::vector<std::string> paths;
  for (int index = 0; index * kFilesPerDirectory < files; ++index) {
    const std::string directory = tree / Name("D%03d", index);
    std::filesystem::create_directory(directory);
    for (const std::string& name :
         MakeFiles(directory, std::min(kFilesPerDirectory, files - index * kFilesPerDirectory)))
      paths.push_back(directory + "/" + name);
  }
  return paths;
}

// `arguments` over the whole tree, against the threaded baseline; the program's peak resident
// memory is reported beside the figure.
void TreeAgainstThreadedReads(benchmark::State& state, const std::vector<std::string>& arguments) {
  BenchDirectory tree;
  const std::vector<std::string> paths = MakeTree(tree, kListDirectories * kFilesPerDirectory);
  std::vector<std::string> command = {KOLVARE_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  SettleFiles();
  int status = RunQuietly(command, tree.Path().string());  // both start from a warm cache
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { status = RunQuietly(command, tree.Path().string()); }, [] {},
        [&] { ReadAllLastRecordBytes(paths); }, [] {});
  }
  if (status > 1) state.SkipWithError("the command failed");
  timing.ReportBaseline(state);
  state.counters["peak_rss_mib"] =
      static_cast<double>(PeakResidentKiB(command, tree.Path().string())) / kKibibytesPerMebibyte;
  ReportFigure(state, timing.Ratio(), {1.5, Bound::AtMost, "x 8-thread open-read-close"});
}

// Both sides are whole processes, so a small tree measures the start-up and the threads too.
void BM_ListJson(benchmark::State& state) {
  BenchDirectory tree;
  MakeTree(tree, static_cast<int>(state.range(0)));
  const std::vector<std::string> command = {KOLVARE_BINARY, "--list", "-r", "--json", "."};
  const std::vector<std::string> baseline = {TAIL_READ_PROBE, "."};
  SettleFiles();
  int status = RunQuietly(command, tree.Path().string());  // both start from a warm cache
  RunQuietly(baseline, tree.Path().string());
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { status = RunQuietly(command, tree.Path().string()); }, [] {},
        [&] { status |= RunQuietly(baseline, tree.Path().string()); }, [] {});
  }
  if (status != 0) state.SkipWithError("the command or its baseline failed");
  timing.ReportBaseline(state);
  state.counters["peak_rss_mib"] =
      static_cast<double>(PeakResidentKiB(command, tree.Path().string())) / kKibibytesPerMebibyte;
  ReportFigure(state, timing.Ratio(), {1.3, Bound::AtMost, "x 8-thread open-read-close process"});
}

void ListedTreeSizes(benchmark::internal::Benchmark* benchmark) {
  const int most = std::getenv("KOLVARE_BENCH_MILLION") ? kMostListedFiles : kMostListedFiles / 10;
  for (int files = 100; files <= most; files *= 10) benchmark->Arg(files);
}

// Half the files have a record, and every record has a FileSize that does not fit: the report
// has a line for each.
void BM_CheckTree(benchmark::State& state) {
  TreeAgainstThreadedReads(state, {"--check", "-r", "."});
}

void BM_TitleOneFile(benchmark::State& state) {
  BenchDirectory directory;
  const std::string path = directory / "PIECE.ANS";
  WriteArtFile(path, kMiB, 3);
  FlushFile(path);
  const std::vector<std::string> command = {KOLVARE_BINARY, "--title", "Benchmark piece", path};
  const std::vector<std::string> baseline = {TAIL_WRITE_PROBE, "Benchmark piece", path};
  int status = RunQuietly(command, directory.Path().string());
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { status = RunQuietly(command, directory.Path().string()); }, [] {},
        [&] { RunQuietly(baseline, directory.Path().string()); }, [] {});
  }
  if (status != 0) state.SkipWithError("setting the title failed");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {1.3, Bound::AtMost, "x pread-pwrite-fsync process"});
}

void BM_SetTitle(benchmark::State& state) {
  BenchDirectory directory;
  const std::vector<std::string> names = MakeFiles(directory.Path().string(), kTitledFiles);
  std::vector<std::string> command = {KOLVARE_BINARY, "--title", "Benchmark piece"};
  command.insert(command.end(), names.begin(), names.end());
  std::array<char, kRecordBytes> record;
  const std::string trailer = TrailerBytes(0);
  std::copy(trailer.begin(), trailer.end(), record.begin());
  const auto writeAll = [&](bool flush) {
    for (const std::string& name : names) WriteRecordBytesInPlace(directory / name, record, flush);
  };
  SettleFiles();

  int status = 0;
  PairedTiming timing;
  double unflushedSeconds = 0;
  for (auto _ : state) {
    timing.Turn(
        state, [&] { status = RunQuietly(command, directory.Path().string()); }, [] {},
        [&] { writeAll(true); }, [&] { unflushedSeconds += SecondsFor([&] { writeAll(false); }); });
  }
  if (status != 0) state.SkipWithError("setting the titles failed");
  timing.ReportBaseline(state);
  state.counters["unflushed_loop_ms"] =
      unflushedSeconds * 1000 / static_cast<double>(state.iterations());
  ReportFigure(state, timing.Ratio(), {3, Bound::AtMost, "x flushed 128-byte write loop"});
}

// Objects that give each file a Title, as a script would pipe them from an edited listing; two
// titles in turn, since an object that asks for what the file already holds writes nothing.
std::string ApplyObjects(const std::vector<std::string>& names, const std::string& title) {
  std::string objects;
  for (const std::string& name : names)
    objects += "{\"path\":\"" + name + "\",\"title\":\"" + title + "\"}\n";
  return objects;
}

void BM_Apply(benchmark::State& state) {
  BenchDirectory directory;
  const std::vector<std::string> names = MakeFiles(directory.Path().string(), kTitledFiles);
  AppendBytes(directory / "first.jsonl", ApplyObjects(names, "First title"));
  AppendBytes(directory / "second.jsonl", ApplyObjects(names, "Second title"));
  std::array<char, kRecordBytes> record;
  const std::string trailer = TrailerBytes(0);
  std::copy(trailer.begin(), trailer.end(), record.begin());
  SettleFiles();

  int status = 0;
  int turn = 0;
  PairedTiming timing;
  for (auto _ : state) {
    const char* input = turn++ % 2 == 0 ? "first.jsonl" : "second.jsonl";
    timing.Turn(
        state,
        [&] {
          status |= RunQuietly({KOLVARE_BINARY, "--apply", input}, directory.Path().string());
        },
        [] {},
        [&] {
          for (const std::string& name : names)
            WriteRecordBytesInPlace(directory / name, record, true);
        },
        [] {});
  }
  if (status != 0) state.SkipWithError("--apply failed");
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {1.3, Bound::AtMost, "x flushed 128-byte write loop"});
}

// A line of 1 GiB without an end (a sparse file of zero bytes), as a runaway pipe gives: --apply
// refuses it once it passes the longest object a record allows, without reading on.
void BM_ApplyRunawayLine(benchmark::State& state) {
  BenchDirectory directory;
  const std::string input = directory / "runaway.jsonl";
  AppendBytes(input, "");
  std::filesystem::resize_file(input, 1024 * kMiB);
  const std::vector<std::string> command = {KOLVARE_BINARY, "--apply", input};
  int status = 0;
  for (auto _ : state) {
    state.SetIterationTime(
        SecondsFor([&] { status = RunQuietly(command, directory.Path().string()); }));
  }
  if (status != 1) state.SkipWithError("the line was not refused");
  const long peak = PeakResidentKiB(command, directory.Path().string());
  ReportFigure(state, static_cast<double>(peak) / kKibibytesPerMebibyte,
               {16, Bound::AtMost, "MiB peak memory"});
}

// Objects that each change a file's Title, all checked and held until the writes, then a last
// line that is bad, so nothing is written: the memory held per object is the growth of the peak
// from 50,000 objects to 100,000.
void BM_ApplyHeldPerObject(benchmark::State& state) {
  constexpr int kObjects = kListDirectories * kFilesPerDirectory;
  BenchDirectory tree;
  {
    std::string objects;
    for (int index = 0; index < kListDirectories; ++index) {
      const std::string name = Name("D%03d", index);
      std::filesystem::create_directory(tree / name);
      for (const std::string& file : MakeFiles(tree / name, kFilesPerDirectory))
        objects += "{\"path\":\"" + name + "/" + file + "\",\"title\":\"Held\"}\n";
      if (index + 1 == kListDirectories / 2) AppendBytes(tree / "half.jsonl", objects + "bad\n");
    }
    AppendBytes(tree / "all.jsonl", objects + "bad\n");
  }
  const std::vector<std::string> applyAll = {KOLVARE_BINARY, "--apply", "all.jsonl"};
  const std::vector<std::string> applyHalf = {KOLVARE_BINARY, "--apply", "half.jsonl"};
  int status = 0;
  for (auto _ : state) {
    state.SetIterationTime(
        SecondsFor([&] { status |= RunQuietly(applyAll, tree.Path().string()); }));
    status |= RunQuietly(applyHalf, tree.Path().string());
  }
  if (status != 1) state.SkipWithError("the bad line was not refused");
  const long all = PeakResidentKiB(applyAll, tree.Path().string());
  const long half = PeakResidentKiB(applyHalf, tree.Path().string());
  state.counters["peak_rss_mib"] = static_cast<double>(all) / kKibibytesPerMebibyte;
  ReportFigure(state, static_cast<double>(all - half) * 1024 / (kObjects / 2),
               {512, Bound::AtMost, "bytes held per object"});
}

void BM_AgainstAnsilove(benchmark::State& state) {
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0) {
    state.SkipWithError("ansilove is not installed (scripts/bench.sh installs it)");
    return;
  }
  BenchDirectory directory;
  const std::vector<std::string> names = MakeFiles(directory.Path().string(), kReferenceFiles);
  const std::string here = directory.Path().string();
  SettleFiles();
  PairedTiming timing;
  for (auto _ : state) {
    timing.Turn(
        state,
        [&] {
          RunQuietly({KOLVARE_BINARY, "--list", "--json"}, here);
        },
        [] {},
        [&] {
          for (const std::string& name : names) RunQuietly({"ansilove", "-s", name}, here);
        },
        [] {});
  }
  timing.ReportBaseline(state);
  ReportFigure(state, timing.Ratio(), {1, Bound::Under, "x an ansilove -s loop"});
}

BENCHMARK(BM_ListJson)
    ->Apply(ListedTreeSizes)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTree)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleOneFile)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTitle)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyRunawayLine)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyHeldPerObject)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgainstAnsilove)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvare::bench
