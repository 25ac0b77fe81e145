// Which rows of a grid hold something, as bits with a second level of bits over the words, so
// that visiting the members of a range costs one look per 4,096 rows plus one per member. Erasing
// rows then touches only rows written since they were last erased, however wide the range.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kolvare {

class RowSet {
 public:
  explicit RowSet(int rows);

  // Inline: the cursor inserts every row it comes to.
  void Insert(int row) {
    const std::size_t word = Word(row);
    if (word >= bits_.size()) Grow(word);
    bits_[word] |= std::uint64_t{1} << Bit(row);
    words_[word / 64] |= std::uint64_t{1} << (word % 64);
  }
  // Calls `visit` for each member in [first, last], in order, and removes it.
  void TakeEach(int first, int last, const std::function<void(int)>& visit);
  std::size_t Bytes() const {
    return (bits_.capacity() + words_.capacity()) * sizeof(std::uint64_t);
  }

 private:
  static std::size_t Word(int row) { return static_cast<std::size_t>(row) / 64; }
  static int Bit(int row) { return row % 64; }

  void Grow(std::size_t word);

  std::size_t wordCount_;             // for every row; the words exist up to the last inserted
  std::vector<std::uint64_t> bits_;   // one bit per row
  std::vector<std::uint64_t> words_;  // one bit per word of bits_ that is not zero
};

}  // namespace kolvare
