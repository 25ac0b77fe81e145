// Fuzzes the recognition of a staged tail. Each input becomes art, a new trailer and the stage a
// shorter write over an old trailer leaves, laid out by hand from the format; it must read as the
// file once completed (the new trailer, the art in front), a removal must leave the art exactly
// and a change must complete it. Then one byte of the copies, the zeros or the descriptor is
// changed: the file must then read by the plain rule, as any art, and a removal keep every byte in
// front of the trailer it ends in. Any difference aborts, so libFuzzer keeps the input.
//
// Input: old lines, new lines, flags (bit 0: add the marker; bits 1-3: where to change a byte),
// the offset of that byte (2 bytes, little-endian), its XOR value, then the art; its first 35
// bytes are also the Title.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/stage_fixture.h"
#include "trailer/examine_trailer.h"
#include "trailer/trailer_change.h"

namespace kolvare {
namespace {

constexpr std::size_t kRecord = 128;
constexpr std::size_t kDescriptor = 52;

std::string Path() {
  return FuzzDirectory() + "ART.ANS";
}

// The trailer the program reads from a file of these bytes.
std::optional<Trailer> ReadBack(FileSystem& files, std::string_view file) {
  PutFile(Path(), file);
  return ExamineTrailer(files, Path()).trailer;
}

// The plain rule, read straight from the bytes: the length in front of the trailer the file ends
// in, or none without a record.
std::optional<std::size_t> PlainKept(std::string_view file) {
  if (file.size() <= kRecord || file.substr(file.size() - kRecord, 5) != "SAUCE") return {};
  const std::size_t lines = static_cast<std::uint8_t>(file[file.size() - kRecord + 104]);
  const std::size_t recordStart = file.size() - kRecord;
  const std::size_t blockBytes = 5 + 64 * lines;
  if (lines > 0 && recordStart >= blockBytes && file.substr(recordStart - blockBytes, 5) == "COMNT")
    return recordStart - blockBytes;
  return recordStart;
}

std::string RecordOf(const Trailer& trailer) {
  return {reinterpret_cast<const char*>(&trailer.record), kRecord};
}

std::string LinesOf(const Trailer& trailer) {
  return {reinterpret_cast<const char*>(trailer.lines.data()), trailer.lines.size() * 64};
}

// What the program reads from `file` is what it reads from `completed`, with the art in front.
void ExpectReadAsCompleted(FileSystem& files, std::string_view file, std::string_view completed) {
  const std::optional<Trailer> staged = ReadBack(files, file);
  const std::optional<Trailer> plain = ReadBack(files, completed);
  Expect(staged && plain, "a stage and the file it completes to have a record");
  Expect(RecordOf(*staged) == RecordOf(*plain), "a stage shows the new record");
  Expect(LinesOf(*staged) == LinesOf(*plain), "a stage shows the new lines");
  Expect(staged->layout.keptLength == plain->layout.keptLength &&
             staged->layout.blockStart == plain->layout.blockStart,
         "a stage's art is what stands in front of its first copy");
  Expect(staged->layout.trailerEnd == completed.size(), "a stage is cut where it says");
}

void ExpectReadPlainly(FileSystem& files, std::string_view file) {
  const std::optional<Trailer> trailer = ReadBack(files, file);
  Expect(trailer.has_value() == PlainKept(file).has_value(), "a changed stage has a record or not");
  if (!trailer) return;
  Expect(trailer->layout.trailerEnd == file.size(), "a changed stage is no stage");
  Expect(trailer->layout.keptLength == *PlainKept(file), "a changed stage reads by the plain rule");
}

void Remove(FileSystem& files) {
  const testing::FixedClock clock;
  const ChangeOutcome outcome = ChangeTrailer(files, Path(), TrailerRemoval{}, clock);
  Expect(outcome.result == ChangeResult::Changed || outcome.result == ChangeResult::NothingToChange,
         "the removal runs");
}

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  const int oldLines = data[0];
  const int newLines = data[1];
  const bool addMarker = (data[2] & 1) != 0;
  const int region = (data[2] >> 1) & 7;
  const std::size_t offset = data[3] | static_cast<std::size_t>(data[4]) << 8;
  const char flip = static_cast<char>(data[5] == 0 ? 1 : data[5]);
  const std::string art(reinterpret_cast<const char*>(data) + 6, size - 6);

  testing::RecordFields fields;
  fields.title = art.substr(0, 35);
  fields.comments = static_cast<std::uint8_t>(newLines);
  const std::string trailer =
      (newLines > 0 ? testing::CommentBlockBytes(testing::NumberedLines(newLines)) : "") +
      testing::RecordBytes(fields);
  const std::string kept = art + (addMarker ? "\x1A" : "");
  const std::string completed = kept + trailer;
  const std::size_t oldTrailer = oldLines > 0 ? 5 + 64 * oldLines + kRecord : kRecord;
  const std::string staged =
      testing::StagedFile(completed, trailer.size(), art.size() + oldTrailer);
  const std::size_t cut = completed.size();
  const std::size_t descriptor = staged.size() - trailer.size() - kDescriptor;

  testing::ThrowingStopper stopper;
  FileSystem files(stopper);
  if (completed.size() <= kRecord) {
    ExpectReadPlainly(files, staged);  // the completed file would have no record
    return;
  }
  ExpectReadAsCompleted(files, staged, completed);
  PutFile(Path(), staged);
  Remove(files);
  Expect(FileBytes(Path()) == kept, "removing a stage leaves exactly the art");
  TrailerChange retitle;
  retitle.title.emplace();
  retitle.title->fill('R');
  const testing::FixedClock clock;
  PutFile(Path(), staged);
  ChangeTrailer(files, Path(), retitle, clock);
  const std::string fromStage = FileBytes(Path());
  PutFile(Path(), completed);
  ChangeTrailer(files, Path(), retitle, clock);
  Expect(fromStage == FileBytes(Path()),
         "a change completes a stage as it changes the completed file");

  // One byte changed where the stage lies.
  struct Span {
    std::size_t first, count;
  };
  const Span spans[] = {{cut - trailer.size(), trailer.size()},
                        {cut, descriptor - cut},
                        {descriptor, kDescriptor},
                        {staged.size() - trailer.size(), trailer.size()}};
  if (region >= 4 || spans[region].count == 0) return;
  std::string changed = staged;
  changed[spans[region].first + offset % spans[region].count] ^= flip;
  ExpectReadPlainly(files, changed);
  PutFile(Path(), changed);
  Remove(files);
  Expect(FileBytes(Path()) == changed.substr(0, PlainKept(changed).value_or(changed.size())),
         "a removal keeps every byte in front of the trailer the file ends in");
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    kolvare::FuzzOne(data, size);
  } catch (const kolvare::testing::ProgramStopped& stopped) {
    std::fprintf(stderr, "the program stopped: %s", stopped.message.c_str());
    std::abort();
  }
  return 0;
}
