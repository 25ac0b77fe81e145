// Fuzzes the trailer store and the record panel with files made of arbitrary bytes. Every input
// becomes one file that goes through a display pass (ReadSauce, ShowEntry), a removal and a
// rewrite, and after each step the bytes on disk and the screen are checked against what an
// independent reading of the input says they must be. Any difference aborts, so libFuzzer keeps
// the input as a crash.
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
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"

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
    linesInUse = static_cast<int>(lines);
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
  Expect(trailer.ShownFileHasRecord() == expected.hasRecord, "the display reads the format");
  if (expected.hasRecord) {
    const Trailer& shown = trailer.ShownTrailer();
    Expect(RecordBytes(shown.record) == expected.record, "the record is read as it stands");
    Expect(shown.lines.size() == static_cast<std::size_t>(expected.linesInUse),
           "the lines of the block belong");
    for (int line = 1; line <= expected.linesInUse; ++line) {
      const CommentLine& loaded = shown.lines[line - 1];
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

// The change a key makes, on the file as the display showed it.
void ChangeShown(Rig& rig, const TrailerEdit& edit) {
  Expect(rig.session.trailer.ShownTail() != nullptr, "the display opened the file");
  ChangeTrailer(rig.files, rig.Path(), edit, rig.clock, rig.session.trailer.ShownTail());
}

// Alt-E right after the display: only what is there is removed.
void CheckRemoval(Rig& rig, std::string_view file, const Expected& expected) {
  ChangeShown(rig, TrailerRemoval{});
  Expect(FileBytes(rig.Path()) == file.substr(0, expected.kept),
         "removal keeps every byte in front of the trailer and nothing else");
  ExpectOnlyTheFile();
}

// The texts of a new record, taken from the input.
TrailerChange TextsFrom(std::string_view file) {
  const SauceRecord record = NewRecord(file);
  TrailerChange change;
  change.title = record.title;
  change.author = record.author;
  change.group = record.group;
  return change;
}

std::string LinesOf(const Trailer& trailer) {
  return {reinterpret_cast<const char*>(trailer.lines.data()), trailer.lines.size() * kLine};
}

void CheckWriting(Rig& rig, std::string_view file, const Expected& expected) {
  ShowEntry(rig.session, *rig.entry);
  const TrailerStore& trailer = rig.session.trailer;
  const std::string record(expected.hasRecord ? RecordBytes(trailer.ShownTrailer().record)
                                              : RecordBytes(NewRecord(file)));
  const std::string lines = expected.hasRecord ? LinesOf(trailer.ShownTrailer()) : "";

  ChangeShown(rig, expected.hasRecord ? TrailerChange{} : TextsFrom(file));
  const std::string once = FileBytes(rig.Path());
  Expect(once == Rewritten(file, expected, record), "the rewrite holds content, marker, record");
  ExpectOnlyTheFile();

  Rig again;
  Expect(again.session.trailer.ReadSauce(again.Path()), "a written record is found again");
  const Trailer& read = again.session.trailer.ShownTrailer();
  Expect(RecordBytes(read.record) == record, "the record read is the one written");
  Expect(LinesOf(read) == lines, "the comment lines read are the ones written");

  ChangeShown(again, TrailerChange{});
  Expect(FileBytes(again.Path()) == once, "writing twice gives the file writing once gave");
  ExpectOnlyTheFile();
}

void FuzzOne(std::string_view file) {
  const Expected expected(file);
  const std::string path = Directory() + kFileName;
  PutFile(path, file);
  {
    Rig rig;
    CheckDisplay(rig, file, expected);
    CheckRemoval(rig, file, expected);
  }
  PutFile(path, file);
  Rig rig;
  CheckWriting(rig, file, expected);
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
