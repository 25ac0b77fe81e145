// Sorting is stable over the browser's order, so rows with equal values keep their name order,
// and a reversed column lists them in reverse name order too (a pack's members stay under it). A
// filter that only grows searches the rows it already kept; any other change of it searches them
// all.
#include "app/screens/pack_list.h"

#include <algorithm>
#include <numeric>

namespace kolvare {
namespace {

const std::string kNoText;

int CompareFolded(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t index = 0; index < common; ++index) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const int left = static_cast<unsigned char>(fold(a[index]));
    const int right = static_cast<unsigned char>(fold(b[index]));
    if (left != right) return left < right ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::string& TextOf(const PackFields* fields, PackColumn column) {
  if (fields == nullptr) return kNoText;
  switch (column) {
    case PackColumn::Title:
      return fields->title;
    case PackColumn::Author:
      return fields->author;
    case PackColumn::Group:
      return fields->group;
    case PackColumn::Date:
      return fields->date;
    case PackColumn::Name:
    case PackColumn::Size:
      break;
  }
  return kNoText;
}

}  // namespace

PackList::PackList(std::vector<std::string> names, const PackLoader& loader, std::size_t current,
                   std::vector<bool> filterOnly)
    : names_(std::move(names)), filterOnly_(std::move(filterOnly)), loader_(loader) {
  foldedNames_.reserve(names_.size());
  for (const std::string& name : names_) foldedNames_.push_back(FoldCase(name));
  sorted_.resize(names_.size());
  std::iota(sorted_.begin(), sorted_.end(), 0);
  Narrow(sorted_);
  KeepCurrent(current);
}

std::optional<std::size_t> PackList::CurrentRow() const {
  if (shown_.empty()) return std::nullopt;
  return shown_[cursor_];
}

void PackList::KeepCurrent(std::optional<std::size_t> row) {
  cursor_ = 0;
  if (!row) return;
  const auto found = std::find(shown_.begin(), shown_.end(), *row);
  if (found != shown_.end()) cursor_ = static_cast<std::size_t>(found - shown_.begin());
}

// Only the browser's own entries are sorted; the members of a pack follow it in name order,
// whichever way the column runs.
void PackList::Sort() {
  std::vector<std::size_t> entries;
  for (std::size_t row = 0; row < names_.size(); ++row)
    if (!FilterOnly(row)) entries.push_back(row);
  if (column_ != PackColumn::Name) {
    const auto before = [this](std::size_t a, std::size_t b) {
      if (column_ == PackColumn::Size) {
        const PackFields* left = Fields(a);
        const PackFields* right = Fields(b);
        return (left ? left->size : 0) < (right ? right->size : 0);
      }
      return CompareFolded(TextOf(Fields(a), column_), TextOf(Fields(b), column_)) < 0;
    };
    std::stable_sort(entries.begin(), entries.end(), before);
  }
  if (order_ == SortOrder::Descending) std::reverse(entries.begin(), entries.end());
  sorted_.clear();
  for (const std::size_t entry : entries) {
    sorted_.push_back(entry);
    for (std::size_t row = entry + 1; row < names_.size() && FilterOnly(row); ++row)
      sorted_.push_back(row);
  }
}

void PackList::SortBy(PackColumn column) {
  const std::optional<std::size_t> current = CurrentRow();
  if (column == column_) {
    order_ = order_ == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
  } else {
    column_ = column;
    order_ = SortOrder::Ascending;
  }
  Sort();
  Narrow(sorted_);
  KeepCurrent(current);
}

bool PackList::Matches(std::size_t row, const std::string& folded) const {
  if (foldedNames_[row].find(folded) != std::string::npos) return true;
  const PackFields* fields = Fields(row);
  return fields != nullptr && fields->folded.find(folded) != std::string::npos;
}

void PackList::Narrow(const std::vector<std::size_t>& from) {
  const std::optional<std::size_t> current = CurrentRow();
  if (filter_.empty()) {
    shown_.clear();
    for (const std::size_t row : from)
      if (!FilterOnly(row)) shown_.push_back(row);
  } else {
    const std::string folded = FoldCase(filter_);
    std::vector<std::size_t> kept;
    for (const std::size_t row : from)
      if (Matches(row, folded)) kept.push_back(row);
    shown_ = std::move(kept);
  }
  KeepCurrent(current);
}

void PackList::MoveBy(long rows) {
  if (shown_.empty()) return;
  const long last = static_cast<long>(shown_.size()) - 1;
  cursor_ = static_cast<std::size_t>(std::clamp(static_cast<long>(cursor_) + rows, 0L, last));
}

void PackList::TypeIntoFilter(const std::string& text) {
  // The first character searches the filter-only rows too, which no filter showed before.
  const std::vector<std::size_t> kept = filter_.empty() ? sorted_ : shown_;
  filter_ += text;
  Narrow(kept);
}

void PackList::EraseFromFilter() {
  if (filter_.empty()) return;
  std::size_t end = filter_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(filter_[end]) & 0xC0) == 0x80) --end;
  filter_.erase(end);
  Narrow(sorted_);
}

void PackList::ClearFilter() {
  filter_.clear();
  Narrow(sorted_);
}

void PackList::TakeNewFields() {
  const std::size_t loaded = loader_.Loaded();
  if (loaded == loadedSeen_) return;
  loadedSeen_ = loaded;
  if (column_ == PackColumn::Name && filter_.empty()) return;
  Rearrange();
}

void PackList::Rearrange() {
  const std::optional<std::size_t> current = CurrentRow();
  Sort();
  Narrow(sorted_);
  KeepCurrent(current);
}

}  // namespace kolvare
