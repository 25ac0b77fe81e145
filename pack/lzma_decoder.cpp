#include <lzma.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "pack/decoded_pieces.h"
#include "pack/library_decoders.h"
#include "pack/zip_limits.h"

namespace kolvare {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kPropertyBytes = 5;

class LzmaStream {
 public:
  LzmaStream() = default;
  ~LzmaStream() { lzma_end(&stream_); }
  LzmaStream(const LzmaStream&) = delete;
  LzmaStream& operator=(const LzmaStream&) = delete;
  lzma_stream& Stream() { return stream_; }

 private:
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

}  // namespace

std::string DecodeLzma(std::span<const std::uint8_t> stored, std::uint64_t size,
                       const ContentSink& sink) {
  if (stored.size() < kHeaderBytes + kPropertyBytes ||
      (stored[2] | stored[3] << 8) != kPropertyBytes)
    return "its LZMA header is damaged";
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, stored.data() + kHeaderBytes, kPropertyBytes) !=
      LZMA_OK)
    return "its LZMA header is damaged";
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  const std::unique_ptr<lzma_options_lzma, decltype(&std::free)> owned(options, &std::free);
  // No match reaches further back than the content's own start.
  options->dict_size = static_cast<std::uint32_t>(std::max<std::uint64_t>(
      LZMA_DICT_SIZE_MIN, std::min<std::uint64_t>(options->dict_size, size)));
  if (options->dict_size > kLargestLzmaDictionary)
    return "its LZMA window is larger than the reader holds";
  // The stated size ends the data, with or without an end marker after it.
  filters[0].id = LZMA_FILTER_LZMA1EXT;
  options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  options->ext_size_low = static_cast<std::uint32_t>(size);
  options->ext_size_high = static_cast<std::uint32_t>(size >> 32);

  LzmaStream decoder;
  lzma_stream& stream = decoder.Stream();
  if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
    return "its data could not be decoded (out of memory)";
  stream.next_in = stored.data() + kHeaderBytes + kPropertyBytes;
  stream.avail_in = stored.size() - kHeaderBytes - kPropertyBytes;
  DecodedPieces pieces(size, sink);
  std::array<std::uint8_t, kDecodedPieceBytes> out;
  for (;;) {
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    if (result != LZMA_OK && result != LZMA_STREAM_END && result != LZMA_BUF_ERROR)
      return "its LZMA data is damaged";
    const std::size_t produced = out.size() - stream.avail_out;
    const auto outcome = pieces.Hand(std::span(out).first(produced));
    if (outcome == DecodedPieces::Outcome::TooLong) return kContentTooLong;
    if (outcome == DecodedPieces::Outcome::SinkStopped) return "";
    if (result == LZMA_STREAM_END) return pieces.Complete() ? "" : kContentTooShort;
    if (result == LZMA_BUF_ERROR) return kContentTooShort;
  }
}

}  // namespace kolvare
