#include "pack/member_compressor.h"

#include <zlib.h>

#include <vector>

#include "pack/pack_limits.h"

namespace kolvare {
namespace {

constexpr std::size_t kOutputBuffer = 256 * 1024;
// zlib takes at most this much in one call (its counts are 32-bit).
constexpr std::size_t kLargestInput = 1 << 30;

// Deflate's state, ended whatever way the writing ends.
class Deflater {
 public:
  Deflater() {
    ready_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                          Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool Ready() const { return ready_; }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

class MemberWriter {
 public:
  MemberWriter(MemberMethod method, ReplacementFile& out, std::uint64_t at)
      : method_(method), out_(out), at_(at), buffer_(kOutputBuffer) {}

  std::string Run(const ContentSource& source, WrittenMember& written) {
    if (method_ == MemberMethod::Deflate && !deflater_.Ready()) return "zlib could not start";
    const ContentSink sink = [this](std::span<const std::uint8_t> piece) { return Take(piece); };
    const std::string given = source(sink);
    if (!problem_.empty()) return problem_;
    if (!given.empty()) return given;
    if (method_ == MemberMethod::Deflate && !Deflate({}, Z_FINISH)) return problem_;
    written = {static_cast<std::uint32_t>(crc_), size_, stored_};
    return "";
  }

 private:
  bool Take(std::span<const std::uint8_t> piece) {
    if (!problem_.empty()) return false;
    if (piece.size() > kPackMostContent - size_) {
      problem_ =
          "its new content is larger than " + std::to_string(kPackMostContent >> 20) + " MiB";
      return false;
    }
    size_ += piece.size();
    for (std::span<const std::uint8_t> rest = piece; !rest.empty();) {
      const auto part = rest.first(std::min(rest.size(), kLargestInput));
      crc_ = crc32(crc_, part.data(), static_cast<uInt>(part.size()));
      if (method_ == MemberMethod::Store ? !Put(part) : !Deflate(part, Z_NO_FLUSH)) return false;
      rest = rest.subspan(part.size());
    }
    return true;
  }

  bool Put(std::span<const std::uint8_t> bytes) {
    problem_ = out_.WriteAt(at_ + stored_, bytes);
    stored_ += bytes.size();
    return problem_.empty();
  }

  bool Deflate(std::span<const std::uint8_t> input, int flush) {
    z_stream& stream = deflater_.Stream();
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    for (;;) {
      stream.next_out = buffer_.data();
      stream.avail_out = static_cast<uInt>(buffer_.size());
      const int result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) {
        problem_ = "zlib could not compress it";
        return false;
      }
      const std::size_t made = buffer_.size() - stream.avail_out;
      if (made > 0 && !Put(std::span(buffer_).first(made))) return false;
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0) return true;
    }
  }

  MemberMethod method_;
  ReplacementFile& out_;
  std::uint64_t at_;
  std::vector<std::uint8_t> buffer_;
  Deflater deflater_;
  uLong crc_ = crc32(0L, Z_NULL, 0);
  std::uint64_t size_ = 0;
  std::uint64_t stored_ = 0;
  std::string problem_;
};

}  // namespace

std::string WriteMemberData(const ContentSource& source, MemberMethod method, ReplacementFile& out,
                            std::uint64_t at, WrittenMember& written) {
  return MemberWriter(method, out, at).Run(source, written);
}

}  // namespace kolvare
