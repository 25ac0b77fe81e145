// The viewer lays its own layer over the whole terminal while it runs (the video memory's picture
// screen); the full-screen loop saves the screen below (cells, cursor, attribute) to put back
// on the way out, so the browser's next display starts from exactly what it had drawn. Picture
// cells are turned into glyphs of their character set and colours of their palette here, never
// through teletype output, so no byte of the file acts as a control on the screen.
#include "app/screens/viewer_screen.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/full_screen.h"
#include "app/screens/shown_cells.h"
#include "app/shared/console_font_shelf.h"
#include "app/shared/picture_source.h"
#include "art/art_format.h"
#include "art/not_text_kinds.h"
#include "art/playback_window.h"
#include "catalogue/display_name.h"
#include "platform/console/cp437.h"
#include "platform/console/key_word.h"

namespace kolvare {
namespace {

constexpr int kSideStep = 8;
const PictureCell kStatusCell{U' ', ScreenColour::Indexed(0), ScreenColour::Indexed(7), false};

struct View {
  int top = 0;   // the first picture row shown
  int left = 0;  // the first picture column shown
};

// What the viewer shows: a picture, or a note of why there is none.
struct Shown {
  const ArtSettings& settings;
  const ArtPicture* picture;
  bool complete;                        // every row is read: the height is the picture's
  const CellFont* pixelFont = nullptr;  // while pixels are shown: the font they are drawn in
  const PixelLayout* pixelLayout = nullptr;
  const ViewerPlayback* playback = nullptr;  // while playing: `picture` is its screen
  bool blinkStopped = false;
  PixelFit fit = PixelFit::Fitted;
  ViewOptions options = {};
  std::string note = {};  // said on the status row until the next key
  bool HasPicture() const {
    return settings.format != ArtFormat::NotTextMode && !picture->unreadable;
  }
  int Height() const {
    return HasPicture() ? std::min(picture->grid.Height(), picture->grid.RowLimit()) : 0;
  }
  int Width() const { return HasPicture() ? picture->grid.Width() : 0; }
  // Whether pixels show cells of `rows` rows from `top` blinking.
  bool Blinking(int top, int rows) const {
    return pixelFont != nullptr && !blinkStopped &&
           BlinksAnywhere(*picture, options.Ice(*picture), top, rows);
  }
};

// The terminal: all rows but the status line's show the picture, as cells or, in an image, as
// many picture rows and columns as its pixels hold (`imageRows`, `imageColumns`). Hidden, the
// status line gives its row to the picture, so a piece as tall as the terminal shows whole.
struct Area {
  int columns;
  int rows;
  int imageRows = 0;
  bool statusShown = true;
  int imageColumns = 0;
  int StatusRows() const { return statusShown ? 1 : 0; }
  int PictureRows() const { return imageRows > 0 ? imageRows : std::max(rows - StatusRows(), 1); }
  int PictureColumns() const { return imageColumns > 0 ? imageColumns : columns; }
};

std::string FormatName(const ArtSettings& settings) {
  return std::string(FormatNameOf(settings));
}

// How much the status line says in how many columns: each level shortens words or leaves out
// what matters least; the figures stay whole at every level.
struct Wording {
  bool font;
  const char* of;
  const char* rows;
  const char* columns;
  const char* ownPalette;
  const char* fitted;  // pixels fitted to the terminal's width, else 1:1; none: neither said
  const char* keys;    // the sideways arrows, when needed, `hide` and `escape` follow
  const char* hide;
  const char* escape;
};

constexpr Wording kWordings[] = {
    {true, " of ", "rows ", "cols ", "  own palette", "fitted", " \x18\x19 PgUp PgDn Home End",
     " S hide", " Esc "},
    {true, "/", "rows ", "cols ", "  own pal", "fit", " \x18\x19 PgUp/Dn Home/End", " S", " Esc"},
    {true, "/", "r ", "c ", "  own pal", "fit", " \x18\x19", " S", " Esc "},
    {true, "/", "r ", "c ", "  own pal", nullptr, " \x18\x19", " S", " Esc "},
    {false, "/", "r ", "c ", "", nullptr, " \x18\x19", " S", " Esc "},
};

// The set and font the picture asks for: "CP437 IBM VGA", "ISO-8859-1 Amiga Topaz 1+", its own;
// in pixels the font drawn, the name it stands in for, fitted to the terminal or 1:1, and the
// cells' shape when not the plain 8-pixel, unstretched one. A font F asked for reads the bytes in
// its own set.
std::string LettersText(const Shown& shown, const Wording& wording) {
  const ArtPicture& picture = *shown.picture;
  const std::string_view asked = shown.options.FontName();
  const bool pixels = shown.pixelFont != nullptr && shown.pixelLayout != nullptr;
  std::string text(CharacterSetName(pixels && !asked.empty() ? CharacterSetOfFont(asked)
                                                             : picture.characterSet));
  if (!wording.font) return text;
  if (pixels) {
    const CellFont& font = *shown.pixelFont;
    text += " " + font.name + (font.askedFor.empty() ? "" : " for " + font.askedFor) + " pixels";
    if (wording.fitted != nullptr)
      text += shown.fit == PixelFit::Fitted ? std::string(" ") + wording.fitted : " 1:1";
    if (shown.pixelLayout->letterWidth == 9) text += " 9-dot";
    if (shown.pixelLayout->stretched) text += " DOS aspect";
    return text;
  }
  if (picture.font.Own()) return text + " own font";
  if (!picture.font.name.empty()) text += " " + picture.font.name;
  return text;
}

std::string StatusText(const Shown& shown, const std::string& name, const View& view,
                       const Area& area, const Wording& wording) {
  std::string text = " " + name + "  ";
  const int height = shown.Height();
  const int width = shown.Width();
  const int lastRow = std::min(height, view.top + area.PictureRows());
  text += FormatName(shown.settings);
  if (shown.options.Ice(*shown.picture) == IceColours::BrightBackground) text += " iCE";
  text += "  " + LettersText(shown, wording) + "  " + wording.rows;
  text += std::to_string(height == 0 ? 0 : view.top + 1) + "-" + std::to_string(lastRow) +
          wording.of + (shown.complete ? std::to_string(height) : "...");
  if (shown.picture->grid.RowsCut()) text += "+ (cut)";
  if (width > area.PictureColumns()) {
    text += std::string("  ") + wording.columns + std::to_string(view.left + 1) + "-" +
            std::to_string(view.left + area.PictureColumns()) + wording.of + std::to_string(width);
  }
  if (shown.picture->ownPalette) text += wording.ownPalette;
  return text;
}

std::string KeysText(const Shown& shown, const Area& area, const Wording& wording) {
  std::string keys = wording.keys;
  if (shown.Width() > area.PictureColumns()) keys += " \x1B\x1A";
  return keys + wording.hide + wording.escape;
}

std::string Padded(std::string text, std::size_t columns) {
  text.resize(columns, ' ');
  return text;
}

// The longest description that fits with the keys at its right end; the name gives way last,
// and only as far as the row needs.
std::string StatusLine(const Shown& shown, const std::string& name, const View& view,
                       const Area& area) {
  const auto columns = static_cast<std::size_t>(area.columns);
  // The name in what the row leaves beside `rest`, ended by "..." where it is cut.
  const auto nameBeside = [&name, columns](std::size_t rest) {
    const std::size_t room = columns > rest ? columns - rest : 0;
    return name.size() <= room ? name : name.substr(0, room > 3 ? room - 3 : 0) + "...";
  };
  const auto note = [&](const std::string& words) {
    const std::string rest = "  " + words + "   Esc back";
    return Padded(" " + nameBeside(1 + rest.size()) + rest, columns);
  };
  if (shown.settings.format == ArtFormat::NotTextMode)
    return note(NotTextNote(shown.settings.notText));
  if (shown.picture->unreadable)
    return note("not a readable " + FormatName(shown.settings) + " picture");
  if (!shown.note.empty()) return note(shown.note);
  if (shown.playback != nullptr)
    return PlaybackStatusLine(*shown.playback, name, FormatName(shown.settings), columns);
  std::string text;
  std::string keys;
  for (const Wording& wording : kWordings) {
    text = StatusText(shown, name, view, area, wording);
    keys = KeysText(shown, area, wording);
    if (text.size() + keys.size() <= columns) break;
  }
  if (text.size() + keys.size() > columns)  // only the name is left to give way
    text = StatusText(shown, nameBeside(text.size() - name.size() + keys.size()), view, area,
                      kWordings[std::size(kWordings) - 1]);
  return Padded(Padded(text, columns > keys.size() ? columns - keys.size() : 0) + keys, columns);
}

// Under an image the picture rows are blank cells.
void Draw(PictureScreen& screen, const Shown& shown, const std::string& shownName, const View& view,
          const Area& area) {
  const int height = shown.pixelFont != nullptr ? 0 : shown.Height();
  const int shownColumns = std::clamp(shown.Width() - view.left, 0, area.columns);
  ShownCells cells(*shown.picture, shown.options.Ice(*shown.picture));
  for (int row = 1; row <= area.rows - area.StatusRows(); ++row) {
    const int pictureRow = view.top + row - 1;
    PictureCell* out = &screen.At(1, row);
    const int columns = pictureRow < height ? shownColumns : 0;
    if (columns > 0) {
      const ArtCell* pictureCells = shown.picture->grid.RowOrNull(pictureRow);
      cells.Row(pictureCells != nullptr ? pictureCells + view.left : nullptr, columns, out);
    }
    std::fill(out + columns, out + area.columns, PictureCell{});
    if (shown.blinkStopped)
      for (PictureCell* cell = out; cell != out + columns; ++cell) cell->blink = false;
  }
  if (!area.statusShown) return;
  const std::string status = StatusLine(shown, shownName, view, area);
  for (int column = 1; column <= area.columns; ++column) {  // in place: a copy would be read back
    PictureCell& cell = screen.At(column, area.rows);
    cell = kStatusCell;
    cell.glyph = Cp437Glyph(static_cast<std::uint8_t>(status[column - 1]));
  }
}

void Clamp(View& view, const Shown& shown, const Area& area) {
  view.top = std::clamp(view.top, 0, std::max(0, shown.Height() - area.PictureRows()));
  view.left = std::clamp(view.left, 0, std::max(0, shown.Width() - area.PictureColumns()));
}

enum class Step { Stay, Leave, ToEnd };

Step Move(View& view, std::uint8_t scanCode, const Area& area) {
  switch (scanCode) {
    case scan_code::kF3:
      return Step::Leave;
    case scan_code::kUp:
      --view.top;
      break;
    case scan_code::kDown:
      ++view.top;
      break;
    case scan_code::kPageUp:
      view.top -= area.PictureRows();
      break;
    case scan_code::kPageDown:
      view.top += area.PictureRows();
      break;
    case scan_code::kHome:
      view.top = 0;
      view.left = 0;
      break;
    case scan_code::kEnd:
      return Step::ToEnd;
    case scan_code::kLeft:
      view.left -= kSideStep;
      break;
    case scan_code::kRight:
      view.left += kSideStep;
      break;
  }
  return Step::Stay;
}

}  // namespace

void DrawFirstScreen(PictureScreen& screen, const ArtSettings& settings, const ArtPicture& picture,
                     const std::string& shownName, bool complete) {
  Draw(screen, Shown{settings, &picture, complete}, shownName, View{},
       Area{screen.columns, screen.rows});
}

void ViewPicture(Console& console, const ArtSettings& settings, const ArtPicture& picture,
                 const std::string& shownName, const ReadMore& readMore,
                 const PixelMaker& makePixels, const Playing& playing) {
  Shown shown{settings, &picture, !readMore};
  MachineSteadyTime time;
  std::optional<ViewerPlayback> playback;
  long frame = 0;  // the playback screens shown: each needs an image of its own
  View view;
  PictureScreen& screen = console.Screen().picture;
  std::optional<ViewerPixels> pixels;
  bool pixelsWanted = true;
  bool statusShown = true;
  // The picture rows' height in pixels, when the terminal says its size in pixels.
  const auto imagePixels = [&](int rows) {
    const ScreenSize size = console.TerminalSize();
    if (size.pixelHeight <= 0 || size.rows <= 0) return 0;
    return (rows - (statusShown ? 1 : 0)) * (size.pixelHeight / size.rows);
  };
  const auto imageWidth = [&](int columns) {
    const ScreenSize size = console.TerminalSize();
    return size.columns > 0 ? columns * (size.pixelWidth / size.columns) : 0;
  };
  const auto choosePixels = [&] {
    pixels.reset();
    if (pixelsWanted && makePixels && shown.HasPicture() && imagePixels(screen.rows) > 0)
      if (std::optional<ViewerPixels> made = makePixels(*shown.picture, shown.options))
        pixels.emplace(std::move(*made));
    shown.pixelFont = pixels ? &pixels->Font() : nullptr;
    shown.pixelLayout = pixels ? &pixels->Layout() : nullptr;
  };
  struct ImageKey {
    int top, left, columns, rows, pixelRows, height;
    PixelFit fit;
    long frame;
    BlinkPhase blink;
    bool operator==(const ImageKey&) const = default;
  };
  std::optional<ImageKey> imageKey;
  Area area{screen.columns, screen.rows};
  const auto redraw = [&](int columns, int rows) {
    screen.Resize(columns, rows);
    const int pixelRows = pixels ? imagePixels(rows) : 0;
    const int pixelColumns = imageWidth(columns);
    if (pixels) pixels->Fit(shown.fit, pixelColumns);
    area = {columns, rows, pixels && pixelRows > 0 ? pixels->RowsIn(pixelRows) : 0, statusShown,
            pixels && pixelRows > 0 ? pixels->ColumnsIn(pixelColumns) : 0};
    Clamp(view, shown, area);
    Draw(screen, shown, shownName, view, area);
    if (!pixels || pixelRows <= 0) {
      screen.image = {};
      imageKey.reset();
      return;
    }
    const BlinkPhase blink =
        shown.Blinking(view.top, area.PictureRows()) ? BlinkPhaseAt(time.Now()) : BlinkPhase::On;
    const ImageKey key{view.top,  view.left, columns, rows, pixelRows, shown.picture->grid.Height(),
                       shown.fit, frame,     blink};
    if (imageKey == key) return;
    imageKey = key;
    pixels->Blink(blink);
    screen.image = {pixels->Kind(), pixels->Screenful(view.top, pixelRows, view.left, pixelColumns),
                    screen.image.serial + 1};
  };
  const auto startPlayback = [&] {
    std::unique_ptr<PictureReader> first = playing.open();
    if (!first) return false;
    playback.emplace(std::move(first), playing.open, time);
    shown.picture = &playback->Screen();
    shown.playback = &*playback;
    shown.complete = true;
    view = {};
    choosePixels();
    return true;
  };
  // Reads what the rows down to `row` need; the rest waits.
  const auto readDownTo = [&](int row) {
    if (!shown.complete) shown.complete = !readMore(row);
  };
  const auto open = [&] {
    const ScreenSize size = console.TerminalSize();
    readDownTo(view.top + std::max(size.rows - 1, 1) + 1);
    screen.shown = true;
    screen.Resize(size.columns, size.rows);
    choosePixels();
    if (playing.atOnce && playing.open && shown.HasPicture() && startPlayback())
      playback->StartOrPause();
  };
  // The first screen is shown before the rest is read.
  const auto readUntilKey = [&] {
    if (shown.complete) return;
    console.Present();
    while (!shown.complete && !console.KeyAvailable()) shown.complete = !readMore(0);
    redraw(screen.columns, screen.rows);
  };
  const auto act = [&](KeyWord key) {
    const std::uint8_t character = KeyCharacter(key);
    Step step = Step::Stay;
    shown.note.clear();
    ViewChange change = ViewChange::None;
    if (character == 0) {
      step = Move(view, KeyScanCode(key), area);
    } else if (character == kEscCharacter) {
      step = Step::Leave;
    } else if (character == 'p' || character == 'P') {
      pixelsWanted = !pixels;
      choosePixels();
    } else if ((character == 'z' || character == 'Z') && pixels) {
      shown.fit = shown.fit == PixelFit::Fitted ? PixelFit::OneToOne : PixelFit::Fitted;
    } else if ((character == 's' || character == 'S') && shown.HasPicture()) {
      statusShown = !statusShown;
    } else if (shown.HasPicture() &&
               (change = shown.options.Take(character, *shown.picture)) != ViewChange::None) {
      if (pixels) {
        choosePixels();
        imageKey.reset();
      } else if (change == ViewChange::PixelsOnly) {
        shown.note = makePixels && imagePixels(screen.rows) > 0
                         ? "F, 9 and A act on pixels: P shows them"
                         : "F, 9 and A act on pixels; this terminal shows none";
      }
    } else if ((character == 'b' || character == 'B') && shown.HasPicture()) {
      shown.blinkStopped = !shown.blinkStopped;
    } else if (shown.HasPicture() && playing.open && IsPlaybackKey(character)) {
      if (playback || startPlayback()) ActOnPlayback(*playback, character);
      ++frame;
    }
    if (step == Step::ToEnd) {
      readDownTo(INT_MAX);
      view.top = INT_MAX;
    }
    // A screen beyond the one shown is read ahead; End has asked for all of it already.
    readDownTo(static_cast<int>(std::min<long long>(view.top + 2LL * screen.rows, INT_MAX)));
    return step == Step::Leave ? ScreenStep::Leave : ScreenStep::Stay;
  };
  // Playing, or blinking in pixels: a frame when the next is due, and no work in between.
  const auto playUntilKey = [&] {
    nanoseconds lastFrame{0};
    while (true) {
      const nanoseconds frameTime = pixels ? kImageFrameTime : kTextFrameTime;
      std::optional<nanoseconds> next =
          playback ? playback->NextDue() : std::optional<nanoseconds>();
      const nanoseconds now = time.Now();
      if (shown.Blinking(view.top, area.PictureRows())) {
        const nanoseconds toggle = (now / kBlinkPhaseTime + 1) * kBlinkPhaseTime;
        next = next ? std::min(*next, toggle) : toggle;
      }
      if (!next) return;
      const nanoseconds wake = std::max(*next, lastFrame + frameTime);
      const auto wait =
          std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, nanoseconds(0)));
      if (console.KeyWithin(static_cast<int>(wait.count()))) return;
      lastFrame = time.Now();
      if (playback && playback->Advance()) ++frame;
      redraw(screen.columns, screen.rows);
    }
  };
  RunFullScreen(console, {.open = open,
                          .draw = [&] { redraw(screen.columns, screen.rows); },
                          .resized = redraw,
                          .untilKey =
                              [&] {
                                readUntilKey();
                                playUntilKey();
                              },
                          .act = act});
}

void ViewEntry(Session& session) {
  const FileEntry& entry = *session.entries.current;
  const std::unique_ptr<PictureReader> reader =
      OpenPicture(session.files, EntryPath(session.entries, entry), entry.fileName,
                  session.trailer.ShownTail());
  if (!reader) return;
  const auto makePixels = [&](const ArtPicture& picture,
                              const ViewOptions& options) -> std::optional<ViewerPixels> {
    const ImageKind kind = session.console.TerminalImages();
    if (kind == ImageKind::None) return std::nullopt;
    ConsoleFontShelf shelf(session.files);
    std::optional<CellFont> font = ChooseCellFont(picture, options.FontName(), shelf);
    if (!font) return std::nullopt;
    return ViewerPixels(picture, std::move(*font), kind, options.Layout(picture),
                        session.console.TerminalColourRegisters());
  };
  const std::string path = EntryPath(session.entries, entry);
  PictureOptions paced;
  paced.paced = true;
  const Playing playing{
      [&] { return OpenPicture(session.files, path, entry.fileName, nullptr, paced); },
      reader->Animated()};
  ViewPicture(
      session.console, reader->Settings(), reader->Picture(), ShownName(entry.fileName),
      [&reader](int rows) {
        if (rows > 0) {
          reader->ReadRows(rows);
        } else {
          reader->ReadBlock();
        }
        return !reader->Complete();
      },
      makePixels, playing);
}

}  // namespace kolvare
