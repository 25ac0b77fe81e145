#include "tests/support/lha_encoders.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <queue>
#include <stdexcept>
#include <unordered_map>

#include "pack/adaptive_huffman.h"
#include "pack/lh3_decoder.h"
#include "pack/lzhuf_decoder.h"
#include "platform/dos/dos_date_time.h"

namespace kolvare::testing {
namespace {

class BitWriter {
 public:
  void Put(std::uint64_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      current_ = static_cast<std::uint8_t>(current_ << 1 | (value >> bit & 1));
      if (++used_ == 8) {
        out_ += static_cast<char>(current_);
        current_ = 0;
        used_ = 0;
      }
    }
  }
  std::string Finish() {
    if (used_ > 0) Put(0, 8 - used_);
    return out_;
  }

 private:
  std::string out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

struct Match {
  std::uint32_t length = 0;
  std::uint32_t distance = 0;
};

// The longest match at `at` within `window` bytes back, by looking at every earlier place: slow,
// but the tests' contents are small.
class Matcher {
 public:
  Matcher(const std::string& content, std::uint32_t window, std::uint32_t shortest,
          std::uint32_t longest)
      : content_(content), window_(window), shortest_(shortest), longest_(longest) {}

  Match At(std::size_t at) {
    Match best;
    const std::size_t most = std::min<std::size_t>(longest_, content_.size() - at);
    if (most < shortest_) return best;
    const std::uint32_t key = Key(at);
    auto& places = heads_[key];
    for (auto place = places.rbegin(); place != places.rend() && at - *place <= window_; ++place) {
      std::size_t length = 0;
      while (length < most && content_[*place + length] == content_[at + length]) ++length;
      if (length > best.length)
        best = {static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(at - *place)};
      if (length == most || ++tries_ > 256) break;
    }
    tries_ = 0;
    return best.length >= shortest_ ? best : Match{};
  }
  // Records the places up to `end` as starts of later matches.
  void Pass(std::size_t from, std::size_t end) {
    for (std::size_t at = from; at < end; ++at)
      if (at + 2 < content_.size()) heads_[Key(at)].push_back(at);
  }

 private:
  std::uint32_t Key(std::size_t at) const {
    if (at + 2 >= content_.size()) return 0;
    return static_cast<unsigned char>(content_[at]) << 16 |
           static_cast<unsigned char>(content_[at + 1]) << 8 |
           static_cast<unsigned char>(content_[at + 2]);
  }

  const std::string& content_;
  std::uint32_t window_, shortest_, longest_;
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> heads_;
  int tries_ = 0;
};

// Literals and copies in order: a copy has a length.
struct Item {
  std::uint32_t literal = 0;
  Match match{};
};

std::vector<Item> Items(const std::string& content, std::uint32_t window, std::uint32_t shortest,
                        std::uint32_t longest) {
  Matcher matcher(content, window, shortest, longest);
  std::vector<Item> items;
  for (std::size_t at = 0; at < content.size();) {
    const Match match = matcher.At(at);
    const std::size_t step = match.length > 0 ? match.length : 1;
    items.push_back({static_cast<unsigned char>(content[at]), match});
    matcher.Pass(at, at + step);
    at += step;
  }
  return items;
}

// Huffman code lengths of at most `longest` bits for the counts (0 for an unused symbol).
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> counts, int longest) {
  for (;;) {
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    using Node = std::pair<std::uint64_t, std::vector<std::size_t>>;
    auto later = [](const Node& a, const Node& b) { return a.first > b.first; };
    std::priority_queue<Node, std::vector<Node>, decltype(later)> nodes(later);
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol)
      if (counts[symbol] > 0) nodes.push({counts[symbol], {symbol}});
    while (nodes.size() > 1) {
      Node a = nodes.top();
      nodes.pop();
      Node b = nodes.top();
      nodes.pop();
      for (const std::size_t symbol : a.second) ++lengths[symbol];
      for (const std::size_t symbol : b.second) ++lengths[symbol];
      a.second.insert(a.second.end(), b.second.begin(), b.second.end());
      nodes.push({a.first + b.first, std::move(a.second)});
    }
    if (*std::max_element(lengths.begin(), lengths.end()) <= longest) return lengths;
    for (std::uint32_t& count : counts)
      if (count > 0) count = (count + 1) / 2;
  }
}

// Canonical codes: shortest first, a length's codes rising with their symbols.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  std::uint32_t next = 0;
  for (int length = 1; length <= 16; ++length) {
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
      if (lengths[symbol] == length) codes[symbol] = next++;
    next <<= 1;
  }
  return codes;
}

// A tree to send: its lengths, codes, and the one symbol when only one is used.
struct Tree {
  std::vector<std::uint8_t> lengths;
  std::vector<std::uint32_t> codes;
  std::optional<std::size_t> single;

  explicit Tree(const std::vector<std::uint32_t>& counts) {
    const auto used = std::count_if(counts.begin(), counts.end(), [](auto c) { return c > 0; });
    if (used <= 1) {
      const auto first = std::find_if(counts.begin(), counts.end(), [](auto c) { return c > 0; });
      single = first == counts.end() ? 0 : static_cast<std::size_t>(first - counts.begin());
      lengths.assign(counts.size(), 0);
      codes.assign(counts.size(), 0);
      return;
    }
    lengths = CodeLengths(counts, 16);
    codes = CanonicalCodes(lengths);
  }
  void Send(BitWriter& bits, std::size_t symbol) const {
    if (!single) bits.Put(codes[symbol], lengths[symbol]);
  }
  std::size_t Count() const {
    std::size_t count = lengths.size();
    while (count > 0 && lengths[count - 1] == 0) --count;
    return count;
  }
};

// A length tree or a position tree: a count, lengths (three bits, from 7 on in unary), and after
// the `zeroRunAfter`th a run of up to 3 zero lengths in two bits.
void SendSmallTree(BitWriter& bits, const Tree& tree, int countBits, int zeroRunAfter) {
  if (tree.single) {
    bits.Put(0, countBits);
    bits.Put(*tree.single, countBits);
    return;
  }
  const std::size_t count = tree.Count();
  bits.Put(count, countBits);
  for (std::size_t index = 0; index < count;) {
    const int length = tree.lengths[index++];
    if (length < 7) {
      bits.Put(static_cast<std::uint64_t>(length), 3);
    } else {
      bits.Put(7, 3);
      for (int more = 7; more < length; ++more) bits.Put(1, 1);
      bits.Put(0, 1);
    }
    if (static_cast<int>(index) == zeroRunAfter) {
      std::size_t zeros = 0;
      while (zeros < 3 && index + zeros < count && tree.lengths[index + zeros] == 0) ++zeros;
      bits.Put(zeros, 2);
      index += zeros;
    }
  }
}

// The literal tree's lengths as the length tree's symbols: 0 one zero, 1 and 4 bits 3-18 zeros,
// 2 and 9 bits 20 or more, n + 2 a length of n. Each symbol with its extra bits.
std::vector<std::pair<std::size_t, std::pair<std::uint32_t, int>>> LengthSymbols(const Tree& tree) {
  std::vector<std::pair<std::size_t, std::pair<std::uint32_t, int>>> symbols;
  const std::size_t count = tree.Count();
  for (std::size_t index = 0; index < count;) {
    if (tree.lengths[index] != 0) {
      symbols.push_back({tree.lengths[index++] + 2u, {0, 0}});
      continue;
    }
    std::size_t zeros = 0;
    while (index + zeros < count && tree.lengths[index + zeros] == 0 && zeros < 531) ++zeros;
    index += zeros;
    if (zeros <= 2) {
      for (std::size_t one = 0; one < zeros; ++one) symbols.push_back({0, {0, 0}});
    } else if (zeros <= 18) {
      symbols.push_back({1, {static_cast<std::uint32_t>(zeros - 3), 4}});
    } else if (zeros == 19) {
      symbols.push_back({0, {0, 0}});
      symbols.push_back({1, {15, 4}});
    } else {
      symbols.push_back({2, {static_cast<std::uint32_t>(zeros - 20), 9}});
    }
  }
  return symbols;
}

int PositionSymbol(std::uint32_t back) {
  return back == 0 ? 0 : std::bit_width(back);
}

std::string StaticHuffman(const std::string& content, int windowBits, int positionSymbols,
                          int positionCountBits, std::size_t blockCodes) {
  const std::vector<Item> items = Items(content, 1u << windowBits, 3, 256);
  BitWriter bits;
  for (std::size_t first = 0; first < items.size(); first += blockCodes) {
    const std::size_t end = std::min(items.size(), first + blockCodes);
    std::vector<std::uint32_t> literalCounts(510, 0);
    std::vector<std::uint32_t> positionCounts(static_cast<std::size_t>(positionSymbols), 0);
    for (std::size_t index = first; index < end; ++index) {
      const Item& item = items[index];
      if (item.match.length == 0) {
        ++literalCounts[item.literal];
        continue;
      }
      ++literalCounts[item.match.length + 253];
      ++positionCounts[static_cast<std::size_t>(PositionSymbol(item.match.distance - 1))];
    }
    const Tree literals(literalCounts);
    const Tree positions(positionCounts);
    bits.Put(end - first, 16);
    if (literals.single) {
      SendSmallTree(bits, Tree(std::vector<std::uint32_t>(19, 0)), 5, 3);
      bits.Put(0, 9);
      bits.Put(*literals.single, 9);
    } else {
      const auto symbols = LengthSymbols(literals);
      std::vector<std::uint32_t> lengthCounts(19, 0);
      for (const auto& symbol : symbols) ++lengthCounts[symbol.first];
      const Tree lengthTree(lengthCounts);
      SendSmallTree(bits, lengthTree, 5, 3);
      bits.Put(literals.Count(), 9);
      for (const auto& symbol : symbols) {
        lengthTree.Send(bits, symbol.first);
        bits.Put(symbol.second.first, symbol.second.second);
      }
    }
    SendSmallTree(bits, positions, positionCountBits, -1);
    for (std::size_t index = first; index < end; ++index) {
      const Item& item = items[index];
      if (item.match.length == 0) {
        literals.Send(bits, item.literal);
        continue;
      }
      literals.Send(bits, item.match.length + 253);
      const std::uint32_t back = item.match.distance - 1;
      const int symbol = PositionSymbol(back);
      positions.Send(bits, static_cast<std::size_t>(symbol));
      if (symbol > 1) bits.Put(back - (1u << (symbol - 1)), symbol - 1);
    }
  }
  return bits.Finish();
}

// Blocks alternate between a position tree of their own and the fixed one.
std::string Lh3(const std::string& content, std::size_t blockCodes) {
  std::vector<std::uint8_t> fixedLengths(128);
  for (int top = 0; top < 128; ++top)
    fixedLengths[top] = static_cast<std::uint8_t>(Lh3FixedPositionLength(top));
  const std::vector<std::uint32_t> fixedCodes = CanonicalCodes(fixedLengths);
  const std::vector<Item> items = Items(content, 8192, 3, 256);
  auto symbolOf = [](const Item& item) {
    return item.match.length == 0 ? item.literal : item.match.length + 253;
  };
  BitWriter bits;
  bool ownPositions = true;
  for (std::size_t first = 0; first < items.size(); first += blockCodes, ownPositions ^= true) {
    const std::size_t end = std::min(items.size(), first + blockCodes);
    std::vector<std::uint32_t> literalCounts(286, 0);
    std::vector<std::uint32_t> topCounts(128, 0);
    for (std::size_t index = first; index < end; ++index) {
      ++literalCounts[std::min<std::uint32_t>(symbolOf(items[index]), 285)];
      if (items[index].match.length > 0) ++topCounts[(items[index].match.distance - 1) >> 6];
    }
    const Tree literals(literalCounts);
    bits.Put(end - first, 16);
    if (literals.single) {
      bits.Put(0b10000'10000'10000, 15);
      bits.Put(*literals.single, 9);
    } else {
      for (const std::uint8_t length : literals.lengths)
        bits.Put(length == 0 ? 0 : 0x10 | (length - 1u), length == 0 ? 1 : 5);
    }
    Tree positions(topCounts);
    if (!positions.single) {  // lengths of at most 15 bits
      positions.lengths = CodeLengths(topCounts, 15);
      positions.codes = CanonicalCodes(positions.lengths);
    }
    bits.Put(ownPositions ? 1 : 0, 1);
    if (ownPositions && positions.single) {
      bits.Put(0b0001'0001'0001, 12);
      bits.Put(*positions.single, 7);
    } else if (ownPositions) {
      for (const std::uint8_t length : positions.lengths) bits.Put(length, 4);
    }
    for (std::size_t index = first; index < end; ++index) {
      const Item& item = items[index];
      const std::uint32_t symbol = symbolOf(item);
      literals.Send(bits, std::min<std::uint32_t>(symbol, 285));
      if (symbol >= 285) bits.Put(symbol - 285, 8);
      if (item.match.length == 0) continue;
      const std::uint32_t back = item.match.distance - 1;
      if (ownPositions)
        positions.Send(bits, back >> 6);
      else
        bits.Put(fixedCodes[back >> 6], fixedLengths[back >> 6]);
      bits.Put(back & 63, 6);
    }
  }
  return bits.Finish();
}

std::string Lh1(const std::string& content) {
  std::vector<std::uint8_t> topLengths(64);
  for (int top = 0; top < 64; ++top)
    topLengths[top] = static_cast<std::uint8_t>(Lh1PositionCodeLength(top));
  const std::vector<std::uint32_t> topCodes = CanonicalCodes(topLengths);
  AdaptiveHuffman code(314);
  BitWriter bits;
  auto send = [&](int symbol) {
    const AdaptiveHuffman::Path path = code.PathTo(symbol);
    bits.Put(path.bits, path.length);
    code.Update(symbol);
  };
  for (const Item& item : Items(content, 4096, 3, 60)) {
    if (item.match.length == 0) {
      send(static_cast<int>(item.literal));
      continue;
    }
    send(static_cast<int>(item.match.length + 253));
    const std::uint32_t back = item.match.distance - 1;
    bits.Put(topCodes[back >> 6], topLengths[back >> 6]);
    bits.Put(back & 63, 6);
  }
  return bits.Finish();
}

// A copy names its source by its place in the ring, where the first byte went to `start`.
std::string Lz5(const std::string& content) {
  std::string out;
  std::string group;
  std::uint8_t flags = 0;
  int items = 0;
  auto close = [&] {
    out += static_cast<char>(flags);
    out += group;
    group.clear();
    flags = 0;
    items = 0;
  };
  std::size_t at = 0;
  for (const Item& item : Items(content, 4096, 3, 18)) {
    if (item.match.length == 0) {
      flags |= static_cast<std::uint8_t>(1 << items);
      group += static_cast<char>(item.literal);
      ++at;
    } else {
      const std::uint32_t place = (4078 + at - item.match.distance) & 4095;
      group += static_cast<char>(place & 0xFF);
      group += static_cast<char>((place >> 4 & 0xF0) | (item.match.length - 3));
      at += item.match.length;
    }
    if (++items == 8) close();
  }
  if (items > 0) close();
  return out;
}

std::string Lzs(const std::string& content) {
  BitWriter bits;
  std::size_t at = 0;
  for (const Item& item : Items(content, 2048, 2, 17)) {
    if (item.match.length == 0) {
      bits.Put(1, 1);
      bits.Put(item.literal, 8);
      ++at;
      continue;
    }
    bits.Put(0, 1);
    bits.Put((2031 + at - item.match.distance) & 2047, 11);
    bits.Put(item.match.length - 2, 4);
    at += item.match.length;
  }
  return bits.Finish();
}

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) out += static_cast<char>(value >> (8 * index) & 0xFF);
}

// An extended header: its type and data, then the next one's size (filled in by the caller).
std::string Extended(char type, const std::string& data, int sizeBytes) {
  std::string out(1, type);
  out += data;
  Put(out, 0, sizeBytes);
  return out;
}

// The extended headers chained: each one's last bytes the size of the next.
std::string Chained(std::vector<std::string> headers, int sizeBytes, std::string& first) {
  std::string out;
  first.clear();
  for (std::size_t index = 0; index < headers.size(); ++index) {
    if (index + 1 < headers.size()) {
      const std::uint64_t next = headers[index + 1].size();
      for (int byte = 0; byte < sizeBytes; ++byte)
        headers[index][headers[index].size() - sizeBytes + byte] =
            static_cast<char>(next >> (8 * byte) & 0xFF);
    }
    out += headers[index];
  }
  Put(first, headers.empty() ? 0 : headers.front().size(), sizeBytes);
  return out;
}

}  // namespace

std::uint16_t LhaCrc(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1);
  }
  return crc;
}

std::string LhaPacked(const std::string& method, const std::string& content,
                      std::size_t blockCodes) {
  if (method == "-lh0-" || method == "-lz4-") return content;
  if (method == "-lh1-") return Lh1(content);
  if (method == "-lh3-") return Lh3(content, blockCodes);
  if (method == "-lh4-") return StaticHuffman(content, 12, 13, 4, blockCodes);
  if (method == "-lh5-") return StaticHuffman(content, 13, 14, 4, blockCodes);
  if (method == "-lh6-") return StaticHuffman(content, 15, 16, 5, blockCodes);
  if (method == "-lh7-") return StaticHuffman(content, 16, 17, 5, blockCodes);
  if (method == "-lz5-") return Lz5(content);
  if (method == "-lzs-") return Lzs(content);
  throw std::invalid_argument("no encoder for " + method);
}

std::string LhaMemberBytes(const LhaEntry& entry) {
  const bool directory = entry.method == "-lhd-";
  const std::string stored = entry.stored ? *entry.stored
                             : directory  ? ""
                                          : LhaPacked(entry.method, entry.content);
  const std::uint32_t size =
      entry.size ? *entry.size : static_cast<std::uint32_t>(entry.content.size());
  const std::uint16_t crc = entry.crc ? *entry.crc : LhaCrc(entry.content);
  const std::size_t slash = entry.name.rfind('/');
  std::string folder = slash == std::string::npos ? "" : entry.name.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
  if (directory) folder = entry.name + "/", file.clear();
  std::replace(folder.begin(), folder.end(), '/', '\xFF');
  std::string common = entry.method;
  if (entry.level <= 1) {
    std::string name = entry.level == 0 ? entry.name : file;
    if (entry.level == 0) std::replace(name.begin(), name.end(), '/', '\\');
    std::string extended, first;
    if (entry.level == 1)
      extended = Chained(folder.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{Extended('\x02', folder, 2)},
                         2, first);
    Put(common, stored.size() + extended.size(), 4);
    Put(common, size, 4);
    Put(common, DosDateTime(entry.modified), 4);
    common += '\x20';
    common += static_cast<char>(entry.level);
    common += static_cast<char>(name.size());
    common += name;
    Put(common, crc, 2);
    if (entry.level == 1) common += 'M' + first;
    unsigned sum = 0;
    for (const char byte : common) sum += static_cast<unsigned char>(byte);
    return std::string(1, static_cast<char>(common.size())) + static_cast<char>(sum & 0xFF) +
           common + extended + stored;
  }
  const bool three = entry.level == 3;
  const int sizeBytes = three ? 4 : 2;
  std::vector<std::string> headers = {Extended('\x00', std::string(2, '\0'), sizeBytes)};
  if (!file.empty()) headers.push_back(Extended('\x01', file, sizeBytes));
  if (!folder.empty()) headers.push_back(Extended('\x02', folder, sizeBytes));
  // Sizes count the whole extended header: its type, data and the next size.
  std::string first;
  std::string extended = Chained(headers, sizeBytes, first);
  std::string header = three ? std::string("\x04\x00", 2) : std::string(2, '\0');
  header += entry.method;
  Put(header, stored.size(), 4);
  Put(header, size, 4);
  Put(header, static_cast<std::uint64_t>(entry.modified), 4);
  header += '\x20';
  header += static_cast<char>(entry.level);
  Put(header, crc, 2);
  header += 'U';
  std::size_t whole = header.size() + (three ? 4 : 0) + first.size() + extended.size();
  const bool pad = !three && (whole & 0xFF) == 0;
  if (pad) ++whole;
  if (three)
    Put(header, whole, 4);
  else
    header[0] = static_cast<char>(whole & 0xFF), header[1] = static_cast<char>(whole >> 8);
  header += first + extended;
  if (pad) header += '\0';
  const std::size_t crcAt = header.size() - extended.size() - (pad ? 1 : 0) + 1;
  const std::uint16_t headerCrc = LhaCrc(header);
  header[crcAt] = static_cast<char>(headerCrc & 0xFF);
  header[crcAt + 1] = static_cast<char>(headerCrc >> 8);
  return header + stored;
}

std::string LhaArchiveBytes(const std::vector<LhaEntry>& entries) {
  std::string archive;
  for (const LhaEntry& entry : entries) archive += LhaMemberBytes(entry);
  return archive + '\0';
}

}  // namespace kolvare::testing
