#include <zlib.h>

#include <climits>

#include "pack/library_decoders.h"
#include "pack/library_stream.h"

namespace kolvare {
namespace {

class Inflater {
 public:
  Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool Ready() const { return ready_; }

  static constexpr std::size_t kLargestPart = UINT_MAX;

  std::size_t InputLeft() const { return stream_.avail_in; }
  void Give(std::span<const std::uint8_t> part) {
    stream_.next_in = const_cast<Bytef*>(part.data());
    stream_.avail_in = static_cast<uInt>(part.size());
  }
  LibraryStep Step(std::span<std::uint8_t> out, std::size_t& produced) {
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream_, Z_NO_FLUSH);
    produced = out.size() - stream_.avail_out;
    if (result == Z_STREAM_END) return LibraryStep::Ended;
    return result == Z_OK || result == Z_BUF_ERROR ? LibraryStep::Going : LibraryStep::Damaged;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::string DecodeDeflate(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink) {
  Inflater inflater;
  if (!inflater.Ready()) return "its data could not be decoded (out of memory)";
  return PumpLibraryStream(inflater, stored, size, sink, "its Deflate data is damaged");
}

}  // namespace kolvare
