// Reads a file's picture for the viewer, --print, --render and the proposed record: only the bytes
// in front of its trailer, in blocks, fed to the interpreter until the picture is complete or its
// grid is full, so a file of any size costs a bounded amount of memory. The record, the name and
// the first block choose the format. The reader keeps the file open, so the viewer reads the first
// screen's worth before painting and the rest as the user scrolls, and a command reads on while
// it hands settled rows to its printer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "art/art_interpreter.h"
#include "platform/dos/files.h"
#include "trailer/file_tail.h"

namespace kolvare {

// What a command for scripts asks beyond the viewer's reading.
struct PictureOptions {
  std::optional<int> width;  // over the record's, the name's and the content's
  // Rows are taken as they settle (SettledRows): the content is scanned first for where drawing
  // last reaches back up, so a picture drawn from top to bottom never needs its whole grid.
  bool settling = false;
  // The bytes are fed only as ReadBytes asks, from the first on, as a line brings them.
  bool paced = false;
};

class PictureReader {
 public:
  // `file` is open for reading; its trailer is found in `shown` when that is the tail of the file
  // as opened, and read otherwise. Reads the first block only, and interprets its first 4 KiB.
  PictureReader(FileSystem& files, std::unique_ptr<File> file, const std::string& fileName,
                const PictureOptions& options = {}, const FileTail* shown = nullptr);
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  const ArtSettings& Settings() const { return settings_; }
  const ArtPicture& Picture() const { return art_->Picture(); }
  const FileIdentity& Identity() const { return file_->OpenedAs(); }
  // Nothing more to read: the picture is full or every byte was fed.
  bool Complete() const { return art_->Full() || (read_ >= pictureBytes_ && fed_ == held_); }
  // Reads until the rows above `rows` are drawn, or the picture is complete.
  void ReadRows(int rows);
  // Reads one more block, if any is left; a block read but not all fed is fed to its end first.
  void ReadBlock();
  void ReadAll() { ReadRows(kRowsWithinBudget); }
  // Feeds until `bytes` bytes of the picture are fed in all, or it is complete.
  void ReadBytes(std::uint64_t bytes);
  std::uint64_t BytesRead() const { return read_; }
  std::uint64_t BytesFed() const { return read_ - (held_ - fed_); }
  std::uint64_t PictureBytes() const { return pictureBytes_; }
  // The record types the file as an ANSiMation, made to be watched as it arrives.
  bool Animated() const { return animated_; }
  // The row the picture is drawn on next.
  int CursorRow() const { return art_->CursorRow(); }
  // When settling: the rows at the top nothing read from now on can change, and the release of
  // those taken.
  int SettledRows() const { return art_->SettledRows(); }
  void ReleaseRowsAbove(int row) { art_->ReleaseRowsAbove(row); }

 private:
  // Reads the next block into the buffer, the first ones small (a first screen needs little).
  void Hold();
  // Feeds up to `most` of the bytes held.
  void FeedHeld(std::size_t most);
  // Where drawing last reaches back up; the first block is held.
  std::uint64_t SettledFrom();

  FileSystem& files_;
  std::unique_ptr<File> file_;
  std::uint64_t pictureBytes_ = 0;
  std::uint64_t read_ = 0;
  std::unique_ptr<char[]> block_;  // left unset: every byte used is read first
  std::size_t fed_ = 0;            // the block's bytes [fed_, held_) are read, not yet fed
  std::size_t held_ = 0;
  ArtSettings settings_;
  bool animated_ = false;
  std::unique_ptr<ArtInterpreter> art_;
};

// Nothing when the file cannot be opened for reading. Unlike the trailer operations, a read-only
// file opens: the viewer never writes. `shown` is the tail a display has just read, if any: when
// the file opened is that file as it was then, the trailer is found in it and the tail is not
// read again.
std::unique_ptr<PictureReader> OpenPicture(FileSystem& files, const std::string& path,
                                           const std::string& fileName,
                                           const FileTail* shown = nullptr,
                                           const PictureOptions& options = {});

}  // namespace kolvare
