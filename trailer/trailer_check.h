// The trailer doctor: what is wrong with a file's trailer, judged from its tail, and the one repair
// of the problems that have exactly one. Every finding names its problem as a kind; how it reads
// to a user or a script is the caller's table. A repair is a new tail for the file as it was
// looked at, so it is applied on the descriptor the look was made through, or not at all.
//
// What counts as a problem, and why some findings are left unrepaired:
// - FileSize must be the length of the content in front of the trailer, with or without its 1Ah.
//   A record this program started counts the file as it was plus one, so when the content already
//   ended in 1Ah that is the content plus two, which is accepted too. 0 is a note ("not set").
// - A repair that moves where the content ends moves it only to where FileSize counts it, so a
//   later removal takes no byte the record counts as content; when FileSize counts none of the
//   places the bytes allow, the finding is reported and nothing of the layout is repaired.
// - A second record in front of the trailer is repaired only when the two trailers are the same
//   bytes: then removing the later one loses nothing. Otherwise which one holds is the user's call.
// - A "COMNT" block the record does not count is adopted only when exactly one count fits. While
//   where the content ends is in doubt (several fit, or FileSize counts neither the content as it
//   stands nor the content in front of the block), FileSize and the marker are not judged.
// - A font, a date, a type or a width that is wrong has no value to put in its place; nor has a
//   content whose structure proves a format the record's type does not name, as ArtWorx and
//   iCE Draw have no type at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/new_tail.h"

namespace kolvare {

enum class TrailerProblem {
  FileSizeUnset,  // a note only: it does not make the trailer faulty
  FileSizeWrong,
  NoMarker,
  SecondRecord,
  CommentsWithoutBlock,
  UncountedBlock,
  InvalidFlags,
  UnknownFont,
  Utf8Text,
  BadDate,
  UnknownType,
  RecordTypeMismatch,
  BinaryTextWidth,
  WrongVersion,
};

inline bool IsNote(TrailerProblem problem) {
  return problem == TrailerProblem::FileSizeUnset;
}

struct TrailerFinding {
  TrailerProblem problem;
  std::string
      field;  // the field at fault ("Title", ...), or its bytes (code page 437) where they tell
  std::uint64_t found = 0;   // the value found, where it is a number
  std::uint64_t wanted = 0;  // the value the repair sets or the layout asks for
  bool repairable = false;
};

// The kept bytes of the file and what follows them once repaired.
struct TailRepair {
  std::uint64_t keptLength = 0;
  NewTail tail;
};

struct TrailerDiagnosis {
  std::vector<TrailerFinding> findings;  // in the order of the kinds above; empty for no record
  std::optional<TailRepair> repair;      // when a finding is repairable
};

// Bytes of the content at `position`; whatever the caller asks of it lies in front of the trailer.
using ContentReader =
    std::function<std::vector<std::uint8_t>(std::uint64_t position, std::size_t count)>;
// The name of the format the content's structure proves where it is not the one the record's
// type names; none when they agree. Passed in by the caller, since the formats live with the art
// engine.
using ContentJudge = std::function<std::optional<std::string>(
    const SauceRecord& record, std::uint64_t contentBytes, const ContentReader& read)>;

// `tail` was read from `file`, still open; a few bytes in front of the trailer may be read from
// it again. A file without a record has no findings. Without `judge` the content is not judged.
TrailerDiagnosis DiagnoseTrailer(FileSystem& files, File& file, const FileTail& tail,
                                 const ContentJudge& judge = {});

struct TrailerCheck {
  int openCode = 0;  // the DOS code of a failed open; 0 when the file was read
  bool hasRecord = false;
  TrailerDiagnosis diagnosis;
};

// The look of a listing: opened for reading only, so a read-only file is checked too. A failure
// after the open goes to the run-time stop.
TrailerCheck CheckTrailer(FileSystem& files, const std::string& path,
                          const ContentJudge& judge = {});

}  // namespace kolvare
