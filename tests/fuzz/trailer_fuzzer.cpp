// Fuzzes the trailer engine as the program reaches it, with files made of arbitrary bytes. Every
// input becomes one file that a display shows (ShowEntry), that the browser's Alt-E and Enter then
// change through its keys in a whole session (and Alt-U undoes), that one command for scripts
// chosen by the input changes through the command line's entry (the texts, the date, comment lines
// raised or lowered, the type and its measures, the flags and the font, removal), and that the
// trailer doctor last repairs; the command is also run on the file as the member of a ZIP. When the
// input says so and its trailer can be one, the file is first laid out as the stage a kill can
// leave, which every step but the repair must take for the file it completes to. After each step
// the bytes on disk and the screen are checked against what an independent reading of the input
// says they must be. Any difference aborts, so libFuzzer keeps the input as a crash.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/browser/browser.h"
#include "app/browser/record_panel.h"
#include "app/commands/script_command.h"
#include "app/shared/proposed_record.h"
#include "app/shared/session.h"
#include "pack/zip_reader.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/stage_fixture.h"
#include "tests/support/zip_builder.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

constexpr std::size_t kRecord = 128;
constexpr std::size_t kLine = 64;
constexpr std::size_t kBlockId = 5;
constexpr const char* kFileName = "ART.ANS";
constexpr const char* kPackName = "PACK.ZIP";
constexpr const char* kCarrierName = "0.ANS";  // sorts first: the record shown before ART.ANS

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

// Where the inputs of the commands for scripts lie, away from the files they change.
const std::string& InputDirectory() {
  static const std::string directory = ScratchDirectory();
  static const int removedAtExit =
      std::atexit([] { std::filesystem::remove_all(InputDirectory()); });
  (void)removedAtExit;
  return directory;
}

void ExpectOnlyTheFiles(const std::set<std::string>& files = {kFileName}) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Directory()))
    names.insert(entry.path().filename());
  Expect(names == files, "no other file is made, and none goes");
}

std::string_view RecordBytes(const SauceRecord& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

std::string Cells(const VideoMemory& video, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += video.At(column, row).character;
  return text;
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
  // The browser over the entries, given these keys and then Esc.
  void Browse(std::vector<KeyWord> keys) {
    keys.push_back(key::kEsc);
    console.device.ThenType(std::move(keys));
    kolvare::Browse(session);
  }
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
bool MarkerWouldMakeABlock(std::string_view kept, std::string_view record, bool ownsLines) {
  const std::size_t lines = static_cast<std::uint8_t>(record[104]);
  const std::size_t blockBytes = kBlockId + kLine * lines;
  if (lines == 0 || ownsLines || kept.size() + 1 < blockBytes) return false;
  return kept.substr(kept.size() + 1 - blockBytes, 5) == "COMNT";
}

// The file a write must leave: the kept bytes, 1Ah unless they end in it (or it would make a
// block of content), the block of `lines` when there are any, the record.
std::string Written(std::string_view file, const Expected& expected, std::string_view record,
                    std::string_view lines) {
  std::string bytes(file.substr(0, expected.kept));
  if ((bytes.empty() || bytes.back() != '\x1A') &&
      !MarkerWouldMakeABlock(bytes, record, !lines.empty()))
    bytes += '\x1A';
  if (!lines.empty()) bytes.append("COMNT").append(lines);
  bytes += record;
  return bytes;
}

// Every line of the block the record owns, as it stands in the input.
std::string OwnLines(std::string_view file, const Expected& expected) {
  if (!expected.block) return {};
  return std::string(file.substr(*expected.block + kBlockId, kLine * expected.linesInUse));
}

// A new record as Enter starts it: dated as the fixed clock is, FileSize the length plus
// one, every number zero, Filler 22 spaces, and the texts given.
std::string NewRecord(std::string_view file, std::string_view texts) {
  SauceRecord record{};
  std::memcpy(record.id.data(), "SAUCE00", 7);
  std::memcpy(record.title.data(), texts.data(), 75);
  std::memcpy(record.date.data(), "20260305", 8);
  WriteLittleEndian32(record.fileSize, static_cast<std::uint32_t>(file.size() + 1));
  record.filler.fill(' ');
  return std::string(RecordBytes(record));
}

// Title, Author and Group of 75 bytes from the input: any bytes a record can hold.
std::string TextsFrom(std::string_view file) {
  return (std::string(file.substr(0, 75)) + std::string(75, ' ')).substr(0, 75);
}

// The choices an input makes besides its bytes, from a hash of them.
struct Choices {
  explicit Choices(std::string_view file) : seed(std::hash<std::string_view>{}(file)) {}
  std::size_t seed;
  bool Staged() const { return (seed & 1) != 0; }
  int Command() const { return static_cast<int>((seed >> 1) % 8); }
  int Lines() const { return static_cast<int>((seed >> 8) % 256); }
  std::size_t StageSpan() const { return (seed >> 16) % 600; }
};

// What goes on disk: the file itself, or the stage a kill leaves in a shorter write that ends in
// the file's own trailer. Only a trailer the program can write is staged: one whose record owns
// its lines or declares none.
std::string OnDisk(std::string_view file, const Expected& expected, const Choices& choices) {
  if (!choices.Staged() || !expected.hasRecord) return std::string(file);
  if (!expected.block && expected.record[104] != 0) return std::string(file);
  return testing::StagedFile(std::string(file), file.size() - expected.kept,
                             file.size() + 1 + choices.StageSpan());
}

// Alt-E right after the display: only what is there is removed.
void CheckRemoval(std::string_view file, std::string_view disk, const Expected& expected) {
  PutFile(Directory() + kFileName, disk);
  Rig rig;
  rig.Browse({key::kAltE});
  const std::string_view left = expected.hasRecord ? file.substr(0, expected.kept) : disk;
  Expect(FileBytes(rig.Path()) == left,
         "removal keeps every byte in front of the trailer and nothing else");
  ExpectOnlyTheFiles();
}

// Alt-E, or Enter and three empty answers, then Alt-U in the same session: the file is the input
// again, byte for byte; a staged file comes back with its stage cut, as every change completes it.
void CheckUndo(std::string_view file, std::string_view disk, const Expected& expected) {
  const KeyWord altU = MakeKeyWord(scan_code::kAltU, 0);
  for (const std::vector<KeyWord>& change :
       {std::vector<KeyWord>{key::kAltE},
        std::vector<KeyWord>{key::kEnter, key::kEnter, key::kEnter, key::kEnter}}) {
    if (change.size() > 1 && !expected.hasRecord) continue;  // a new record's texts: CheckEnter
    PutFile(Directory() + kFileName, disk);
    Rig rig;
    std::vector<KeyWord> keys = change;
    keys.push_back(altU);
    rig.Browse(keys);
    Expect(FileBytes(rig.Path()) == file, "Alt-U gives back the file the change found");
    ExpectOnlyTheFiles();
  }
}

std::string LinesOf(const Trailer& trailer) {
  return {reinterpret_cast<const char*>(trailer.lines.data()), trailer.lines.size() * kLine};
}

// Enter and three empty answers. A file with a record gets it back with its lines; one without
// gets a new record with the texts of the record shown before it, which holds the input's bytes.
void CheckEnter(std::string_view file, std::string_view disk, const Expected& expected) {
  const std::string path = Directory() + kFileName;
  PutFile(path, disk);
  Rig rig;
  std::vector<KeyWord> keys = {key::kEnter, key::kEnter, key::kEnter, key::kEnter};
  std::string record = expected.record;
  std::set<std::string> names = {kFileName};
  if (!expected.hasRecord) {
    const std::string carrier = Directory() + kCarrierName;
    PutFile(carrier, "x" + NewRecord("", TextsFrom(file)));
    SortedInsert(rig.session.entries.head, NewEntry(rig.heap, kCarrierName));
    keys.insert(keys.begin(), key::kDown);
    record = NewRecord(file, TextsFrom(file));
    names.insert(kCarrierName);
  }
  rig.Browse(keys);
  const std::string lines = OwnLines(file, expected);
  const std::string once = FileBytes(path);
  Expect(once == Written(file, expected, record, lines),
         "the rewrite holds content, marker, block, record");
  ExpectOnlyTheFiles(names);
  if (!expected.hasRecord) std::filesystem::remove(Directory() + kCarrierName);

  Rig again;
  Expect(again.session.trailer.ReadSauce(again.Path()), "a written record is found again");
  const Trailer& read = again.session.trailer.ShownTrailer();
  Expect(RecordBytes(read.record) == record, "the record read is the one written");
  Expect(LinesOf(read) == lines, "the comment lines read are the ones written");
  again.Browse({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  Expect(FileBytes(path) == once, "writing twice gives the file writing once gave");
  ExpectOnlyTheFiles();
}

int RunCommand(std::vector<std::string> arguments, const std::string& target = kFileName) {
  arguments.push_back(Directory() + target);
  std::ostringstream out, err;
  const testing::FixedClock clock;
  return RunScriptCommand(arguments, {out, err}, clock).value_or(-1);
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  padded.resize(width, ' ');
  return padded;
}

// The types that carry the iCE flag: ASCII, ANSi, ANSiMation, and BinaryText of any FileType.
bool CarriesFlags(std::string_view record) {
  const auto dataType = static_cast<std::uint8_t>(record[94]);
  const auto fileType = static_cast<std::uint8_t>(record[95]);
  return (dataType == 1 && fileType <= 2) || dataType == 5;
}

// TInfoS up to its padding of NULs or spaces.
std::string_view FontText(std::string_view field) {
  return field.substr(0, field.find_last_not_of(std::string_view("\0 ", 2)) + 1);
}

// The record a command for scripts starts for a file without one: F2's proposal, whose type and
// measures are the art engine's to say (its own tests judge them); what is checked here is that
// the command writes it where the format puts it, changed only as the command asks.
std::string ProposedRecord(std::string_view file) {
  Rig rig;
  return std::string(
      RecordBytes(ProposeRecord(rig.files, rig.Path(), kFileName, file.size(), rig.clock)));
}

// One command for scripts, chosen by the input. Its record is the file's, or the proposed one
// with blank texts; what the command sets is put into it here by offset.
// The same command on the file as the one member of a ZIP: the member ends as the file did, and
// nothing but the archive is left.
void CheckCommandInAZip(std::string_view disk, const std::vector<std::string>& options, int status,
                        const std::string& after) {
  const std::string archive = Directory() + kPackName;
  PutFile(archive,
          testing::BuildZip({.members = {{.name = kFileName, .content = std::string(disk)}}}));
  Expect(RunCommand(options, std::string(kPackName) + "/" + kFileName) == status,
         "a member answers the command as the file did");
  testing::ThrowingStopper stopper;
  FileSystem files(stopper);
  File file;
  Expect(files.OpenForReading(file, archive) == 0, "the archive is there");
  ZipReader zip(files, file);
  Expect(zip.Problem().empty() && zip.Members().size() == 1, "the archive is whole");
  std::string member;
  Expect(zip.ReadContent(0,
                         [&](std::span<const std::uint8_t> piece) {
                           member.append(piece.begin(), piece.end());
                           return true;
                         })
             .empty(),
         "the member reads back");
  Expect(member == after, "the member is changed as the file was");
  files.CloseFile(file);
  std::filesystem::remove(archive);
  ExpectOnlyTheFiles();
}

void CheckCommand(std::string_view file, std::string_view disk, const Expected& expected,
                  const Choices& choices) {
  const std::string path = Directory() + kFileName;
  PutFile(path, disk);
  std::string record = expected.hasRecord ? expected.record : ProposedRecord(file);
  std::string lines = OwnLines(file, expected);
  std::optional<std::string> after;  // set when the command leaves no new trailer
  std::vector<std::string> options;
  bool refused = false;  // a type that lacks what the command sets
  switch (choices.Command()) {
    case 0:
      options = {"--title", "Fuzzed"};
      record.replace(7, 35, Padded("Fuzzed", 35));
      break;
    case 1:
      options = {"--group", "Crew", "--date", "19991231"};
      record.replace(62, 20, Padded("Crew", 20)).replace(82, 8, "19991231");
      break;
    case 2: {
      const std::string input = InputDirectory() + "LINES";
      std::string text;
      lines.clear();
      for (int line = 1; line <= choices.Lines(); ++line) {
        const std::string number = "line " + std::to_string(line);
        text += number + "\n";
        lines += Padded(number, kLine);
      }
      PutFile(input, text);
      options = {"--comments-from", input};
      record[104] = static_cast<char>(choices.Lines());
      break;
    }
    case 3:
      options = {"--strip"};
      after = expected.hasRecord ? std::string(file.substr(0, expected.kept)) : std::string(disk);
      break;
    case 4:
      options = {"--ice", "on"};
      if (!CarriesFlags(record)) {
        refused = true;
        after = disk;
      }
      record[105] = static_cast<char>(record[105] | 1);
      break;
    case 5:
      options = {"--author", "Maker"};
      record.replace(42, 20, Padded("Maker", 20));
      break;
    case 6:
      options = {"--type", "ascii", "--width", "100", "--lines", "40"};
      record.replace(94, 6, std::string("\x01\x00\x64\x00\x28\x00", 6));
      break;
    default:
      options = {"--letter-spacing", "8", "--aspect", "legacy", "--font", "IBM VGA"};
      if (!CarriesFlags(record)) {
        refused = true;
        after = disk;
      }
      record[105] = static_cast<char>((record[105] & ~0x1E) | 0x02 | 0x08);
      if (FontText(record.substr(106, 22)) != "IBM VGA")
        record.replace(106, 22, std::string("IBM VGA") + std::string(15, '\0'));
      break;
  }
  const int status = RunCommand(options);
  Expect(!refused || status == 1, "a type without flags refuses them");
  if (!after) {
    Expect(status == 0, "the command changed the file");
    after = Written(file, expected, record, lines);
  }
  Expect(FileBytes(path) == *after, "the command leaves content, marker, block, record");
  ExpectOnlyTheFiles();
  CheckCommandInAZip(disk, options, status, *after);
}

bool Finds(const TrailerDiagnosis& diagnosis, TrailerProblem problem) {
  return std::any_of(
      diagnosis.findings.begin(), diagnosis.findings.end(),
      [problem](const TrailerFinding& finding) { return finding.problem == problem; });
}

// The bytes a plain reader counts as content: those in front of the trailer as its record lays it
// out, and no more than its FileSize says when that is set. A FileSize counting one byte past the
// content is right (this program's own records do), so it vouches for one byte fewer.
std::size_t PlainContent(std::string_view file, const Expected& expected) {
  if (!expected.hasRecord) return file.size();
  std::uint32_t size = 0;
  for (int byte = 3; byte >= 0; --byte)
    size = size << 8 | static_cast<std::uint8_t>(expected.record[90 + byte]);
  return size == 0 ? expected.kept : std::min<std::size_t>(expected.kept, size - 1);
}

// --check --fix: the repair keeps every byte in front of where it writes, writes what it composed
// and nothing where it found nothing to repair; once the layout was plain (no second record, no
// block to adopt), a second look finds nothing more to repair; and a later --strip keeps every
// byte a plain reader of the file before the repair counts as content.
void CheckRepair(Rig& rig, std::string_view file) {
  const RepairOutcome outcome = RepairTrailer(rig.files, rig.Path());
  Expect(outcome.change.result == ChangeResult::Changed, "the repair opens the file");
  const std::string repaired = FileBytes(rig.Path());
  ExpectOnlyTheFiles();
  const std::optional<TailRepair>& repair = outcome.diagnosis.repair;
  if (!repair) {
    Expect(repaired == file, "nothing to repair writes nothing");
    return;
  }
  const std::string_view tail(reinterpret_cast<const char*>(repair->tail.bytes.data()),
                              repair->tail.bytes.size());
  Expect(repaired == std::string(file.substr(0, repair->keptLength)) + std::string(tail),
         "the repair keeps the bytes in front of it and writes the tail it composed");
  if (!Finds(outcome.diagnosis, TrailerProblem::SecondRecord) &&
      !Finds(outcome.diagnosis, TrailerProblem::UncountedBlock)) {
    const RepairOutcome again = RepairTrailer(rig.files, rig.Path());
    Expect(!again.diagnosis.repair, "a repaired trailer needs no second repair");
  }
  const std::size_t content = PlainContent(file, Expected(file));
  RunCommand({"--strip"});
  const std::string stripped = FileBytes(rig.Path());
  Expect(stripped.size() >= content &&
             std::string_view(stripped).substr(0, content) == file.substr(0, content),
         "a strip after the repair keeps every byte a plain reader counts as content");
}

void FuzzOne(std::string_view file) {
  const Expected expected(file);
  const Choices choices(file);
  const std::string disk = OnDisk(file, expected, choices);
  PutFile(Directory() + kFileName, disk);
  {
    Rig rig;
    CheckDisplay(rig, file, expected);
  }
  CheckRemoval(file, disk, expected);
  CheckEnter(file, disk, expected);
  CheckUndo(file, disk, expected);
  CheckCommand(file, disk, expected, choices);
  PutFile(Directory() + kFileName, file);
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
