// The browser's view of the file it last showed: the tail the display read, the record and every
// line of its block (up to 255) that tail holds, and whether the file refuses writing. A change
// the browser makes goes through the one engine (trailer_change.h) with this tail as the file it
// expects, so it is made only to the file as the screen showed it.
//
// A display only reads: it opens the file for reading, so a read-only file shows its record as a
// writable one does. A record owns lines only when its block stands where its Comments says; one
// that declares lines without a block shows none, and writing it back writes no block and its
// Comments byte unchanged.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/files.h"
#include "sauce/sauce_record.h"
#include "trailer/file_tail.h"
#include "trailer/read_trailer.h"

namespace kolvare {

// What one display found: two equal ones show the same file in the same state.
struct DisplayedFile {
  std::optional<FileTail> tail;  // none when the display could not open the file
  bool readOnly = false;

  bool operator==(const DisplayedFile&) const = default;
};

struct RecordTexts {
  Bytes<35> title{};
  Bytes<20> author{};
  Bytes<20> group{};
};

class TrailerStore {
 public:
  explicit TrailerStore(FileSystem& files) : files_(files) {}

  // The display pass, in one open and one read: whether the file has a record (it is longer than
  // 128 bytes and its last 128 begin with "SAUCE"). A file that cannot be opened for reading
  // (missing, unreadable, not a regular file) shows none, and nothing is expected of it.
  bool ReadSauce(const std::string& path);
  bool ShownFileHasRecord() const { return trailer_.has_value(); }
  bool ShownFileIsReadOnly() const { return displayed_.readOnly; }
  const DisplayedFile& Displayed() const { return displayed_; }
  // The tail a change of the shown file expects; null when the display could not open it.
  const FileTail* ShownTail() const { return displayed_.tail ? &*displayed_.tail : nullptr; }
  // The shown file's trailer; call only when ShownFileHasRecord.
  const Trailer& ShownTrailer() const {
    assert(trailer_);
    return *trailer_;
  }

  // Title, Author and Group of the last record a display found, or of the last edit when that
  // came later; all zero bytes before either. The editor's empty answers keep these.
  RecordTexts workingTexts{};

 private:
  FileSystem& files_;
  DisplayedFile displayed_;
  std::optional<Trailer> trailer_;
};

}  // namespace kolvare
