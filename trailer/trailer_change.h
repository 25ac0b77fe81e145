// A change to one file's trailer for the commands for scripts: any of the record's fields, a new
// set of comment lines, or the trailer's removal. It follows every rule of the browser's writes:
// the file is opened for reading and writing (so a read-only file is never changed), locked, read
// and changed through the one descriptor, in place, in the order tail_rewrite.h gives, with the
// signals that end the program held back; a file another program has locked is left alone. A file
// without a record gets a new one as the editor starts it, its other texts blank.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/record_decoder.h"
#include "trailer/sauce_record.h"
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
};

enum class ChangeResult {
  Changed,
  NothingToRemove,  // removal of a file that has no record: the file is left as it is
  NotOpened,        // the open for reading and writing failed with `openCode`
  Locked,           // another process holds a lock on the file
  DoesNotFit,       // a field the record's type does not have: `problem` says which
};

struct ChangeOutcome {
  ChangeResult result;
  int openCode = 0;
  std::string problem{};
};

// A failure after the open puts the old tail back and goes to the run-time stop.
ChangeOutcome ChangeTrailer(FileSystem& files, const std::string& path, const TrailerChange& change,
                            const Clock& clock);
ChangeOutcome RemoveTrailer(FileSystem& files, const std::string& path);

struct RepairOutcome {
  ChangeOutcome change;
  TrailerDiagnosis diagnosis;  // what the look under the lock found; its repair was written
};

// The trailer doctor's repair: the file is diagnosed under the lock, on the descriptor the repair
// is then written through, so what was judged is what is repaired. Nothing is written when no
// finding is repairable.
RepairOutcome RepairTrailer(FileSystem& files, const std::string& path, const Cp437Encoder& encode);

}  // namespace kolvare
