// Fuzzes the trailer store and the record panel with files made of arbitrary bytes. Every input
// becomes one file that goes through a display pass (ReadSauce, ShowEntry), a removal, a rewrite
// and the trailer doctor's repair, and after each step the bytes on disk and the screen are checked
// against what an independent reading of the input says they must be. Any difference aborts, so
// libFuzzer keeps the input as a crash.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/record_panel.h"
#include "app/session.h"
#include "platform/console/cp437_text.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

constexpr std::size_t kRecord = 128;
constexpr std::size_t kLine = 64;
constexpr std::size_t kBlockId = 5;
constexpr const char* kFileName = "ART.ANS";

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void Expect(bool holds, const char* what) {
  if (!holds) Broken(what);
}

// The trailer as the file format defines it, read straight from the input's bytes.
struct Expected {
  bool hasRecord = false;
  std::string record;                // the last 128 bytes, when hasRecord
  std::optional<std::size_t> block;  // where "COMNT" stands, when the block is present
  std::size_t kept = 0;              // the bytes in front of the trailer
  int linesInUse = 0;

  explicit Expected(std::string_view file) {
    kept = file.size();
    if (file.size() <= kRecord || file.substr(file.size() - kRecord, 5) != "SAUCE") return;
    hasRecord = true;
    record = std::string(file.substr(file.size() - kRecord));
    kept = file.size() - kRecord;
    const std::size_t lines = static_cast<std::uint8_t>(record[104]);
    const std::size_t blockBytes = kBlockId + kLine * lines;
    if (lines == 0 || kept < blockBytes || file.substr(kept - blockBytes, 5) != "COMNT") return;
    kept -= blockBytes;
    block = kept;
    linesInUse = static_cast<int>(std::min<std::size_t>(lines, kCommentStoreLines));
  }

  std::string_view Line(std::string_view file, int line) const {
    return file.substr(*block + kBlockId + kLine * static_cast<std::size_t>(line - 1), kLine);
  }
};

std::string ScratchDirectory() {
  const bool shm = access("/dev/shm", W_OK) == 0;
  std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/kolvare-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Broken("no scratch directory");
  return pattern + "/";
}

const std::string& Directory() {
  static const std::string directory = ScratchDirectory();
  static const int removedAtExit = std::atexit([] { std::filesystem::remove_all(Directory()); });
  (void)removedAtExit;
  return directory;
}

std::string FileBytes(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  Expect(in != nullptr, "the file exists under its name");
  std::string bytes;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
  std::fclose(in);
  return bytes;
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Expect(out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(),
         "the input can be written");
  std::fclose(out);
}

void ExpectOnlyTheFile() {
  int names = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
    Expect(entry.path().filename() == kFileName, "no other file is made");
    ++names;
  }
  Expect(names == 1, "the file is there");
}

std::string_view RecordBytes(const SauceRecord& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

std::string Cells(const VideoMemory& video, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += video.At(column, row).character;
  return text;
}

// Bytes the teletype acts on rather than shows; text holding one lands elsewhere on the screen.
bool ShowsAsWritten(std::string_view text) {
  return text.find_first_of(std::string_view("\x07\x08\x0A\x0D", 4)) == text.npos;
}

struct Rig {
  testing::ConsoleRig console;
  FileSystem files{console.stopper};
  Heap heap;
  testing::FixedClock clock;
  CommandLine commandLine{{}};
  Session session{console.console, files, heap, clock, commandLine};
  FileEntry* entry;

  Rig() {
    session.entries.listDirectory = Directory();
    entry = NewEntry(heap, kFileName);
    session.entries.head = session.entries.current = entry;
  }
  std::string Path() const { return Directory() + kFileName; }
};

void CheckDisplay(Rig& rig, std::string_view file, const Expected& expected) {
  ShowEntry(rig.session, *rig.entry);
  const VideoMemory& video = rig.console.video;
  const TrailerStore& trailer = rig.session.trailer;
  if (expected.hasRecord) {
    Expect(RecordBytes(trailer.record) == expected.record, "the record is loaded as it stands");
    Expect(trailer.CommentLinesInUse() == expected.linesInUse, "the lines of the block belong");
    for (int line = 1; line <= expected.linesInUse; ++line) {
      const CommentLine& loaded = trailer.comments.lines[line - 1];
      Expect(std::string_view(reinterpret_cast<const char*>(loaded.data()), kLine) ==
                 expected.Line(file, line),
             "each comment line is loaded as it stands");
    }
  }
  const std::string_view fields =
      expected.hasRecord ? std::string_view(expected.record).substr(7, 75) : std::string_view();
  std::string shownLines;
  for (int line = 1; line <= std::min(expected.linesInUse, 10); ++line)
    shownLines += expected.Line(file, line);
  if (!ShowsAsWritten(fields) || !ShowsAsWritten(shownLines)) return;

  Expect(Cells(video, 6, 30, 44) == (expected.hasRecord ? "Sauce Found    " : "Sauce Not Found"),
         "the panel says whether there is a record");
  if (!expected.hasRecord) {
    Expect(Cells(video, 8, 11, 13) == "N/A", "a file without a record shows N/A");
    return;
  }
  Expect(Cells(video, 8, 11, 45) == fields.substr(0, 35), "the Title is shown byte by byte");
  Expect(Cells(video, 9, 11, 30) == fields.substr(35, 20), "the Author is shown byte by byte");
  Expect(Cells(video, 10, 11, 30) == fields.substr(55, 20), "the Group is shown byte by byte");
  for (int line = 1; line <= std::min(expected.linesInUse, 10); ++line) {
    Expect(Cells(video, 13 + line, 3, 66) == expected.Line(file, line),
           "the comment lines are shown in the box");
  }
}

// Whether adding 1Ah would put "COMNT" where the block of a record owning no lines would begin.
bool MarkerWouldMakeABlock(std::string_view kept, const Expected& expected,
                           std::string_view record) {
  const std::size_t lines = static_cast<std::uint8_t>(record[104]);
  const std::size_t blockBytes = kBlockId + kLine * lines;
  if (lines == 0 || expected.linesInUse > 0 || kept.size() + 1 < blockBytes) return false;
  return kept.substr(kept.size() + 1 - blockBytes, 5) == "COMNT";
}

// The file a rewrite must leave: the kept bytes, 1Ah unless they end in it (or it would make a
// block of content), the block of the lines the record owns (the file's whole block), the record.
std::string Rewritten(std::string_view file, const Expected& expected, std::string_view record) {
  std::string bytes(file.substr(0, expected.kept));
  if ((bytes.empty() || bytes.back() != '\x1A') && !MarkerWouldMakeABlock(bytes, expected, record))
    bytes += '\x1A';
  if (expected.linesInUse > 0) {
    bytes += file.substr(*expected.block, file.size() - kRecord - *expected.block);
  }
  bytes += record;
  return bytes;
}

// A record such as the editor completes for a file without one, its fields from the input.
SauceRecord NewRecord(std::string_view file) {
  SauceRecord record{};
  std::memcpy(record.id.data(), "SAUCE00", 7);
  const std::string text = std::string(file.substr(0, 75)) + std::string(75, ' ');
  std::memcpy(record.title.data(), text.data(), 75);
  std::memcpy(record.date.data(), "20260305", 8);
  WriteLittleEndian32(record.fileSize, static_cast<std::uint32_t>(file.size() + 1));
  record.filler.fill(' ');
  return record;
}

// Alt-E right after the display: only what is there is removed.
void CheckRemoval(Rig& rig, std::string_view file, const Expected& expected) {
  rig.session.trailer.StripSauce(rig.Path());
  Expect(FileBytes(rig.Path()) == file.substr(0, expected.kept),
         "removal keeps every byte in front of the trailer and nothing else");
  ExpectOnlyTheFile();
}

void CheckWriting(Rig& rig, std::string_view file, const Expected& expected) {
  TrailerStore& trailer = rig.session.trailer;
  ShowEntry(rig.session, *rig.entry);
  if (!expected.hasRecord) trailer.record = NewRecord(file);
  const std::string record(RecordBytes(trailer.record));
  const std::string lines(reinterpret_cast<const char*>(trailer.comments.lines.data()),
                          static_cast<std::size_t>(trailer.CommentLinesInUse()) * kLine);

  trailer.WriteSauce(rig.Path());
  const std::string once = FileBytes(rig.Path());
  Expect(once == Rewritten(file, expected, record), "the rewrite holds content, marker, record");
  ExpectOnlyTheFile();

  Rig again;
  Expect(again.session.trailer.ReadSauce(again.Path()), "a written record is found again");
  Expect(RecordBytes(again.session.trailer.record) == record, "the record read is the one written");
  const std::string linesAgain(
      reinterpret_cast<const char*>(again.session.trailer.comments.lines.data()),
      static_cast<std::size_t>(again.session.trailer.CommentLinesInUse()) * kLine);
  Expect(linesAgain == lines, "the comment lines read are the ones written");

  again.session.trailer.WriteSauce(again.Path());
  Expect(FileBytes(again.Path()) == once, "writing twice gives the file writing once gave");
  ExpectOnlyTheFile();
}

std::optional<std::vector<std::uint8_t>> Cp437Bytes(std::string_view text) {
  Cp437Conversion conversion = Cp437FromUtf8(text);
  if (conversion.problem) return std::nullopt;
  return std::move(conversion.bytes);
}

bool Finds(const TrailerDiagnosis& diagnosis, TrailerProblem problem) {
  return std::any_of(
      diagnosis.findings.begin(), diagnosis.findings.end(),
      [problem](const TrailerFinding& finding) { return finding.problem == problem; });
}

// --check --fix: the repair keeps every byte in front of where it writes, writes what it composed
// and nothing where it found nothing to repair; once the layout was plain (no second record, no
// block to adopt), a second look finds nothing more to repair.
void CheckRepair(Rig& rig, std::string_view file) {
  const RepairOutcome outcome = RepairTrailer(rig.files, rig.Path(), Cp437Bytes);
  Expect(outcome.change.result == ChangeResult::Changed, "the repair opens the file");
  const std::string repaired = FileBytes(rig.Path());
  ExpectOnlyTheFile();
  const std::optional<TailRepair>& repair = outcome.diagnosis.repair;
  if (!repair) {
    Expect(repaired == file, "nothing to repair writes nothing");
    return;
  }
  const std::string_view tail(reinterpret_cast<const char*>(repair->tail.bytes.data()),
                              repair->tail.bytes.size());
  Expect(repaired == std::string(file.substr(0, repair->keptLength)) + std::string(tail),
         "the repair keeps the bytes in front of it and writes the tail it composed");
  if (Finds(outcome.diagnosis, TrailerProblem::SecondRecord) ||
      Finds(outcome.diagnosis, TrailerProblem::UncountedBlock))
    return;
  const RepairOutcome again = RepairTrailer(rig.files, rig.Path(), Cp437Bytes);
  Expect(!again.diagnosis.repair, "a repaired trailer needs no second repair");
}

void FuzzOne(std::string_view file) {
  const Expected expected(file);
  const std::string path = Directory() + kFileName;
  PutFile(path, file);
  {
    Rig rig;
    Expect(rig.session.trailer.ReadSauce(path) == expected.hasRecord, "ReadSauce reads the format");
    CheckDisplay(rig, file, expected);
    CheckRemoval(rig, file, expected);
  }
  PutFile(path, file);
  {
    Rig rig;
    CheckWriting(rig, file, expected);
  }
  PutFile(path, file);
  Rig rig;
  CheckRepair(rig, file);
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    kolvare::FuzzOne({reinterpret_cast<const char*>(data), size});
  } catch (const kolvare::testing::ProgramStopped& stopped) {
    std::fprintf(stderr, "the program stopped: %s", stopped.message.c_str());
    std::abort();
  }
  return 0;
}
