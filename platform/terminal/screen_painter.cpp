#include "platform/terminal/screen_painter.h"

#include <algorithm>
#include <utility>

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {

std::string GlyphText(std::uint8_t byte) {
  std::string text;
  AppendUtf8(text, byte == 0x00 ? U' ' : Cp437Glyph(byte));
  return text;
}

void ScreenPainter::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  Forget();
}

void ScreenPainter::Forget() {
  known_ = false;
  attribute_.reset();
  cursorAt_.reset();
  cursorShown_.reset();
}

std::string ScreenPainter::AttributeText(std::uint8_t attribute) const {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4 & 0x07;
  const bool bright = (foreground & 0x08) != 0;
  std::string text = capabilities_.resetAttributes;
  if (capabilities_.colours >= 16) {
    text += capabilities_.foreground[SwapRedAndBlue(foreground)];
  } else {
    if (bright) text += capabilities_.bold;  // the only bright an 8-colour terminal has
    if (capabilities_.colours >= 8)
      text += capabilities_.foreground[SwapRedAndBlue(foreground & 7)];
  }
  if (capabilities_.colours >= 8) {
    text += capabilities_.background[SwapRedAndBlue(background)];
  } else if (background != 0) {
    text += capabilities_.reverse;
  }
  if ((attribute & 0x80) != 0) text += capabilities_.blink;
  return text;
}

std::string ScreenPainter::ForegroundText(ScreenColour colour) const {
  if (colour.isRgb) {
    const Rgb rgb = colour.rgb;
    if (capabilities_.depth == ColourDepth::TrueColour)
      return "\x1b[38;2;" + std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' +
             std::to_string(rgb.blue) + 'm';
    if (capabilities_.depth == ColourDepth::TwoFiftySix && capabilities_.foreground256)
      return capabilities_.foreground256(NearestXtermColour(rgb));
    colour = ScreenColour::Indexed(NearestDosColour(rgb));
  }
  if (capabilities_.colours >= 16) return capabilities_.foreground[SwapRedAndBlue(colour.index)];
  std::string text = colour.index & 8 ? capabilities_.bold : "";
  if (capabilities_.colours >= 8)
    text += capabilities_.foreground[SwapRedAndBlue(colour.index & 7)];
  return text;
}

std::string ScreenPainter::BackgroundText(ScreenColour colour) const {
  if (colour.isRgb) {
    const Rgb rgb = colour.rgb;
    if (capabilities_.depth == ColourDepth::TrueColour)
      return "\x1b[48;2;" + std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' +
             std::to_string(rgb.blue) + 'm';
    if (capabilities_.depth == ColourDepth::TwoFiftySix && capabilities_.background256)
      return capabilities_.background256(NearestXtermColour(rgb));
    colour = ScreenColour::Indexed(NearestDosColour(rgb));
  }
  if (capabilities_.colours >= 16) return capabilities_.background[SwapRedAndBlue(colour.index)];
  if (capabilities_.colours >= 8) return capabilities_.background[SwapRedAndBlue(colour.index & 7)];
  return colour.index != 0 ? capabilities_.reverse : "";
}

std::string ScreenPainter::ColourText(const PictureCell& cell) const {
  std::string text = capabilities_.resetAttributes + ForegroundText(cell.foreground) +
                     BackgroundText(cell.background);
  if (cell.blink) text += capabilities_.blink;
  return text;
}

// Kitty images are a layer of their own and are deleted together; sixel pixels are the cells',
// gone with the clear that the next paint then starts with.
std::string ScreenPainter::RemoveImages() {
  const std::vector<PictureImage> shown = std::exchange(shownImages_, {});
  std::string out;
  for (const PictureImage& image : shown) {
    if (image.kind == ImageKind::Kitty) out = "\x1b_Ga=d,d=A,q=2\x1b\\";
    if (image.kind == ImageKind::Sixel) known_ = false;
  }
  return out;
}

// Like the text screen: only what changed, the cursor hidden; a new size clears and sends all.
// Images are sent after the cells (blank under them), each once for its serial and place; when
// one shown is no longer wanted, all go and the wanted ones are sent again.
std::string ScreenPainter::PaintPicture(const PictureScreen& picture) {
  std::string out;
  std::vector<const PictureImage*> wanted;
  if (picture.image.kind != ImageKind::None) wanted.push_back(&picture.image);
  for (const PictureImage& tile : picture.tiles)
    if (tile.kind != ImageKind::None) wanted.push_back(&tile);
  const bool stale = std::any_of(shownImages_.begin(), shownImages_.end(), [&](const auto& shown) {
    return std::none_of(wanted.begin(), wanted.end(),
                        [&](const PictureImage* image) { return *image == shown; });
  });
  if (stale) out += RemoveImages();
  const std::size_t cellCount = picture.cells.size();
  if (!known_ || shownPicture_.size() != cellCount || shownPictureColumns_ != picture.columns) {
    out += capabilities_.resetAttributes + capabilities_.clearScreen;
    shownPicture_.assign(cellCount, PictureCell{});
    shownPictureColumns_ = picture.columns;
    colours_.reset();
    cursorAt_.reset();
    known_ = false;
    shownImages_.clear();  // the clear took them away
  }
  if (cursorShown_ != false) {
    out += capabilities_.cursorInvisible;
    cursorShown_ = false;
  }
  const int lastRow = std::min(rows_, picture.rows);
  const int lastColumn = std::min(columns_, picture.columns);
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      if (row == rows_ && column == columns_ && capabilities_.lastCellScrolls) continue;
      const PictureCell& cell = picture.At(column, row);
      PictureCell& shown = shownPicture_[static_cast<std::size_t>(row - 1) *
                                             static_cast<std::size_t>(picture.columns) +
                                         static_cast<std::size_t>(column - 1)];
      if (known_ && shown == cell) continue;
      if (cursorAt_ != std::pair{column, row}) out += MoveTo(column, row);
      const bool sameColours = colours_ && colours_->foreground == cell.foreground &&
                               colours_->background == cell.background &&
                               colours_->blink == cell.blink;
      if (!sameColours) out += ColourText(cell);
      colours_ = cell;
      const bool control = cell.glyph < 0x20 || (cell.glyph >= 0x7F && cell.glyph < 0xA0);
      AppendUtf8(out, control ? U' ' : cell.glyph);  // no cell acts as a control
      shown = cell;
      cursorAt_ = column < columns_ ? std::optional(std::pair{column + 1, row}) : std::nullopt;
    }
  }
  for (const PictureImage* image : wanted) {
    if (std::find(shownImages_.begin(), shownImages_.end(), *image) != shownImages_.end()) continue;
    out += capabilities_.resetAttributes + MoveTo(image->column, image->row) + image->sequence;
    shownImages_.push_back({image->kind, {}, image->serial, image->column, image->row});
    cursorAt_.reset();  // wherever the image left it
    colours_.reset();
  }
  known_ = true;
  attribute_.reset();  // the text screen's colours are no longer what the terminal draws in
  return out;
}

std::string ScreenPainter::MoveTo(int column, int row) const {
  return capabilities_.moveCursor(std::min(row, rows_) - 1, std::min(column, columns_) - 1);
}

std::string ScreenPainter::Paint(const VideoMemory& video) {
  if (video.picture.shown) return PaintPicture(video.picture);
  std::string out;
  if (!shownPicture_.empty()) {  // the view is gone: the text screen comes back whole
    out += RemoveImages();
    shownPicture_.clear();
    Forget();
  }
  if (!known_) out += capabilities_.resetAttributes + capabilities_.clearScreen;

  const int lastRow = std::min(rows_, VideoMemory::kRows);
  const int lastColumn = std::min(columns_, VideoMemory::kColumns);
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const bool bottomRight = row == rows_ && column == columns_;
      if (bottomRight && capabilities_.lastCellScrolls) continue;
      const Cell& cell = video.At(column, row);
      Cell& shown = shown_[(row - 1) * VideoMemory::kColumns + (column - 1)];
      if (known_ && shown == cell) continue;
      if (cursorShown_ != false) {  // a cursor dashing over the screen would flicker
        out += capabilities_.cursorInvisible;
        cursorShown_ = false;
      }
      if (cursorAt_ != std::pair{column, row}) out += MoveTo(column, row);
      if (attribute_ != cell.attribute) out += AttributeText(cell.attribute);
      attribute_ = cell.attribute;
      out += GlyphText(cell.character);
      shown = cell;
      // After the last column the terminal's cursor may or may not have wrapped.
      cursorAt_ = column < columns_ ? std::optional(std::pair{column + 1, row}) : std::nullopt;
    }
  }
  known_ = true;

  if (video.CursorVisible()) {
    const std::pair wanted{std::min(video.cursorColumn, columns_),
                           std::min(video.cursorRow, rows_)};
    if (cursorAt_ != wanted) out += MoveTo(wanted.first, wanted.second);
    cursorAt_ = wanted;
    if (cursorShown_ != true) out += capabilities_.cursorVisible;
    cursorShown_ = true;
  } else if (cursorShown_ != false) {
    out += capabilities_.cursorInvisible;
    cursorShown_ = false;
  }
  return out;
}

std::string ScreenPainter::Leave(const VideoMemory& video) const {
  return capabilities_.resetAttributes + capabilities_.cursorVisible +
         MoveTo(video.cursorColumn, video.cursorRow);
}

std::string ScreenPainter::LeaveBelowDrawing(const VideoMemory& video) const {
  const int lastRow = std::min(rows_, VideoMemory::kRows);
  int lastDrawn = 0;
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const Cell& cell = video.At(column, row);
      if ((cell.character != ' ' && cell.character != 0x00) || (cell.attribute & 0x70) != 0)
        lastDrawn = row;
    }
  }
  if (video.picture.shown) lastDrawn = rows_;  // a picture view fills the terminal
  std::string text = capabilities_.resetAttributes + capabilities_.cursorVisible;
  if (lastDrawn < rows_) return text + MoveTo(1, lastDrawn + 1);
  return text + MoveTo(1, rows_) + "\n";  // the drawing reaches the bottom: scroll it up a line
}

}  // namespace kolvare
