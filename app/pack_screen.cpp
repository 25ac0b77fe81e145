// While rows are still being read the loop does not block on the keyboard: it shows what it has at
// once, looks for a key, takes in the rows that arrived and draws again, pausing briefly between.
// Once every row is read it waits for keys as every other screen does.
#include "app/pack_screen.h"

#include <chrono>
#include <thread>

#include "app/pack_list.h"
#include "app/record_screen.h"
#include "app/screen_page.h"
#include "app/viewer_screen.h"
#include "platform/console/cp437.h"
#include "platform/console/key_word.h"
#include "platform/dos/utf8.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kRowAttribute = 0x07;
constexpr std::uint8_t kBarAttribute = 0x70;
constexpr std::uint8_t kCursorAttribute = 0x1F;
constexpr auto kFillPause = std::chrono::milliseconds(20);

struct Column {
  PackColumn key;
  const char* title;
  char sortKey;
};
constexpr Column kSortable[] = {
    {PackColumn::Name, "Name", 'n'},     {PackColumn::Title, "Title", 't'},
    {PackColumn::Author, "Author", 'a'}, {PackColumn::Group, "Group", 'g'},
    {PackColumn::Date, "Date", 'd'},     {PackColumn::Size, "Size", 's'}};

// Where each column stands on a page `columns` wide: the texts share what the fixed ones leave.
struct Layout {
  int name, title, author, group, date, type, size;  // first columns
  int nameWidth, titleWidth, authorWidth, groupWidth;
  static constexpr int kDateWidth = 10, kTypeWidth = 10, kSizeWidth = 10;

  explicit Layout(int columns) {
    const int shared = std::max(16, columns - 2 - 4 - kDateWidth - kTypeWidth - kSizeWidth - 3);
    nameWidth = shared * 3 / 10;
    titleWidth = shared * 3 / 10;
    authorWidth = shared * 2 / 10;
    groupWidth = shared - nameWidth - titleWidth - authorWidth;
    name = 3;
    title = name + nameWidth + 1;
    author = title + titleWidth + 1;
    group = author + authorWidth + 1;
    date = group + groupWidth + 1;
    type = date + kDateWidth + 1;
    size = type + kTypeWidth + 1;
  }
};

struct ListState {
  Session& session;
  std::vector<FileEntry*> entries;  // in the browser's order
  PackLoader& loader;
  PackList& list;
  bool typingFilter = false;
  std::size_t top = 0;  // the first index of the list on screen
};

int ListRows(const ScreenPage& page) {
  return std::max(1, page.Rows() - 2);
}

void DrawHeader(ScreenPage& page, const ListState& state, const Layout& layout) {
  page.FillRow(1, kBarAttribute);
  const int at[] = {layout.name,  layout.title, layout.author,
                    layout.group, layout.date,  layout.size};
  for (std::size_t index = 0; index < std::size(kSortable); ++index) {
    std::string title = kSortable[index].title;
    if (state.list.SortColumn() == kSortable[index].key)
      title += state.list.Order() == SortOrder::Ascending ? " \u25B2" : " \u25BC";
    page.WriteText(at[index], 1, title, kBarAttribute, 12);
  }
  page.WriteText(layout.type, 1, "Type", kBarAttribute, Layout::kTypeWidth);
}

void DrawRow(ScreenPage& page, int screenRow, const ListState& state, std::size_t index,
             const Layout& layout) {
  const std::size_t row = state.list.RowAt(index);
  const bool isCursor = index == state.list.CurrentIndex();
  const std::uint8_t attribute = isCursor ? kCursorAttribute : kRowAttribute;
  page.FillRow(screenRow, attribute);
  if (state.entries[row] == state.session.entries.current)
    page.WriteText(1, screenRow, "\u25BA", attribute, 1);
  page.WriteText(layout.name, screenRow, state.list.Name(row), attribute, layout.nameWidth);
  const PackFields* fields = state.list.Fields(row);
  if (fields == nullptr) {
    page.WriteText(layout.title, screenRow, "\u00B7\u00B7\u00B7", attribute, 3);
    return;
  }
  page.WriteText(layout.title, screenRow, fields->title, attribute, layout.titleWidth);
  page.WriteText(layout.author, screenRow, fields->author, attribute, layout.authorWidth);
  page.WriteText(layout.group, screenRow, fields->group, attribute, layout.groupWidth);
  page.WriteText(layout.date, screenRow, fields->date, attribute, Layout::kDateWidth);
  page.WriteText(layout.type, screenRow, fields->hasRecord ? fields->type : "none", attribute,
                 Layout::kTypeWidth);
  const std::string size = std::to_string(fields->size);
  const int width = Layout::kSizeWidth;
  page.WriteText(layout.size + std::max(0, width - static_cast<int>(size.size())), screenRow, size,
                 attribute, std::min(width, static_cast<int>(size.size())));
}

std::string KeysText(const ListState& state) {
  // Appended, not added: GCC 12 warns (-Wrestrict) on a literal + a temporary string.
  std::string counts = " ";
  counts.append(std::to_string(state.list.ShownCount())).append("/");
  counts.append(std::to_string(state.entries.size()));
  if (!state.loader.Complete()) counts += " (reading)";
  if (state.typingFilter) return "/" + state.list.Filter() + "_   Enter keep  Esc clear " + counts;
  std::string text =
      " \u2191\u2193 PgUp PgDn Home End  n t a g d s sort  / filter  Enter  F2  F3  Esc";
  if (!state.list.Filter().empty()) text = " /" + state.list.Filter() + "  Esc clear " + text;
  return text + " " + counts;
}

// Returns the first index shown: the one shown before, moved only as far as the cursor needs. A
// draw after a key keeps it; one for a new terminal size or for rows read meanwhile leaves the
// scrolling as the keys left it, so a list shrunk and grown again comes back whole.
std::size_t Draw(Console& console, const ListState& state) {
  ScreenPage page = PageForScreen(console);
  const Layout layout(page.Columns());
  const int rows = ListRows(page);
  const std::size_t cursor = state.list.CurrentIndex();
  std::size_t top = state.top;
  if (cursor < top) top = cursor;
  if (cursor >= top + static_cast<std::size_t>(rows)) top = cursor - rows + 1;
  DrawHeader(page, state, layout);
  for (int screenRow = 0; screenRow < rows; ++screenRow) {
    const std::size_t index = top + static_cast<std::size_t>(screenRow);
    if (index < state.list.ShownCount())
      DrawRow(page, screenRow + 2, state, index, layout);
    else
      page.FillRow(screenRow + 2, kRowAttribute);
  }
  page.FillRow(page.Rows(), kBarAttribute);
  page.WriteText(1, page.Rows(), KeysText(state), kBarAttribute, page.Columns());
  ShowPage(console, page);
  return top;
}

std::string Utf8OfKey(std::uint8_t character) {
  std::string text;
  AppendUtf8(text, Cp437Glyph(character));
  return text;
}

// Opens the row's file in another screen, as if the browser were on it.
template <typename Screen>
void OnRowsFile(ListState& state, Screen screen) {
  const std::optional<std::size_t> row = state.list.CurrentRow();
  if (!row) return;
  FileEntry*& current = state.session.entries.current;
  FileEntry* const browserCurrent = current;
  current = state.entries[*row];
  screen();
  current = browserCurrent;
}

enum class Step { Stay, Leave };

Step ActOnExtendedKey(ListState& state, std::uint8_t scanCode, int pageRows) {
  PackList& list = state.list;
  switch (scanCode) {
    case scan_code::kUp:
      list.MoveBy(-1);
      break;
    case scan_code::kDown:
      list.MoveBy(1);
      break;
    case scan_code::kPageUp:
      list.MoveBy(-pageRows);
      break;
    case scan_code::kPageDown:
      list.MoveBy(pageRows);
      break;
    case scan_code::kHome:
      list.MoveToFirst();
      break;
    case scan_code::kEnd:
      list.MoveToLast();
      break;
    case scan_code::kF2:
      OnRowsFile(state, [&] { EditWholeRecord(state.session); });
      if (const std::optional<std::size_t> row = list.CurrentRow())
        state.loader.ReadAgain(*row, state.session.files);
      list.Rearrange();
      break;
    case scan_code::kF3:
      OnRowsFile(state, [&] { ViewEntry(state.session); });
      break;
    case scan_code::kF4:
      return Step::Leave;
  }
  return Step::Stay;
}

Step ActOnKey(ListState& state, int pageRows) {
  Console& console = state.session.console;
  PackList& list = state.list;
  const std::uint8_t character = console.NextKey();
  if (character == 0) return ActOnExtendedKey(state, console.NextKey(), pageRows);
  if (character == kEnterCharacter) {
    if (state.typingFilter) {
      state.typingFilter = false;
      return Step::Stay;
    }
    if (const std::optional<std::size_t> row = list.CurrentRow())
      state.session.entries.current = state.entries[*row];
    return Step::Leave;
  }
  if (character == kEscCharacter) {
    const bool filtered = state.typingFilter || !list.Filter().empty();
    state.typingFilter = false;
    list.ClearFilter();
    return filtered ? Step::Stay : Step::Leave;
  }
  if (state.typingFilter) {
    if (character == kBackspaceCharacter)
      list.EraseFromFilter();
    else if (character >= 0x20 && character != 0x7F)
      list.TypeIntoFilter(Utf8OfKey(character));
    return Step::Stay;
  }
  if (character == '/') {
    state.typingFilter = true;
    return Step::Stay;
  }
  for (const Column& column : kSortable)
    if (character == column.sortKey || character == column.sortKey - 'a' + 'A')
      list.SortBy(column.key);
  return Step::Stay;
}

}  // namespace

void ListPack(Session& session) {
  Console& console = session.console;
  const SavedScreen browserScreen = console.Save();
  console.CursorOff();
  std::vector<FileEntry*> entries;
  std::vector<std::string> names, paths;
  std::size_t current = 0;
  for (FileEntry* entry = session.entries.head; entry != nullptr; entry = entry->next) {
    if (entry == session.entries.current) current = entries.size();
    entries.push_back(entry);
    names.push_back(PrintableUtf8(entry->fileName));
    paths.push_back(EntryPath(session.entries, *entry));
  }
  PackLoader loader(std::move(paths), current, PackWorkers());
  PackList list(std::move(names), loader, current);
  ListState state{session, std::move(entries), loader, list};
  RedrawOnResize(console, [&console, &state] { Draw(console, state); });
  for (Step step = Step::Stay; step == Step::Stay;) {
    state.top = Draw(console, state);
    while (!loader.Complete() && !console.KeyAvailable()) {
      console.Present();  // the rows read so far, at once
      std::this_thread::sleep_for(kFillPause);
      list.TakeNewFields();
      Draw(console, state);
    }
    list.TakeNewFields();
    Draw(console, state);
    step = ActOnKey(state, ListRows(PageForScreen(console)));
  }
  console.Restore(browserScreen);
}

}  // namespace kolvare
