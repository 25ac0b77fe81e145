#include <bzlib.h>

#include <climits>

#include "pack/library_decoders.h"
#include "pack/library_stream.h"

namespace kolvare {
namespace {

class Bunzipper {
 public:
  Bunzipper() { ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK; }
  ~Bunzipper() {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
  }
  Bunzipper(const Bunzipper&) = delete;
  Bunzipper& operator=(const Bunzipper&) = delete;
  bool Ready() const { return ready_; }

  static constexpr std::size_t kLargestPart = UINT_MAX;

  std::size_t InputLeft() const { return stream_.avail_in; }
  void Give(std::span<const std::uint8_t> part) {
    stream_.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(part.data()));
    stream_.avail_in = static_cast<unsigned>(part.size());
  }
  LibraryStep Step(std::span<std::uint8_t> out, std::size_t& produced) {
    stream_.next_out = reinterpret_cast<char*>(out.data());
    stream_.avail_out = static_cast<unsigned>(out.size());
    const int result = BZ2_bzDecompress(&stream_);
    produced = out.size() - stream_.avail_out;
    if (result == BZ_STREAM_END) return LibraryStep::Ended;
    return result == BZ_OK ? LibraryStep::Going : LibraryStep::Damaged;
  }

 private:
  bz_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::string DecodeBzip2(std::span<const std::uint8_t> stored, std::uint64_t size,
                        const ContentSink& sink) {
  Bunzipper bunzipper;
  if (!bunzipper.Ready()) return "its data could not be decoded (out of memory)";
  return PumpLibraryStream(bunzipper, stored, size, sink, "its bzip2 data is damaged");
}

}  // namespace kolvare
