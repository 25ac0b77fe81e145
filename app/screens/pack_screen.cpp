// While rows are still being read the loop does not block on the keyboard: it shows what it has at
// once, looks for a key, takes in the rows that arrived and draws again, pausing briefly between.
// Once every row is read it waits for keys as every other screen does.
#include "app/screens/pack_screen.h"

#include <chrono>
#include <thread>
#include <tuple>

#include "app/screens/full_screen.h"
#include "app/screens/pack_list.h"
#include "app/screens/pack_rows.h"
#include "app/screens/pack_thumbnail.h"
#include "app/screens/record_screen.h"
#include "app/screens/screen_page.h"
#include "app/screens/thumbnail_grid.h"
#include "app/screens/viewer_screen.h"
#include "platform/console/cp437.h"
#include "platform/console/key_word.h"
#include "platform/dos/archive_folders.h"
#include "platform/system/thread_pool.h"
#include "platform/text/utf8.h"
#include "sauce/sauce_record.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kRowAttribute = 0x07;
constexpr std::uint8_t kBarAttribute = 0x70;
constexpr std::uint8_t kCursorAttribute = 0x1F;
constexpr auto kFillPause = std::chrono::milliseconds(20);
constexpr auto kKeyLook = std::chrono::milliseconds(1);

struct Column {
  PackColumn key;
  const char* title;
  char sortKey;
};
constexpr Column kSortable[] = {
    {PackColumn::Name, "Name", 'n'},     {PackColumn::Title, "Title", 't'},
    {PackColumn::Author, "Author", 'a'}, {PackColumn::Group, "Group", 'g'},
    {PackColumn::Date, "Date", 'd'},     {PackColumn::Size, "Size", 's'}};

template <typename Field>
constexpr int FieldWidth() {
  return static_cast<int>(std::tuple_size_v<Field>);
}

// Where each column stands on a page `columns` wide. Every column first gets what an 80-column
// page can give it; what a wider page has over goes to the columns in the order of kWidening, each
// up to its longest text (the record's fields, "TundraDraw, no record", 11 digits), and whatever is
// still left to the name.
struct Layout {
  enum Field { Name, Title, Author, Group, Date, Type, Size, kFields };
  struct Room {
    int least, most;
  };
  static constexpr Room kRooms[kFields] = {{12, 12},
                                           {12, FieldWidth<decltype(SauceRecord::title)>()},
                                           {8, FieldWidth<decltype(SauceRecord::author)>()},
                                           {7, FieldWidth<decltype(SauceRecord::group)>()},
                                           {10, 10},
                                           {16, 21},
                                           {7, 11}};
  static constexpr Field kWidening[] = {Title, Type, Author, Group, Size};
  static constexpr int kMarkColumns = 2;  // "►" and a space

  int first[kFields];
  int width[kFields];

  explicit Layout(int columns) {
    int left = columns - kMarkColumns - (kFields - 1);
    for (int field = 0; field < kFields; ++field) {
      width[field] = kRooms[field].least;
      left -= width[field];
    }
    for (const Field field : kWidening) {
      const int more = std::clamp(left, 0, kRooms[field].most - width[field]);
      width[field] += more;
      left -= more;
    }
    width[Name] += std::max(left, 0);
    first[Name] = kMarkColumns + 1;
    for (int field = 1; field < kFields; ++field)
      first[field] = first[field - 1] + width[field - 1] + 1;
  }
  int End() const { return first[Size] + width[Size] - 1; }
};

// The thumbnail view, once V has asked for it on a terminal that shows pixels.
struct Thumbnails {
  std::vector<std::string> paths, fileNames;  // the entries', for the loader made on the first V
  std::unique_ptr<ThumbnailLoader> loader;
  ImageKind kind = ImageKind::None;
  int colourRegisters = 0;
  bool shown = false;
  std::string note;  // why V did nothing, until the next key
};

struct ListState {
  Session& session;
  const PackRows& rows;
  const std::vector<FileEntry*>& entries;  // each row's file, in the browser's order
  PackLoader& loader;
  PackList& list;
  Thumbnails thumbnails;
  bool typingFilter = false;
  std::size_t top = 0;  // the first index of the list on screen
  int pageRows = 1;     // what PgUp and PgDn move by: the rows shown when the key came
  PackListEnd end = {};
};

int ListRows(const ScreenPage& page) {
  return std::max(1, page.Rows() - 2);
}

void DrawHeader(ScreenPage& page, const ListState& state, const Layout& layout) {
  page.FillRow(1, kBarAttribute);
  const Layout::Field fields[] = {Layout::Name,  Layout::Title, Layout::Author,
                                  Layout::Group, Layout::Date,  Layout::Size};
  for (std::size_t index = 0; index < std::size(kSortable); ++index) {
    std::string title = kSortable[index].title;
    if (state.list.SortColumn() == kSortable[index].key)
      title += state.list.Order() == SortOrder::Ascending ? " \u25B2" : " \u25BC";
    const Layout::Field field = fields[index];
    page.WriteText(layout.first[field], 1, title, kBarAttribute, layout.width[field]);
  }
  page.WriteText(layout.first[Layout::Type], 1, "Type", kBarAttribute, layout.width[Layout::Type]);
}

void DrawRow(ScreenPage& page, int screenRow, const ListState& state, std::size_t index,
             const Layout& layout) {
  const std::size_t row = state.list.RowAt(index);
  const bool isCursor = index == state.list.CurrentIndex();
  const std::uint8_t attribute = isCursor ? kCursorAttribute : kRowAttribute;
  page.FillRow(screenRow, attribute);
  if (state.entries[row] == state.session.entries.current)
    page.WriteText(1, screenRow, "\u25BA", attribute, 1);
  const auto put = [&](Layout::Field field, const std::string& text) {
    page.WriteText(layout.first[field], screenRow, text, attribute, layout.width[field]);
  };
  put(Layout::Name, state.list.Name(row));
  const PackFields* fields = state.list.Fields(row);
  if (fields == nullptr) {
    page.WriteText(layout.first[Layout::Title], screenRow, "\u00B7\u00B7\u00B7", attribute, 3);
    return;
  }
  put(Layout::Title, fields->title);
  put(Layout::Author, fields->author);
  put(Layout::Group, fields->group);
  put(Layout::Date, fields->date);
  put(Layout::Type, fields->type);
  // Right-aligned; a size wider than its column reaches left over the type rather than lose
  // a digit.
  const std::string size = std::to_string(fields->size);
  const int length = static_cast<int>(size.size());
  page.WriteText(layout.End() - length + 1, screenRow, size, attribute, length);
}

// Whether the thumbnail view can be shown: the terminal draws images and says its size in pixels.
bool ShowsPixels(Console& console) {
  const ScreenSize size = console.TerminalSize();
  return console.TerminalImages() != ImageKind::None && size.pixelWidth > 0 && size.pixelHeight > 0;
}

std::string KeysText(const ListState& state) {
  // Appended, not added: GCC 12 warns (-Wrestrict) on a literal + a temporary string.
  std::string counts = " ";
  counts.append(std::to_string(state.list.ShownCount())).append("/");
  counts.append(std::to_string(state.rows.listedCount));
  if (!state.loader.Complete()) counts += " (reading)";
  if (state.typingFilter) return "/" + state.list.Filter() + "_   Enter keep  Esc clear " + counts;
  if (!state.thumbnails.note.empty()) return " " + state.thumbnails.note + " " + counts;
  if (state.thumbnails.shown)
    return " \u2190\u2192\u2191\u2193 PgUp PgDn Home End  V list  Enter  F2  F3  Esc " + counts;
  std::string text =
      ShowsPixels(state.session.console)
          ? " \u2191\u2193 PgUp/Dn Home/End  n t a g d s sort  / filter  V grid  Enter F2 F3  Esc"
          : " \u2191\u2193 PgUp PgDn Home End  n t a g d s sort  / filter  Enter  F2  F3  Esc";
  if (!state.list.Filter().empty()) text = " /" + state.list.Filter() + "  Esc clear " + text;
  return text + " " + counts;
}

// Returns the first index shown: the one shown before, moved only as far as the cursor needs. A
// draw after a key keeps it; one for a new terminal size or for rows read meanwhile leaves the
// scrolling as the keys left it, so a list shrunk and grown again comes back whole.
std::size_t Draw(Console& console, const ListState& state) {
  if (state.thumbnails.shown) {
    DrawGrid(console, state.list, *state.thumbnails.loader, state.thumbnails.kind,
             state.thumbnails.colourRegisters, KeysText(state));
    return state.top;
  }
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

ScreenStep ActOnExtendedKey(ListState& state, std::uint8_t scanCode) {
  PackList& list = state.list;
  switch (scanCode) {
    case scan_code::kUp:
      list.MoveBy(-1);
      break;
    case scan_code::kDown:
      list.MoveBy(1);
      break;
    case scan_code::kPageUp:
      list.MoveBy(-state.pageRows);
      break;
    case scan_code::kPageDown:
      list.MoveBy(state.pageRows);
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
      return ScreenStep::Leave;
  }
  return ScreenStep::Stay;
}

// V: the grid of thumbnails or the list again; the grid only where the terminal shows pixels.
void SwitchView(ListState& state) {
  Thumbnails& thumbnails = state.thumbnails;
  if (thumbnails.shown) {
    thumbnails.shown = false;
    return;
  }
  Console& console = state.session.console;
  if (!ShowsPixels(console)) {
    thumbnails.note = "The thumbnail view needs a terminal that shows pixels";
    return;
  }
  if (!thumbnails.loader) {
    thumbnails.kind = console.TerminalImages();
    thumbnails.colourRegisters = console.TerminalColourRegisters();
    thumbnails.loader = std::make_unique<ThumbnailLoader>(std::move(thumbnails.paths),
                                                          std::move(thumbnails.fileNames),
                                                          PackOrFirstScreenTile, ProcessorCount());
  }
  thumbnails.shown = true;
}

// The arrows move across and down the grid, the paging keys by its pages.
bool MoveInGrid(ListState& state, std::uint8_t scanCode) {
  const GridLayout layout = GridFor(state.session.console);
  switch (scanCode) {
    case scan_code::kLeft:
      state.list.MoveBy(-1);
      return true;
    case scan_code::kRight:
      state.list.MoveBy(1);
      return true;
    case scan_code::kUp:
      state.list.MoveBy(-layout.across);
      return true;
    case scan_code::kDown:
      state.list.MoveBy(layout.across);
      return true;
    case scan_code::kPageUp:
      state.list.MoveBy(-layout.PerPage());
      return true;
    case scan_code::kPageDown:
      state.list.MoveBy(layout.PerPage());
      return true;
  }
  return false;
}

ScreenStep ActOnKey(ListState& state, KeyWord key) {
  PackList& list = state.list;
  const std::uint8_t character = KeyCharacter(key);
  state.thumbnails.note.clear();
  if (character == 0 && state.thumbnails.shown && MoveInGrid(state, KeyScanCode(key)))
    return ScreenStep::Stay;
  if (character == 0) return ActOnExtendedKey(state, KeyScanCode(key));
  if (character == kEnterCharacter) {
    if (state.typingFilter) {
      state.typingFilter = false;
      return ScreenStep::Stay;
    }
    // A member's row opens its pack on it.
    if (const std::optional<std::size_t> row = list.CurrentRow()) {
      FileEntry* const entry = state.rows.listed[*row];
      state.session.entries.current = entry;
      state.end.member = NameInsidePack(state.rows, *row);
      state.end.openPack =
          !state.end.member.empty() || IsArchiveFolder(EntryPath(state.session.entries, *entry));
    }
    return ScreenStep::Leave;
  }
  if (character == kEscCharacter) {
    const bool filtered = state.typingFilter || !list.Filter().empty();
    state.typingFilter = false;
    list.ClearFilter();
    return filtered ? ScreenStep::Stay : ScreenStep::Leave;
  }
  if (state.typingFilter) {
    if (character == kBackspaceCharacter)
      list.EraseFromFilter();
    else if (character >= 0x20 && character != 0x7F)
      list.TypeIntoFilter(Utf8OfKey(character));
    return ScreenStep::Stay;
  }
  if (character == '/') {
    state.typingFilter = true;
    return ScreenStep::Stay;
  }
  if (character == 'v' || character == 'V') {
    SwitchView(state);
    return ScreenStep::Stay;
  }
  for (const Column& column : kSortable)
    if (character == column.sortKey || character == column.sortKey - 'a' + 'A')
      list.SortBy(column.key);
  return ScreenStep::Stay;
}

// Rows read meanwhile are drawn as they come, until a key waits; the page a key moves by is
// measured then.
// Tiles still to come for the page on screen hold the reading of fields back.
bool StillFilling(ListState& state) {
  const Thumbnails& thumbnails = state.thumbnails;
  const bool tilesToCome = thumbnails.shown && !thumbnails.loader->Complete();
  state.loader.Hold(tilesToCome);
  return !state.loader.Complete() || tilesToCome;
}

// A key typed while rows come is answered at the next look, not at the pause's end.
void PauseUnlessKey(Console& console) {
  const auto until = std::chrono::steady_clock::now() + kFillPause;
  while (!console.KeyAvailable() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kKeyLook);
}

void FillUntilKey(Console& console, ListState& state) {
  const ThumbnailLoader* tiles = state.thumbnails.shown ? state.thumbnails.loader.get() : nullptr;
  std::uint64_t tilesDrawn = 0;  // when the screen was last drawn
  while (StillFilling(state) && !console.KeyAvailable()) {
    console.Present();  // the rows read so far, at once
    // Tiles are shown as each comes; rows a pause at a time, cut short by a key.
    if (tiles != nullptr)
      tiles->WaitForTiles(tilesDrawn, kFillPause);
    else
      PauseUnlessKey(console);
    state.list.TakeNewFields();
    if (tiles != nullptr) tilesDrawn = tiles->Drawn();
    Draw(console, state);
  }
  state.list.TakeNewFields();
  Draw(console, state);
  state.pageRows = ListRows(PageForScreen(console));
}

}  // namespace

PackListEnd ListPack(Session& session) {
  Console& console = session.console;
  PackRows rows = GatherPackRows(session);
  Thumbnails thumbnails;
  thumbnails.paths = rows.paths;
  for (const FileEntry* entry : rows.entries) thumbnails.fileNames.push_back(entry->fileName);
  PackLoader loader(rows.paths, rows.current, ProcessorCount());
  PackList list(rows.names, loader, rows.current, rows.filterOnly);
  ListState state{session, rows, rows.entries, loader, list, std::move(thumbnails)};
  RunFullScreen(console, {.draw = [&] { state.top = Draw(console, state); },
                          .resized = [&](int, int) { Draw(console, state); },
                          .untilKey = [&] { FillUntilKey(console, state); },
                          .act = [&](KeyWord key) { return ActOnKey(state, key); }});
  return state.end;
}

}  // namespace kolvare
