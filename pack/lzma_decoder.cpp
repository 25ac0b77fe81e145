#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "pack/library_decoders.h"
#include "pack/library_stream.h"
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
  bool Start(const lzma_filter* filters) { return lzma_raw_decoder(&stream_, filters) == LZMA_OK; }

  // All input in one part, so every step can finish the stream.
  static constexpr std::size_t kLargestPart = SIZE_MAX;
  std::size_t InputLeft() const { return stream_.avail_in; }
  void Give(std::span<const std::uint8_t> part) {
    stream_.next_in = part.data();
    stream_.avail_in = part.size();
  }
  LibraryStep Step(std::span<std::uint8_t> out, std::size_t& produced) {
    stream_.next_out = out.data();
    stream_.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream_, LZMA_FINISH);
    produced = out.size() - stream_.avail_out;
    if (result == LZMA_STREAM_END) return LibraryStep::Ended;
    return result == LZMA_OK || result == LZMA_BUF_ERROR ? LibraryStep::Going
                                                         : LibraryStep::Damaged;
  }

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
  if (!decoder.Start(filters)) return "its data could not be decoded (out of memory)";
  return PumpLibraryStream(decoder, stored.subspan(kHeaderBytes + kPropertyBytes), size, sink,
                           "its LZMA data is damaged");
}

}  // namespace kolvare
