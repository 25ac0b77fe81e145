#include <bzlib.h>

#include <array>
#include <climits>

#include "pack/decoded_pieces.h"
#include "pack/library_decoders.h"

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
  bz_stream& Stream() { return stream_; }

 private:
  bz_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::string DecodeBzip2(std::span<const std::uint8_t> stored, std::uint64_t size,
                        const ContentSink& sink) {
  Bunzipper bunzipper;
  if (!bunzipper.Ready()) return "its data could not be decoded (out of memory)";
  bz_stream& stream = bunzipper.Stream();
  DecodedPieces pieces(size, sink);
  std::array<std::uint8_t, kDecodedPieceBytes> out;
  std::span<const std::uint8_t> input = stored;
  for (;;) {
    if (stream.avail_in == 0 && !input.empty()) {
      const std::size_t part = std::min<std::size_t>(input.size(), UINT_MAX);
      stream.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(input.data()));
      stream.avail_in = static_cast<unsigned>(part);
      input = input.subspan(part);
    }
    stream.next_out = reinterpret_cast<char*>(out.data());
    stream.avail_out = out.size();
    const int result = BZ2_bzDecompress(&stream);
    if (result != BZ_OK && result != BZ_STREAM_END) return "its bzip2 data is damaged";
    const std::size_t produced = out.size() - stream.avail_out;
    const auto outcome = pieces.Hand(std::span(out).first(produced));
    if (outcome == DecodedPieces::Outcome::TooLong) return kContentTooLong;
    if (outcome == DecodedPieces::Outcome::SinkStopped) return "";
    if (result == BZ_STREAM_END) return pieces.Complete() ? "" : kContentTooShort;
    if (produced == 0 && stream.avail_in == 0 && input.empty()) return kContentTooShort;
  }
}

}  // namespace kolvare
