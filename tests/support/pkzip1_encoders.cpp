#include "tests/support/pkzip1_encoders.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "pack/implode_decoder.h"
#include "pack/shannon_fano_code.h"
#include "pack/shrink_table.h"

namespace kolvare::testing {
namespace {

// Writes bits from the least significant end of each byte, as the methods read them.
class BitWriter {
 public:
  void Put(unsigned value, int count) {
    for (int bit = 0; bit < count; ++bit) PutBit((value >> bit) & 1);
  }
  void Put(const ShannonFanoCode& code) {
    for (int bit = code.length; bit-- > 0;) PutBit((code.bits >> bit) & 1);
  }
  Bytes Done() { return std::move(bytes_); }

 private:
  void PutBit(unsigned bit) {
    if (used_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<std::uint8_t>(bit << (used_ % 8));
    ++used_;
  }
  Bytes bytes_;
  std::size_t used_ = 0;
};

// A run of earlier content: `distance` back (content before the start reads as zeros), `length`
// bytes long.
struct Run {
  std::size_t distance = 0;
  std::size_t length = 0;
};

// Finds runs through chains of earlier positions with the same three bytes, plus runs of zeros
// that start before the content does.
class RunFinder {
 public:
  RunFinder(std::span<const std::uint8_t> content, std::size_t farthest, std::size_t longest)
      : content_(content), farthest_(farthest), longest_(longest), previous_(content.size()) {}

  // The longest run at `position` of at least `shortest` bytes, where `allowed` says yes.
  template <typename Allowed>
  std::optional<Run> At(std::size_t position, std::size_t shortest, Allowed allowed) {
    Run best;
    auto consider = [&](std::size_t distance) {
      std::size_t length = 0;
      while (length < longest_ && position + length < content_.size() &&
             content_[position + length] == Before(position + length, distance))
        ++length;
      if (length >= shortest && length > best.length && allowed(Run{distance, length}))
        best = {distance, length};
    };
    if (position < farthest_) consider(position + 1);
    for (std::size_t distance = 1; distance <= 8 && distance <= position; ++distance)
      consider(distance);
    if (position + 3 <= content_.size()) {
      std::size_t candidate = Head(position);
      for (int steps = 0; steps < 64 && candidate != kNone; ++steps) {
        if (position - candidate > farthest_) break;
        consider(position - candidate);
        candidate = previous_[candidate];
      }
    }
    if (best.length == 0) return std::nullopt;
    return best;
  }

  // Records positions up to `end` in the chains.
  void Pass(std::size_t end) {
    for (; indexed_ < end; ++indexed_) {
      if (indexed_ + 3 > content_.size()) continue;
      std::size_t& head = heads_[Key(indexed_)];
      previous_[indexed_] = head;
      head = indexed_;
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::uint8_t Before(std::size_t at, std::size_t distance) const {
    return at < distance ? 0 : content_[at - distance];
  }
  std::uint32_t Key(std::size_t at) const {
    return content_[at] | content_[at + 1] << 8 | content_[at + 2] << 16;
  }
  std::size_t Head(std::size_t at) const {
    const auto found = heads_.find(Key(at));
    return found == heads_.end() ? kNone : found->second;
  }

  std::span<const std::uint8_t> content_;
  std::size_t farthest_;
  std::size_t longest_;
  std::unordered_map<std::uint32_t, std::size_t> heads_;
  std::vector<std::size_t> previous_;
  std::size_t indexed_ = 0;
};

// A literal (length 0) or a run, in the order of the content.
struct Token {
  std::uint8_t literal = 0;
  Run run;
};

template <typename Allowed>
std::vector<Token> Tokens(std::span<const std::uint8_t> content, std::size_t farthest,
                          std::size_t shortest, std::size_t longest, Allowed allowed) {
  RunFinder runs(content, farthest, longest);
  std::vector<Token> tokens;
  for (std::size_t position = 0; position < content.size();) {
    runs.Pass(position);
    const std::optional<Run> run = runs.At(position, shortest, allowed);
    tokens.push_back(run ? Token{0, *run} : Token{content[position], {}});
    position += run ? run->length : 1;
  }
  return tokens;
}

}  // namespace

Bytes ShrinkBytes(std::span<const std::uint8_t> content, std::size_t clearEvery) {
  ShrinkTable table;
  std::unordered_map<std::uint32_t, unsigned> strings;  // prefix << 8 | byte -> code
  BitWriter out;
  int codeSize = ShrinkTable::kFirstCodeSize;
  std::size_t sinceClear = 0;
  auto send = [&](unsigned code) {
    for (; code >> codeSize != 0; ++codeSize) {
      out.Put(ShrinkTable::kControl, codeSize);
      out.Put(1, codeSize);
    }
    out.Put(code, codeSize);
  };
  if (content.empty()) return {};
  unsigned current = content[0];
  for (std::size_t position = 1; position < content.size(); ++position) {
    const std::uint8_t byte = content[position];
    const auto known = strings.find(current << 8 | byte);
    if (known != strings.end()) {
      current = known->second;
      continue;
    }
    send(current);
    // The decoder defines the next string only when it reads the next code, so a clear sent
    // here comes before that definition, as it does here.
    if (table.NextFree() == ShrinkTable::kCodes ||
        (clearEvery != 0 && ++sinceClear == clearEvery)) {
      out.Put(ShrinkTable::kControl, codeSize);
      out.Put(2, codeSize);
      table.ClearLeaves(current);
      strings.clear();
      for (unsigned code = ShrinkTable::kFirstFree; code < ShrinkTable::kCodes; ++code)
        if (table.Defined(code)) strings[table.Prefix(code) << 8 | table.Last(code)] = code;
      sinceClear = 0;
    }
    if (table.NextFree() < ShrinkTable::kCodes) {
      strings[current << 8 | byte] = table.NextFree();
      table.Add(current, byte);
    }
    current = byte;
  }
  send(current);
  return out.Done();
}

Bytes ReduceBytes(std::span<const std::uint8_t> content, int factor) {
  if (factor < 1 || factor > 4) throw std::invalid_argument("factor 1 to 4");
  const unsigned lengthBits = 8 - factor;
  const unsigned lengthMask = (1u << lengthBits) - 1;
  // The lead byte after the escape may not be 0, which is the escaped 144 itself.
  auto allowed = [](const Run& run) { return run.length > 3 || run.distance > 256; };
  const std::vector<Token> tokens =
      Tokens(content, std::size_t{256} << factor, 3, lengthMask + 255 + 3, allowed);
  Bytes first;  // the first stage: literals, escapes and runs as bytes
  for (const Token& token : tokens) {
    if (token.run.length == 0) {
      first.push_back(token.literal);
      if (token.literal == 144) first.push_back(0);
      continue;
    }
    const std::size_t length = token.run.length - 3;
    const std::size_t distance = token.run.distance - 1;
    first.push_back(144);
    first.push_back(static_cast<std::uint8_t>((distance >> 8) << lengthBits |
                                              std::min<std::size_t>(length, lengthMask)));
    if (length >= lengthMask) first.push_back(static_cast<std::uint8_t>(length - lengthMask));
    first.push_back(static_cast<std::uint8_t>(distance & 0xFF));
  }
  // Each byte's follower set: the bytes that follow it at least twice, most often first.
  std::vector<std::array<std::size_t, 256>> counts(256);
  std::uint8_t last = 0;
  for (const std::uint8_t byte : first) ++counts[last][byte], last = byte;
  std::vector<Bytes> sets(256);
  for (int byte = 0; byte < 256; ++byte) {
    std::vector<int> followers;
    for (int follower = 0; follower < 256; ++follower)
      if (counts[byte][follower] >= 2) followers.push_back(follower);
    std::stable_sort(followers.begin(), followers.end(),
                     [&](int a, int b) { return counts[byte][a] > counts[byte][b]; });
    if (followers.size() > 32) followers.resize(32);
    sets[byte].assign(followers.begin(), followers.end());
  }
  BitWriter out;
  for (int byte = 255; byte >= 0; --byte) {
    out.Put(static_cast<unsigned>(sets[byte].size()), 6);
    for (const std::uint8_t follower : sets[byte]) out.Put(follower, 8);
  }
  last = 0;
  for (const std::uint8_t byte : first) {
    const Bytes& set = sets[last];
    const auto found = std::find(set.begin(), set.end(), byte);
    if (set.empty()) {
      out.Put(byte, 8);
    } else if (found == set.end()) {
      out.Put(1, 1);
      out.Put(byte, 8);
    } else {
      int indexBits = 1;
      while ((1u << indexBits) < set.size()) ++indexBits;
      out.Put(0, 1);
      out.Put(static_cast<unsigned>(found - set.begin()), indexBits);
    }
    last = byte;
  }
  return out.Done();
}

namespace {

// Code lengths by splitting the values, most frequent first, into halves of equal weight until
// each stands alone; weights are flattened until no code is longer than the methods allow.
std::vector<std::uint8_t> ShannonFanoLengths(std::vector<std::size_t> weights) {
  for (auto& weight : weights) ++weight;  // every value gets a code
  for (;;) {
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    std::vector<std::uint8_t> lengths(weights.size());
    bool fits = true;
    auto split = [&](auto& self, std::size_t from, std::size_t to, int depth) -> void {
      if (to - from == 1) {
        lengths[order[from]] = static_cast<std::uint8_t>(depth);
        fits = fits && depth <= kLongestShannonFanoCode;
        return;
      }
      std::size_t total = 0;
      for (std::size_t index = from; index < to; ++index) total += weights[order[index]];
      std::size_t middle = from + 1;
      std::size_t left = weights[order[from]];
      while (middle + 1 < to && 2 * (left + weights[order[middle]]) <= total)
        left += weights[order[middle++]];
      self(self, from, middle, depth + 1);
      self(self, middle, to, depth + 1);
    };
    split(split, 0, order.size(), 0);
    if (fits) return lengths;
    for (auto& weight : weights) weight = weight / 2 + 1;
  }
}

// A tree as stored: its byte count less one, then runs of "so many values of this length".
void PutTree(BitWriter& out, const std::vector<std::uint8_t>& lengths) {
  Bytes runs;
  for (std::size_t from = 0; from < lengths.size();) {
    std::size_t to = from + 1;
    while (to < lengths.size() && to - from < 16 && lengths[to] == lengths[from]) ++to;
    runs.push_back(static_cast<std::uint8_t>((to - from - 1) << 4 | (lengths[from] - 1)));
    from = to;
  }
  out.Put(static_cast<unsigned>(runs.size() - 1), 8);
  for (const std::uint8_t run : runs) out.Put(run, 8);
}

}  // namespace

Bytes ImplodeBytes(std::span<const std::uint8_t> content, std::uint16_t flags) {
  const bool largeWindow = (flags & kImplodeLargeWindow) != 0;
  const bool literalTree = (flags & kImplodeLiteralTree) != 0;
  const int lowBits = largeWindow ? 7 : 6;
  const std::size_t shortest = literalTree ? 3 : 2;
  const std::vector<Token> tokens = Tokens(content, largeWindow ? 8192 : 4096, shortest,
                                           shortest + 63 + 255, [](const Run&) { return true; });
  auto lengthValue = [&](const Run& run) {
    return std::min<std::size_t>(run.length - shortest, 63);
  };
  std::vector<std::size_t> literalWeights(256), lengthWeights(64), distanceWeights(64);
  for (const Token& token : tokens) {
    if (token.run.length == 0) {
      ++literalWeights[token.literal];
    } else {
      ++lengthWeights[lengthValue(token.run)];
      ++distanceWeights[(token.run.distance - 1) >> lowBits];
    }
  }
  BitWriter out;
  std::vector<ShannonFanoCode> literalCodes;
  if (literalTree) {
    const auto lengths = ShannonFanoLengths(literalWeights);
    PutTree(out, lengths);
    literalCodes = *ShannonFanoCodes(lengths);
  }
  const auto lengthLengths = ShannonFanoLengths(lengthWeights);
  const auto distanceLengths = ShannonFanoLengths(distanceWeights);
  PutTree(out, lengthLengths);
  PutTree(out, distanceLengths);
  const auto lengthCodes = *ShannonFanoCodes(lengthLengths);
  const auto distanceCodes = *ShannonFanoCodes(distanceLengths);
  for (const Token& token : tokens) {
    if (token.run.length == 0) {
      out.Put(1, 1);
      if (literalTree)
        out.Put(literalCodes[token.literal]);
      else
        out.Put(token.literal, 8);
      continue;
    }
    const std::size_t distance = token.run.distance - 1;
    out.Put(0, 1);
    out.Put(static_cast<unsigned>(distance & ((1u << lowBits) - 1)), lowBits);
    out.Put(distanceCodes[distance >> lowBits]);
    const std::size_t value = lengthValue(token.run);
    out.Put(lengthCodes[value]);
    if (value == 63) out.Put(static_cast<unsigned>(token.run.length - shortest - 63), 8);
  }
  return out.Done();
}

}  // namespace kolvare::testing
