// Fuzzes the art interpreter and the print text with arbitrary bytes. The first input byte picks
// the format, width, meaning of bit 7 and row limit, the second the character set and the size
// of the chunks the rest is fed in. The picture fed in chunks must equal the one fed whole, stay
// inside its grid and its memory budget, its rows settle as the whole picture has them, its
// text must be UTF-8 with no control byte but newlines and SGR codes, and its pixels must draw. Any
// difference aborts, so libFuzzer keeps the input as a crash.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_interpreter.h"
#include "art/printers/picture_text.h"
#include "art/printers/pixel_picture.h"
#include "art/upward_scan.h"
#include "platform/console/cp437.h"
#include "platform/text/utf8.h"
#include "tests/fuzz/fuzz_checks.h"

namespace kolvare {
namespace {

struct Choice {
  ArtSettings settings;
  int rowLimit;
  std::size_t chunkBytes;
};

Choice Choose(std::uint8_t settingsByte, std::uint8_t chunkByte) {
  constexpr ArtFormat kFormats[] = {
      ArtFormat::Ansi,       ArtFormat::Ascii,   ArtFormat::BinaryText, ArtFormat::XBin,
      ArtFormat::PcBoard,    ArtFormat::Avatar,  ArtFormat::TundraDraw, ArtFormat::ArtWorx,
      ArtFormat::IceDraw,    ArtFormat::Ansi,    ArtFormat::PcBoard,    ArtFormat::Avatar,
      ArtFormat::TundraDraw, ArtFormat::IceDraw, ArtFormat::XBin,       ArtFormat::BinaryText};
  constexpr int kWidths[] = {80, 1, 1024, 7};
  constexpr int kRowLimits[] = {kRowsWithinBudget, 25};
  constexpr std::string_view kFonts[] = {"", "Amiga Topaz 1+"};
  ArtSettings settings;
  settings.format = kFormats[settingsByte & 15];
  settings.width = kWidths[settingsByte >> 4 & 3];
  settings.iceColours = settingsByte & 0x40 ? IceColours::BrightBackground : IceColours::Blink;
  settings.fontName = kFonts[chunkByte >> 7 & 1];
  return {settings, kRowLimits[settingsByte >> 7 & 1],
          static_cast<std::size_t>(chunkByte & 0x7F) + 1};
}

// The top and bottom rows, some 8,000 cells of each: a full compare of a tall grid would cost
// the fuzzer most of its runs, and both ends are where chunking faults show.
void ExpectSamePicture(const ArtPicture& a, const ArtPicture& b) {
  Expect(a.grid.Width() == b.grid.Width() && a.grid.Height() == b.grid.Height(),
         "chunks give the picture's size");
  Expect(a.grid.RowsCut() == b.grid.RowsCut() && a.iceColours == b.iceColours &&
             a.ownPalette == b.ownPalette && a.palette == b.palette &&
             a.font.bitmaps == b.font.bitmaps && a.unreadable == b.unreadable,
         "chunks give the picture's flags");
  const int height = a.grid.Height();
  const int endRows = std::max(1, (1 << 13) / a.grid.Width());
  for (int row = 0; row < height; ++row) {
    if (row == endRows && height - endRows > row) row = height - endRows;
    for (int column = 0; column < a.grid.Width(); ++column)
      Expect(a.grid.At(column, row) == b.grid.At(column, row), "chunks give the same cells");
  }
}

void ExpectWithinBounds(const ArtPicture& picture, const Choice& choice) {
  const ArtGrid& grid = picture.grid;
  Expect(grid.Width() >= 1 && grid.Width() <= kMostWidth, "the width is a grid's");
  const ArtFormat format = choice.settings.format;
  if (format != ArtFormat::XBin && format != ArtFormat::IceDraw && format != ArtFormat::ArtWorx)
    Expect(grid.Width() == choice.settings.width, "the width is the settings'");
  Expect(grid.RowLimit() <= choice.rowLimit, "no more rows are kept than asked");
  Expect(grid.Height() >= 0 && grid.Height() <= grid.RowLimit(), "the height is within the rows");
  Expect(grid.AllocatedBytes() <= kGridBudgetBytes, "the grid stays within its budget");
}

// Only newlines and SGR codes (ESC [ digits and semicolons m) may be controls.
void ExpectPrintable(std::string_view text, int rows) {
  int lines = 0;
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte == '\n') {
      ++lines;
      text.remove_prefix(1);
    } else if (byte == 0x1B) {
      const std::size_t end = text.find('m');
      Expect(end != text.npos && text.size() > 2 && text[1] == '[', "an escape opens an SGR code");
      Expect(text.substr(2, end - 2).find_first_not_of("0123456789;") == text.npos,
             "an SGR code holds only numbers");
      text.remove_prefix(end + 1);
    } else {
      const Utf8Decoded decoded = DecodeUtf8(text);
      Expect(decoded.length > 0, "the text is UTF-8");
      Expect(decoded.character >= 0x20 && decoded.character != 0x7F &&
                 (decoded.character < 0x80 || decoded.character >= 0xA0),
             "no control character is written");
      text.remove_prefix(decoded.length);
    }
  }
  Expect(lines == rows, "one line per row");
}

// Where drawing last reaches up, by a scan of the input in the chunks chosen, or, for odd chunks,
// from its end back in blocks of that size, as --print scans.
std::uint64_t SettledFrom(UpwardScan& scan, std::string_view picture, std::size_t chunkBytes) {
  if (!scan.NeedsContent()) return 0;
  if (chunkBytes % 2 == 1) {
    const auto read = [picture](std::uint64_t offset, char* into, std::size_t count) {
      picture.copy(into, count, static_cast<std::size_t>(offset));
    };
    return scan.SettledFromEnd(picture.size(), read, chunkBytes);
  }
  for (std::size_t at = 0; at < picture.size(); at += chunkBytes)
    scan.Feed(picture.substr(at, chunkBytes));
  return scan.SettledFrom();
}

// Rows handed on as they settle, past where the scan says drawing last reaches up, must be the
// whole picture's rows, released behind them or not; the picture's size and cut are the whole
// one's. Rows are compared at both ends, as above.
void ExpectSettledRows(std::string_view picture, const Choice& choice, const ArtPicture& whole) {
  std::optional<UpwardScan> scan = UpwardScanFor(choice.settings.format);
  if (!scan) return;
  ArtSettings settings = choice.settings;
  settings.contentBytes = picture.size();
  ArtInterpreter settling(settings, choice.rowLimit);
  settling.SettleFrom(SettledFrom(*scan, picture, choice.chunkBytes));
  const int height = whole.grid.Height();
  const int endRows = std::max(1, (1 << 13) / whole.grid.Width());
  int taken = 0;
  const auto take = [&](int settled) {
    Expect(settled >= taken, "settled rows stay settled");
    for (; taken < settled; ++taken) {
      if (taken >= endRows && taken < height - endRows) continue;
      for (int column = 0; column < whole.grid.Width(); ++column)
        Expect(settling.Picture().grid.At(column, taken) == whole.grid.At(column, taken),
               "a row settles as the whole picture has it");
    }
    settling.ReleaseRowsAbove(settled);
  };
  for (std::size_t at = 0; at < picture.size() && !settling.Full(); at += choice.chunkBytes) {
    settling.Feed(picture.substr(at, choice.chunkBytes));
    take(settling.SettledRows());
  }
  Expect(settling.Picture().grid.Height() == height &&
             settling.Picture().grid.RowsCut() == whole.grid.RowsCut(),
         "settling gives the picture's size");
  take(height);
}

// Every colour a cell shows, a blank row's of an empty picture too, is in the image's palette: a
// missing one throws, which ends the run.
void ExpectDrawable(const ArtPicture& picture) {
  const CellFont font{"blank", {}, {}, 16, std::vector<std::uint8_t>(256 * 16)};
  const PixelPicture pixels(picture, font, {8, false, std::nullopt});
  std::vector<std::uint8_t> row(static_cast<std::size_t>(pixels.Width()) * 3);
  for (int y = 0; y < pixels.Height(); y += font.height) pixels.DrawRow(y, row.data());
}

void FuzzOne(std::string_view input) {
  if (input.size() < 2) return;
  const Choice choice =
      Choose(static_cast<std::uint8_t>(input[0]), static_cast<std::uint8_t>(input[1]));
  const std::string_view picture = input.substr(2);

  Choice sized = choice;
  sized.settings.contentBytes = picture.size();
  ArtInterpreter chunked(sized.settings, choice.rowLimit);
  for (std::size_t at = 0; at < picture.size() && !chunked.Full(); at += choice.chunkBytes)
    chunked.Feed(picture.substr(at, choice.chunkBytes));
  ArtInterpreter whole(sized.settings, choice.rowLimit);
  whole.Feed(picture);

  ExpectWithinBounds(whole.Picture(), choice);
  ExpectSamePicture(chunked.Picture(), whole.Picture());
  ExpectSettledRows(picture, sized, whole.Picture());
  const ArtGrid& grid = whole.Picture().grid;
  if (static_cast<long long>(grid.Height()) * grid.Width() <= 1 << 15) {
    ExpectPrintable(PictureText(whole.Picture(), ColourDepth::TrueColour), grid.Height());
    ExpectDrawable(whole.Picture());
  }
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne({reinterpret_cast<const char*>(data), size});
  return 0;
}
