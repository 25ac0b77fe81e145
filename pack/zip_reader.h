// A ZIP archive opened for reading: its members and comment as its central directory gives them,
// each checked against its local header, and any member's content decoded through the method
// table with its CRC-32 checked. It never writes, holds the directory and one member's stored
// bytes at a time, and keeps to the limits of zip_limits.h whatever the archive states.
//
//   ZipReader zip(files, file);
//   if (!zip.Problem().empty()) return Note(zip.Problem());
//   for (std::size_t i = 0; i < zip.Members().size(); ++i)
//     std::string problem = zip.ReadContent(i, [&](auto piece) { tail.Keep(piece); return true; });
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "pack/method_decoder.h"
#include "pack/zip_directory.h"
#include "pack/zip_member.h"
#include "platform/dos/files.h"

namespace kolvare {

class ZipReader {
 public:
  // Reads the directory of the archive open in `file`, which must stay open while this is used.
  ZipReader(FileSystem& files, File& file);

  // Why the archive cannot be read, or is read only in part; "" when whole.
  const std::string& Problem() const { return directory_.problem; }
  const std::vector<ZipMember>& Members() const { return directory_.members; }
  const std::string& Comment() const { return directory_.comment; }
  // Bytes before the archive proper: a self-extracting archive's program.
  std::uint64_t PrefixBytes() const { return directory_.prefixBytes; }
  // Where the directory and the end records lie, for a writer that keeps them.
  const ZipDirectory& Directory() const { return directory_; }
  // The file as its directory was read: a later look that differs means it changed since.
  const FileIdentity& ReadAs() const { return readAs_; }
  // Why member `index`'s content failed when it was last read (its CRC-32 did not match, its data
  // was damaged); "" when it has not failed.
  std::string ReadProblem(std::size_t index) const;

  // Hands member `index`'s content to `sink` in order; "" when all of it came and its CRC-32
  // matched (or the sink stopped), else why not, as a sentence part. Nothing reaches the sink
  // from a member refused before decoding, but a member whose data turns out damaged may have
  // handed some content first.
  std::string ReadContent(std::size_t index, const ContentSink& sink);
  // ReadContent in two steps: the member's stored bytes read from the file (or why it is
  // refused), then decoded without the file, by any number of threads at once.
  std::string TakeStored(std::size_t index, std::vector<std::uint8_t>& stored);
  std::string DecodeStored(std::size_t index, std::span<const std::uint8_t> stored,
                           const ContentSink& sink) const;
  // Why member `index` is never decoded, as the directory alone tells (a bomb, an unknown method,
  // a damaged entry); "" when it may be.
  std::string Refusal(std::size_t index) const;

 private:
  FileSystem& files_;
  File& file_;
  FileIdentity readAs_;
  ZipDirectory directory_;
  // Kept by DecodeStored too, which threads run at once.
  mutable std::mutex problemsLock_;
  mutable std::vector<std::string> readProblems_;
  mutable std::atomic<std::uint64_t> contentDecoded_ = 0;  // by every DecodeStored
};

}  // namespace kolvare
