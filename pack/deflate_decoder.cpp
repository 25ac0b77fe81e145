#include <zlib.h>

#include <array>
#include <climits>

#include "pack/decoded_pieces.h"
#include "pack/library_decoders.h"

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
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::string DecodeDeflate(std::span<const std::uint8_t> stored, std::uint64_t size,
                          const ContentSink& sink) {
  Inflater inflater;
  if (!inflater.Ready()) return "its data could not be decoded (out of memory)";
  z_stream& stream = inflater.Stream();
  DecodedPieces pieces(size, sink);
  std::array<std::uint8_t, kDecodedPieceBytes> out;
  std::span<const std::uint8_t> input = stored;
  for (;;) {
    // zlib counts input in 32 bits: a longer member is fed in parts.
    if (stream.avail_in == 0 && !input.empty()) {
      const std::size_t part = std::min<std::size_t>(input.size(), UINT_MAX);
      stream.next_in = const_cast<Bytef*>(input.data());
      stream.avail_in = static_cast<uInt>(part);
      input = input.subspan(part);
    }
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      return "its Deflate data is damaged";
    const std::size_t produced = out.size() - stream.avail_out;
    const auto outcome = pieces.Hand(std::span(out).first(produced));
    if (outcome == DecodedPieces::Outcome::TooLong) return kContentTooLong;
    if (outcome == DecodedPieces::Outcome::SinkStopped) return "";
    if (result == Z_STREAM_END) return pieces.Complete() ? "" : kContentTooShort;
    if (produced == 0 && stream.avail_in == 0 && input.empty()) return kContentTooShort;
  }
}

}  // namespace kolvare
