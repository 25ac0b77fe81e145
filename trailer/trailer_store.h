// The working record and comment store, shared for the whole run, and the operations that detect,
// read, remove and append a file's trailer. Both start as all zero bytes.
//
// A display only reads: it opens the file for reading, so a read-only file shows its record as a
// writable one does, and it notes whether the file refuses writing. A change is made only to the
// file the last display showed, in the state it showed, and in place through one descriptor: the
// operation opens the file, takes an exclusive lock on it and reads its tail again. When the name
// now leads to another file (device, inode), the length, the last modification or the tail
// differ, the file refuses writing, or another process holds a lock on it, nothing is written, the
// outcome says why, and the next display shows the file as it is. The file keeps its inode and all
// that hangs on it (hard links, owner, mode, ACLs, extended attributes); no other file is ever
// created. How a kill at any moment still leaves the old trailer or the new one: tail_rewrite.h.
//
// Which store lines belong to the working record (CommentLinesInUse) follows one rule everywhere:
// - A record owns lines only while its Comments is the count the last display found a "COMNT"
//   block for. A record that declares lines without a block at the expected place (or one that
//   would begin before the file) owns none: nothing is loaded, the panel shows none, removal takes
//   the 128 record bytes only, and writing it back writes no block and its Comments byte
//   unchanged. After a display of a file without a record the working record owns none either, so
//   lines another file left in the store are never shown or written.
// - A record declaring 101-255 lines loads lines 1-100 (the panel shows up to 10); removal takes
//   the whole block that is in the file; writing it back writes store lines 1-100 followed by the
//   file's own lines 101 and up, so the block stays whole and agrees with Comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/sauce_record.h"
#include "trailer/shown_file.h"

namespace kolvare {

// What one display found: two equal ones show the same file in the same state.
struct DisplayedFile {
  std::optional<FileTail> tail;  // none when the display could not open the file
  bool readOnly = false;

  bool operator==(const DisplayedFile&) const = default;
};

class TrailerStore {
 public:
  explicit TrailerStore(FileSystem& files) : files_(files) {}

  // The display pass, in one open and one read: whether the file has a record (it is longer than
  // 128 bytes and its last 128 begin with "SAUCE"), and if so loads it into `record` and, when its
  // block is present, its first 100 lines at most into `comments`; later store lines keep what
  // they held. A file without a record, or one that cannot be opened for reading (missing,
  // unreadable, not a regular file), leaves the working record as it was. The file shown is
  // remembered for the operations below.
  bool ReadSauce(const std::string& path);
  bool ShownFileHasRecord() const;
  bool ShownFileIsReadOnly() const { return readOnly_; }
  DisplayedFile Displayed() const { return {shown_, readOnly_}; }
  // Makes the working record a new one (new_record.h) with FileSize the shown file's length plus
  // one (kept when it could not be opened); Title, Author and Group keep what they hold.
  void StartNewRecord(const Clock& clock);
  // Cuts the shown file to the bytes in front of its trailer (the record, and the block when it is
  // present). Nothing happens when it had no record.
  ShownChange StripSauce(const std::string& path);
  // Makes the shown file end in its content, 1Ah (added when the content does not end in it, also
  // to an empty file), the comment block of the lines in use, and `record`, in place of the
  // trailer it had. FileSize is written as it stands, never recomputed. Nothing happens when the
  // display could not open the file.
  ShownChange WriteSauce(const std::string& path);

  // How many lines of the store belong to the working record: the lines shown and written.
  int CommentLinesInUse() const;

  SauceRecord record{};
  CommentStore comments{};

 private:
  FileSystem& files_;
  std::optional<FileTail> shown_;   // none when the last display could not open its file
  bool readOnly_ = false;           // the last display's file refuses writing
  std::uint8_t blockComments_ = 0;  // the Comments value the last display found a block for
};

}  // namespace kolvare
