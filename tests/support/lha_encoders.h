// LHA archives for tests, since no Debian tool writes them: every method's stream packed by a
// small encoder of its own (greedy matching; for -lh1- the adaptive code kept as the reader keeps
// it), and headers of every level laid out from the format's layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvare::testing {

// The methods the encoders write, stored first.
inline const std::vector<std::string> kLhaMethods = {"-lh0-", "-lz4-", "-lh1-", "-lh3-", "-lh4-",
                                                     "-lh5-", "-lh6-", "-lh7-", "-lz5-", "-lzs-"};

// `content` packed by `method`; `blockCodes` bounds the codes per block of -lh4- to -lh7-.
std::string LhaPacked(const std::string& method, const std::string& content,
                      std::size_t blockCodes = 4000);

// LHA's CRC-16 of `bytes`.
std::uint16_t LhaCrc(const std::string& bytes);

struct LhaEntry {
  std::string name;  // '/' between folders
  std::string content{};
  std::string method = "-lh5-";
  int level = 2;
  std::int64_t modified = 841933820;    // Unix seconds; levels 0 and 1 store it as DOS does
  std::optional<std::string> stored{};  // the stored bytes, when not packed from the content
  std::optional<std::uint32_t> size{};  // the size stated, when not the content's
  std::optional<std::uint16_t> crc{};   // the CRC-16 stated, when not the content's
};

// One header (level 0 writes folders with backslashes, level 1 and above in an extended header)
// and its stored bytes.
std::string LhaMemberBytes(const LhaEntry& entry);
// The members and the end marker.
std::string LhaArchiveBytes(const std::vector<LhaEntry>& entries);

}  // namespace kolvare::testing
