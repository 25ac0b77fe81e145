// The working record and comment store, shared for the whole run, and the operations that detect,
// read, remove and append a file's trailer. Both start as all zero bytes. A file is never damaged:
// a trailer is removed or replaced through a complete, flushed copy renamed over the file in one
// step, and a trailer is added by an append that is cut back should it fail.
//
// Which store lines belong to the working record (CommentLinesInUse) follows one rule everywhere:
// - A record owns lines only while its Comments is the count ReadSauce found a "COMNT" block for.
//   A record that declares lines without a block at the expected place (or one that would begin
//   before the file) owns none: nothing is loaded, the panel shows none, removal takes the 128
//   record bytes only, and writing it back writes no block and its Comments byte unchanged. A
//   record the editor starts (Comments 0) owns none, so lines another file left in the store are
//   never shown or written.
// - A record declaring 101-255 lines loads lines 1-100 (the panel shows up to 10); removal takes
//   the whole block that is in the file; writing it back writes store lines 1-100 followed by the
//   file's own lines 101 and up, so the block stays whole and agrees with Comments. Should that
//   block be gone from the file meanwhile, no block is written (the record then owns no lines).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/sauce_record.h"

namespace kolvare {

class TrailerStore {
 public:
  explicit TrailerStore(FileSystem& files) : files_(files) {}

  // Whether the file is longer than 128 bytes and its last 128 begin with "SAUCE". A file that
  // cannot be opened (missing, read-only, not a regular file) has none.
  bool HasSauce(const std::string& path);
  // Loads the last 128 bytes into `record` and, when the block is present, its first 100 lines at
  // most into `comments`; later store lines keep what they held. Call only after HasSauce.
  void ReadSauce(const std::string& path);
  // Makes the working record a new one for the file (see new_record.h), its FileSize measured now;
  // Title, Author and Group keep what they hold.
  void StartNewRecord(const std::string& path, const Clock& clock);
  // Replaces the file by the bytes in front of its trailer (the record, and the block when it is
  // present for the working record's Comments). Call only after HasSauce and ReadSauce.
  void StripSauce(const std::string& path);
  // Makes the file end in its content, 1Ah (added when the content does not end in it, also to an
  // empty file), the comment block of the lines in use, and `record`, replacing any trailer the
  // file had in one atomic step. FileSize is written as it stands, never recomputed.
  void WriteSauce(const std::string& path);

  // How many lines of the store belong to the working record: the lines shown and written.
  int CommentLinesInUse() const;

  SauceRecord record{};
  CommentStore comments{};

 private:
  FileSystem& files_;
  std::uint8_t blockComments_ = 0;  // the Comments value ReadSauce last found a block for
};

}  // namespace kolvare
