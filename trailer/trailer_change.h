// The one engine that changes a file's trailer, for the browser and the commands for scripts
// alike: a change (any of the record's fields and the comment lines to set, or the trailer's
// removal) applied to one path through one descriptor, opened for reading and writing and locked,
// only when the file under the name is still the one the caller expects, in place, in the order
// tail_rewrite.h gives, with the signals that end the program held back. The caller expects
// either the tail it read before (the browser: the file as it painted it; --apply: the file as
// it checked it; identity and every byte of the tail must agree) or nothing in particular (the
// other commands for scripts: the file as the lock finds it).
// The file keeps its inode and all that hangs on it; no other file is ever created.
//
// A file without a record gets a new one: the change's own maker's, else id "SAUCE", version
// "00", today's date, FileSize its length plus one, every other number zero, Filler 22 spaces;
// Title, Author and Group blank unless the change sets them.
//
//   TrailerChange change;
//   change.title = Bytes<35>{...};
//   const ChangeOutcome outcome = ChangeTrailer(files, path, change, clock, &shownTail);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "sauce/sauce_record.h"
#include "trailer/file_tail.h"
#include "trailer/new_record.h"
#include "trailer/record_decoder.h"
#include "trailer/trailer_check.h"

namespace kolvare {

struct TypeNumbers {
  std::uint8_t dataType;
  std::uint8_t fileType;
};

// What to store; none leaves that part as it is. Comment lines replace the whole block and set
// Comments to their count; no lines remove the block and set Comments 0. The fields by number are
// stored first, then those by meaning (type, measures, flags, font), each of which is refused when
// the record's type has no such field.
struct TrailerChange {
  std::optional<Bytes<35>> title;
  std::optional<Bytes<20>> author;
  std::optional<Bytes<20>> group;
  std::optional<std::vector<CommentLine>> comments;  // at most 255
  std::optional<Bytes<8>> date;
  std::optional<std::uint32_t> fileSize;
  std::optional<std::uint8_t> dataType;
  std::optional<std::uint8_t> fileType;
  std::optional<std::array<std::uint16_t, 4>> tInfo;
  std::optional<std::uint8_t> flags;
  std::optional<Bytes<22>> tInfoS;
  // By meaning:
  std::optional<TypeNumbers> type;  // a BinaryText needs a width unless it is one already
  RecordMeasures measures;          // BinaryText: an even width of 2 to 510, kept in FileType
  std::optional<bool> iceColours;
  std::optional<LetterSpacing> letterSpacing;
  std::optional<AspectRatio> aspect;
  std::optional<Bytes<22>> font;
  // Made under the lock, from the file as it then is, when the file has no record; none: NewRecord.
  RecordMaker newRecord;
};

// The record and its comment block go; the bytes in front of them stay.
struct TrailerRemoval {};

// The trailer a file had before a change, put back byte for byte (undo): the file keeps its first
// `keptLength` bytes, the content the old trailer followed, and ends in `bytes`, that old trailer
// (block and record, or nothing when there was none). Give it only with the tail the change left
// as the one expected: the bytes from `keptLength` on are then that change's own.
struct TrailerRestore {
  std::uint64_t keptLength = 0;
  std::vector<std::uint8_t> bytes;
};

// The edit that puts back what `tail` held from the start of its trailer (or its end, without
// one) to its end.
TrailerRestore RestoreOf(const FileTail& tail);

using TrailerEdit = std::variant<TrailerChange, TrailerRemoval, TrailerRestore>;

// What became of a change; every result but Changed left the file untouched.
enum class ChangeResult {
  Changed,
  NothingToChange,  // a removal from a file that has no record
  NotAsExpected,    // the name leads to another file now, or the file or its tail changed
  Locked,           // another process holds a lock on the file
  ReadOnly,         // the file opens for reading but refuses writing (`openCode` says how;
                    // `problem` is the note of an archive whose members are never written)
  NotOpened,        // the open failed with `openCode` (only when nothing was expected)
  DoesNotFit,       // a field the record's type does not have: `problem` says which
  NotWritten,       // made to a member, but its archive could not be written: `problem` says why
};

struct ChangeOutcome {
  ChangeResult result;
  int openCode = 0;
  std::string problem{};
  // Changed by ChangeTrailer: the tail the change left, read under the same lock, so no other
  // program's write can be taken for it (Alt-U undoes only a file still as it left it).
  std::optional<FileTail> left{};
};

// `expected`, when given, is the tail the caller read of the file it means; without it the change
// is made to the file as read under the lock. A failure after the open puts the old tail back and
// goes to the run-time stop.
ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerEdit& edit,
                            const Clock& clock, const FileTail* expected = nullptr);
// The same for a caller that kept only the fingerprint of the tail it read.
ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerEdit& edit,
                            const Clock& clock, const TailFingerprint& expected);

// Why a change of `path` would be refused before a byte is written (Locked, ReadOnly, NotOpened),
// found by the same open and lock a change makes, then closed; Changed when it would go ahead.
ChangeOutcome RefusalOfChange(FileSystem& files, const std::string& path);

struct RepairOutcome {
  ChangeOutcome change;
  TrailerDiagnosis diagnosis;  // what the look under the lock found; its repair was written
};

// The trailer doctor's repair, on the same path as every change: the file is diagnosed under the
// lock, on the descriptor the repair is then written through, so what was judged is what is
// repaired. Nothing is written when no finding is repairable.
RepairOutcome RepairTrailer(FileSystem& files, const std::string& path,
                            const ContentJudge& judge = {});

}  // namespace kolvare
