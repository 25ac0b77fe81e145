// Scans with countr_zero over masked words; rows outside the range are masked off rather than
// tested one by one.
#include "art/row_set.h"

#include <algorithm>
#include <bit>

namespace kolvare {
namespace {

// The bits of a 64-bit word from `from` to `to`, both within 0-63.
std::uint64_t BitsBetween(int from, int to) {
  const std::uint64_t upTo = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
  return upTo & ~((std::uint64_t{1} << from) - 1);
}

}  // namespace

RowSet::RowSet(int rows) : wordCount_((static_cast<std::size_t>(std::max(rows, 0)) + 63) / 64) {}

// By doubling, never past the words the rows need, so the set costs at most what it did made whole.
void RowSet::Grow(std::size_t word) {
  bits_.reserve(std::min(wordCount_, std::max(word + 1, 2 * bits_.size())));
  bits_.resize(word + 1);
  const std::size_t groups = (wordCount_ + 63) / 64;
  words_.reserve(std::min(groups, std::max(word / 64 + 1, 2 * words_.size())));
  words_.resize(word / 64 + 1);
}

void RowSet::TakeEach(int first, int last, const std::function<void(int)>& visit) {
  if (first > last || bits_.empty()) return;
  const std::size_t firstWord = Word(first);
  const std::size_t lastWord = std::min(Word(last), bits_.size() - 1);
  for (std::size_t group = firstWord / 64; group <= lastWord / 64; ++group) {
    const int from = group == firstWord / 64 ? static_cast<int>(firstWord % 64) : 0;
    const int to = group == lastWord / 64 ? static_cast<int>(lastWord % 64) : 63;
    for (std::uint64_t words = words_[group] & BitsBetween(from, to); words != 0;
         words &= words - 1) {
      const std::size_t word = group * 64 + static_cast<std::size_t>(std::countr_zero(words));
      const int low = word == firstWord ? Bit(first) : 0;
      const int high = word == Word(last) ? Bit(last) : 63;
      std::uint64_t taken = bits_[word] & BitsBetween(low, high);
      bits_[word] &= ~taken;
      if (bits_[word] == 0) words_[group] &= ~(std::uint64_t{1} << (word % 64));
      for (; taken != 0; taken &= taken - 1)
        visit(static_cast<int>(word * 64) + std::countr_zero(taken));
    }
  }
}

}  // namespace kolvare
