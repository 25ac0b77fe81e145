#include "pack/adaptive_huffman.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::uint32_t kMostCount = 0x8000;

}  // namespace

AdaptiveHuffman::AdaptiveHuffman(int symbols)
    : symbols_(symbols),
      count_(static_cast<std::size_t>(Nodes()) + 1),
      child_(static_cast<std::size_t>(Nodes())),
      parent_(static_cast<std::size_t>(Nodes() + symbols)) {
  for (int leaf = 0; leaf < symbols; ++leaf) {
    count_[leaf] = 1;
    child_[leaf] = leaf + Nodes();
    parent_[leaf + Nodes()] = leaf;
  }
  for (int first = 0, node = symbols; node < Nodes(); first += 2, ++node) {
    count_[node] = count_[first] + count_[first + 1];
    child_[node] = first;
    parent_[first] = parent_[first + 1] = node;
  }
  count_[Nodes()] = 0xFFFF;  // a guard no count passes, which ends the search for a swap
  parent_[Root()] = 0;
}

AdaptiveHuffman::Path AdaptiveHuffman::PathTo(int symbol) const {
  Path path;
  for (int node = parent_[symbol + Nodes()]; node != Root(); node = parent_[node]) {
    const auto second = static_cast<std::uint64_t>(node - child_[parent_[node]]);
    path.bits |= second << path.length;
    ++path.length;
  }
  return path;
}

void AdaptiveHuffman::Update(int symbol) {
  if (count_[Root()] == kMostCount) Rebuild();
  int node = parent_[symbol + Nodes()];
  do {
    const std::uint32_t count = ++count_[node];
    int swap = node + 1;
    if (count > count_[swap]) {
      while (count > count_[++swap]) {
      }
      --swap;
      count_[node] = count_[swap];
      count_[swap] = count;
      const int moved = child_[node];
      parent_[moved] = swap;
      if (moved < Nodes()) parent_[moved + 1] = swap;
      const int other = child_[swap];
      child_[swap] = moved;
      parent_[other] = node;
      if (other < Nodes()) parent_[other + 1] = node;
      child_[node] = other;
      node = swap;
    }
    node = parent_[node];
  } while (node != 0);
}

void AdaptiveHuffman::Rebuild() {
  // The leaves, counts halved (rounded up), gathered at the front in their order.
  int leaves = 0;
  for (int node = 0; node < Nodes(); ++node) {
    if (child_[node] < Nodes()) continue;
    count_[leaves] = (count_[node] + 1) / 2;
    child_[leaves] = child_[node];
    ++leaves;
  }
  // Each inner node joins the next two nodes, placed where its count keeps the order.
  for (int first = 0, node = symbols_; node < Nodes(); first += 2, ++node) {
    const std::uint32_t count = count_[first] + count_[first + 1];
    int at = node;
    while (count < count_[at - 1]) --at;
    std::copy_backward(count_.begin() + at, count_.begin() + node, count_.begin() + node + 1);
    std::copy_backward(child_.begin() + at, child_.begin() + node, child_.begin() + node + 1);
    count_[at] = count;
    child_[at] = first;
  }
  for (int node = 0; node < Nodes(); ++node) {
    const int child = child_[node];
    parent_[child] = node;
    if (child < Nodes()) parent_[child + 1] = node;
  }
}

}  // namespace kolvare
