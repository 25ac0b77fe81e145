// The pack as a list: every entry in the order of one column, narrowed by a filter, with one row
// current. Rows are numbered as the browser's entry list runs (name order); the list keeps the
// current row's entry through every sort and filter, and the rows still being read take part
// with the texts they have (their name), so a filter or sort made early keeps up as they fill.
// Rows marked filter-only (the members of packs opened in the run) show only while a filter is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/pack_loader.h"

namespace kolvare {

enum class PackColumn { Name, Title, Author, Group, Date, Size };
enum class SortOrder { Ascending, Descending };

class PackList {
 public:
  // `names` are the entries' whole names as terminal text, in the browser's order.
  PackList(std::vector<std::string> names, const PackLoader& loader, std::size_t current,
           std::vector<bool> filterOnly = {});

  std::size_t ShownCount() const { return shown_.size(); }
  // The entry (browser order) shown at `index` of the narrowed list.
  std::size_t RowAt(std::size_t index) const { return shown_[index]; }
  const std::string& Name(std::size_t row) const { return names_[row]; }
  const PackFields* Fields(std::size_t row) const { return loader_.Fields(row); }
  // None when the filter leaves no row.
  std::optional<std::size_t> CurrentRow() const;
  std::size_t CurrentIndex() const { return cursor_; }
  PackColumn SortColumn() const { return column_; }
  SortOrder Order() const { return order_; }
  const std::string& Filter() const { return filter_; }

  // The same column again reverses the order.
  void SortBy(PackColumn column);
  void MoveBy(long rows);
  void MoveToFirst() { cursor_ = 0; }
  void MoveToLast() { cursor_ = shown_.empty() ? 0 : shown_.size() - 1; }
  // The filter text grows by `text` (UTF-8), narrowing the rows shown; Backspace takes its last
  // character off again; Clear shows every row.
  void TypeIntoFilter(const std::string& text);
  void EraseFromFilter();
  void ClearFilter();
  // Rows filled since the last call are put in their place.
  void TakeNewFields();
  // Every row is put in its place again (a row's fields were read again).
  void Rearrange();

 private:
  void Sort();
  // Narrows `from` to the rows matching the filter, keeping the current entry when it stays.
  void Narrow(const std::vector<std::size_t>& from);
  bool Matches(std::size_t row, const std::string& folded) const;
  bool FilterOnly(std::size_t row) const { return row < filterOnly_.size() && filterOnly_[row]; }
  void KeepCurrent(std::optional<std::size_t> row);

  std::vector<std::string> names_;
  std::vector<std::string> foldedNames_;
  std::vector<bool> filterOnly_;
  const PackLoader& loader_;
  PackColumn column_ = PackColumn::Name;
  SortOrder order_ = SortOrder::Ascending;
  std::string filter_;
  std::vector<std::size_t> sorted_;  // every row in the order of the column
  std::vector<std::size_t> shown_;   // those the filter keeps
  std::size_t cursor_ = 0;           // into shown_
  std::size_t loadedSeen_ = 0;
};

}  // namespace kolvare
