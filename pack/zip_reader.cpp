#include "pack/zip_reader.h"

#include <zlib.h>

#include "pack/local_headers.h"
#include "pack/zip_limits.h"
#include "pack/zip_methods.h"

namespace kolvare {
namespace {

std::string MebibytesText(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

ZipReader::ZipReader(FileSystem& files, File& file)
    : files_(files),
      file_(file),
      readAs_(files.Identify(file)),
      directory_(ReadZipDirectory(files, file, readAs_.length)),
      readProblems_(directory_.members.size()) {
  CheckLocalHeaders(files, file, directory_);
}

std::string ZipReader::Refusal(std::size_t index) const {
  const ZipMember& member = directory_.members.at(index);
  if (!member.problem.empty()) return member.problem;
  const ZipMethod* method = FindZipMethod(member.method);
  if (method == nullptr) return "unknown method " + std::to_string(member.method);
  if (member.storedSize > kLargestStoredMember)
    return "its data is larger than " + MebibytesText(kLargestStoredMember);
  if (member.size > kPackMostContent) return "it is larger than " + MebibytesText(kPackMostContent);
  if (member.size > kPackRatioFloor && member.size / kMostContentPerStoredByte > member.storedSize)
    return "it claims more than " + std::to_string(kMostContentPerStoredByte) +
           " bytes per stored byte (a zip bomb)";
  return "";
}

std::string ZipReader::ReadContent(std::size_t index, const ContentSink& sink) {
  std::vector<std::uint8_t> stored;
  if (std::string refusal = TakeStored(index, stored); !refusal.empty()) return refusal;
  return DecodeStored(index, stored, sink);
}

std::string ZipReader::TakeStored(std::size_t index, std::vector<std::uint8_t>& stored) {
  const ZipMember& member = directory_.members.at(index);
  if (std::string refusal = Refusal(index); !refusal.empty()) return refusal;
  // What was decoded counts, not what was stated: a look at a member's first bytes costs little.
  const std::uint64_t decoded = contentDecoded_;
  if (decoded > kMostContentPerArchive || member.size > kMostContentPerArchive - decoded)
    return "the archive's members decode to more than " + MebibytesText(kMostContentPerArchive);
  stored.resize(member.storedSize);
  if (!stored.empty()) files_.ReadAt(file_, member.dataOffset, stored.data(), stored.size());
  return "";
}

std::string ZipReader::DecodeStored(std::size_t index, std::span<const std::uint8_t> stored,
                                    const ContentSink& sink) const {
  const ZipMember& member = directory_.members.at(index);
  uLong crc = crc32(0L, Z_NULL, 0);
  std::uint64_t handed = 0;
  bool stopped = false;
  const ContentSink checked = [&](std::span<const std::uint8_t> piece) {
    crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
    handed += piece.size();
    stopped = !sink(piece);
    return !stopped;
  };
  std::string problem =
      FindZipMethod(member.method)->decoderFor(member.flags)(stored, member.size, checked);
  contentDecoded_ += handed;
  if (problem.empty() && !stopped && handed != member.size)
    problem = "its data does not decode to its stated size";
  if (problem.empty() && !stopped && crc != member.crc)
    problem = "its CRC-32 does not match its content";
  if (!stopped) {
    std::lock_guard guard(problemsLock_);
    readProblems_[index] = problem;
  }
  return problem;
}

std::string ZipReader::ReadProblem(std::size_t index) const {
  std::lock_guard guard(problemsLock_);
  return readProblems_.at(index);
}

}  // namespace kolvare
