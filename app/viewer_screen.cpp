// The viewer owns the whole screen while it runs: it keeps the browser's screen (cells, cursor,
// attribute, blink bit) and puts it back on the way out, so the browser's next display starts from
// exactly what it had drawn. Picture cells go into the video memory as they are, never through
// teletype output, so no byte of the file acts as a control on the screen.
#include "app/viewer_screen.h"

#include <algorithm>
#include <string>

#include "app/picture_source.h"
#include "art/art_format.h"
#include "catalogue/display_name.h"
#include "platform/console/key_word.h"

namespace kolvare {
namespace {

constexpr int kPictureRows = 23;
constexpr int kStatusRow = 24;
constexpr int kSideStep = 8;
constexpr std::uint8_t kStatusAttribute = 0x70;

struct View {
  int top = 0;   // the first picture row shown
  int left = 0;  // the first picture column shown
};

// What the viewer shows: a picture, or a note of why there is none.
struct Shown {
  const ArtSettings& settings;
  const ArtPicture& picture;
  bool HasPicture() const {
    return settings.format != ArtFormat::NotTextMode && !picture.unreadable;
  }
  int Height() const {
    return HasPicture() ? std::min(picture.grid.Height(), picture.grid.RowLimit()) : 0;
  }
  int Width() const { return HasPicture() ? picture.grid.Width() : 0; }
};

std::string FormatName(const ArtSettings& settings) {
  return std::string(FormatRowOf(settings.format).name);
}

// Name, format and iCE, rows shown of the total, columns when wider than the screen, and the keys,
// padded to the screen's width.
std::string StatusText(const Shown& shown, const std::string& shownName, const View& view) {
  std::string name = shownName.size() > 16 ? shownName.substr(0, 13) + "..." : shownName;
  std::string text = " " + name + "  ";
  if (shown.settings.format == ArtFormat::NotTextMode) {
    text += "not a text-mode picture: nothing to show   Esc back";
  } else if (shown.picture.unreadable) {
    text += "not a readable " + FormatName(shown.settings) + " picture   Esc back";
  } else {
    const int height = shown.Height();
    const int width = shown.Width();
    const int lastRow = std::min(height, view.top + kPictureRows);
    text += FormatName(shown.settings);
    if (shown.picture.iceColours == IceColours::BrightBackground) text += " iCE";
    text += "  rows " + std::to_string(height == 0 ? 0 : view.top + 1) + "-" +
            std::to_string(lastRow) + "/" + std::to_string(height);
    if (shown.picture.grid.RowsCut()) text += "+ (cut)";
    if (width > VideoMemory::kColumns)
      text += "  cols " + std::to_string(view.left + 1) + "-" +
              std::to_string(view.left + VideoMemory::kColumns) + "/" + std::to_string(width);
    const bool ownFont = shown.picture.font.Own();
    if (shown.picture.ownPalette || ownFont) {
      text += "  own ";
      text += shown.picture.ownPalette ? (ownFont ? "palette+font" : "palette") : "font";
      text += " off";
    }
    // The keys keep their place at the right end; a long description gives way to them.
    std::string keys = " \x18\x19 PgUp PgDn Home End";
    if (width > VideoMemory::kColumns) keys += " \x1B\x1A";
    keys += " Esc ";
    text.resize(VideoMemory::kColumns - keys.size(), ' ');
    text += keys;
  }
  text.resize(VideoMemory::kColumns, ' ');
  return text;
}

void DrawPicture(VideoMemory& video, const Shown& shown, const View& view) {
  const int height = shown.Height();
  const int width = shown.Width();
  for (int row = 0; row < kPictureRows; ++row) {
    for (int column = 0; column < VideoMemory::kColumns; ++column) {
      const int pictureRow = view.top + row;
      const int pictureColumn = view.left + column;
      Cell cell{' ', kNormalAttribute};
      if (pictureRow < height && pictureColumn < width) {
        const ArtCell& art = shown.picture.grid.At(pictureColumn, pictureRow);
        cell = Cell{art.Glyph(), art.Attribute()};
      }
      video.At(column + 1, row + 1) = cell;
    }
  }
}

void Draw(Console& console, const Shown& shown, const std::string& shownName, const View& view) {
  VideoMemory& video = console.Screen();
  DrawPicture(video, shown, view);
  const std::string status = StatusText(shown, shownName, view);
  for (int column = 1; column <= VideoMemory::kColumns; ++column)
    video.At(column, kStatusRow) =
        Cell{static_cast<std::uint8_t>(status[column - 1]), kStatusAttribute};
  for (int column = 1; column <= VideoMemory::kColumns; ++column)
    video.At(column, VideoMemory::kRows) = Cell{' ', kNormalAttribute};
}

enum class Step { Stay, Leave };

Step Move(View& view, std::uint8_t scanCode, const Shown& shown) {
  const int lastTop = std::max(0, shown.Height() - kPictureRows);
  const int lastLeft = std::max(0, shown.Width() - VideoMemory::kColumns);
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
      view.top -= kPictureRows;
      break;
    case scan_code::kPageDown:
      view.top += kPictureRows;
      break;
    case scan_code::kHome:
      view.top = 0;
      view.left = 0;
      break;
    case scan_code::kEnd:
      view.top = lastTop;
      break;
    case scan_code::kLeft:
      view.left -= kSideStep;
      break;
    case scan_code::kRight:
      view.left += kSideStep;
      break;
  }
  view.top = std::clamp(view.top, 0, lastTop);
  view.left = std::clamp(view.left, 0, lastLeft);
  return Step::Stay;
}

}  // namespace

void ViewPicture(Console& console, const ArtSettings& settings, const ArtPicture& picture,
                 const std::string& shownName) {
  const Shown shown{settings, picture};
  const SavedScreen browserScreen = console.Save();
  console.CursorOff();
  console.SetBlinkBit(picture.iceColours == IceColours::BrightBackground
                          ? BlinkBit::BrightensBackground
                          : BlinkBit::Blinks);
  View view;
  for (Step step = Step::Stay; step == Step::Stay;) {
    Draw(console, shown, shownName, view);
    const std::uint8_t character = console.NextKey();
    if (character == 0) {
      step = Move(view, console.NextKey(), shown);
    } else if (character == kEscCharacter) {
      step = Step::Leave;
    }
  }
  console.Restore(browserScreen);
}

void ViewEntry(Session& session) {
  const FileEntry& entry = *session.entries.current;
  const std::unique_ptr<PictureReader> reader =
      OpenPicture(session.files, EntryPath(session.entries, entry), entry.fileName);
  if (!reader) return;
  reader->ReadAll();
  ViewPicture(session.console, reader->Settings(), reader->Picture(), ShownName(entry.fileName));
}

}  // namespace kolvare
