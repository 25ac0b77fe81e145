// Dumps what the interpreter makes of one art file, for the comparison with an independent
// renderer (tests/art_compare.py): the trailer is split off as the viewer will, the settings come
// from the record and the name, and the file is fed in 64 KiB chunks until the picture is full.
// Output: a line "format F width W height H ice I cut C", then one line per row of cells, each
// "GG:RRGGBB:RRGGBB": the glyph byte and the foreground and background as shown (blink aside).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/shared/picture_source.h"
#include "art/art_interpreter.h"
#include "art/printers/shown_colours.h"
#include "sauce/sauce_record.h"

namespace {

using kolvare::SauceRecord;

constexpr std::size_t kChunkBytes = 64 * 1024;

struct SplitFile {
  std::string_view content;
  std::optional<kolvare::RecordTypes> types;
};

// The content is what stands in front of the record and of its comment block when present.
SplitFile Split(std::string_view file) {
  if (file.size() <= sizeof(SauceRecord) || file.substr(file.size() - 128, 5) != "SAUCE")
    return {file, std::nullopt};
  SauceRecord record;
  std::memcpy(&record, file.data() + file.size() - sizeof record, sizeof record);
  std::string_view content = file.substr(0, file.size() - sizeof record);
  const std::size_t block = 5 + kolvare::kCommentLineBytes * record.comments;
  if (record.comments > 0 && content.size() >= block &&
      content.substr(content.size() - block, 5) == "COMNT")
    content.remove_suffix(block);
  if (content.ends_with('\x1a')) content.remove_suffix(1);  // the end-of-content marker
  return {content, kolvare::RecordTypesOf(record)};
}

kolvare::Rgb RgbOf(kolvare::ScreenColour colour) {
  return colour.isRgb ? colour.rgb : kolvare::kVgaColours[colour.index & 0x0F];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_probe FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "art_probe: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const SplitFile split = Split(file);
  const kolvare::ArtSettings settings = kolvare::ChooseArtSettings(
      split.types, argv[1], split.content.substr(0, std::min(split.content.size(), kChunkBytes)),
      split.content.size());
  kolvare::ArtInterpreter art(settings);
  for (std::size_t at = 0; at < split.content.size() && !art.Full(); at += kChunkBytes)
    art.Feed(split.content.substr(at, kChunkBytes));

  const kolvare::ArtPicture& picture = art.Picture();
  const kolvare::ArtGrid& grid = picture.grid;
  std::printf("format %d width %d height %d ice %d cut %d\n", static_cast<int>(settings.format),
              grid.Width(), grid.Height(),
              picture.iceColours == kolvare::IceColours::BrightBackground ? 1 : 0,
              grid.RowsCut() ? 1 : 0);
  for (int row = 0; row < grid.Height(); ++row) {
    for (int column = 0; column < grid.Width(); ++column) {
      const kolvare::ArtCell& cell = grid.At(column, row);
      const kolvare::ShownColours shown = kolvare::ShownColoursOf(picture, cell);
      const kolvare::Rgb front = RgbOf(shown.foreground);
      const kolvare::Rgb back = RgbOf(shown.background);
      std::printf("%s%02X:%02X%02X%02X:%02X%02X%02X", column == 0 ? "" : " ", cell.Glyph(),
                  front.red, front.green, front.blue, back.red, back.green, back.blue);
    }
    std::printf("\n");
  }
  return 0;
}
