// LHarc's adaptive Huffman code of -lh1-: every symbol starts with a count of 1, and after each
// symbol coded its count grows and the tree is mended so that counts never fall along the node
// order; when the root's count reaches 32,768 every count is halved and the tree rebuilt. The
// packer and the reader keep the same tree, so each code is the path from the root as it stands.
#pragma once

#include <cstdint>
#include <vector>

namespace kolvare {

class AdaptiveHuffman {
 public:
  explicit AdaptiveHuffman(int symbols);

  // The next symbol, its path read a bit at a time; the tree is then updated for it.
  template <typename Bits>
  std::uint16_t Decode(Bits& bits) {
    int node = child_[Root()];
    while (node < Nodes()) node = child_[node + static_cast<int>(bits.Read(1))];
    const int symbol = node - Nodes();
    Update(symbol);
    return static_cast<std::uint16_t>(symbol);
  }

  // The path to `symbol`, first bit highest, and how many bits it has: what a packer sends.
  struct Path {
    std::uint64_t bits = 0;
    int length = 0;
  };
  Path PathTo(int symbol) const;

  void Update(int symbol);

 private:
  int Nodes() const { return 2 * symbols_ - 1; }
  int Root() const { return Nodes() - 1; }
  void Rebuild();

  int symbols_;
  // Per node (0 to Nodes() - 1, leaves and inner nodes in order of count): its count, and its
  // first child (a second child follows it) or, for a leaf, its symbol + Nodes(). Per node and per
  // leaf symbol (at Nodes() + symbol), its parent.
  std::vector<std::uint32_t> count_;
  std::vector<int> child_;
  std::vector<int> parent_;
};

}  // namespace kolvare
