// The texts are converted once, when the file is read, so drawing, sorting and filtering never
// convert again; the filter only searches bytes.
#include "app/screens/pack_fields.h"

#include <span>

#include "app/shared/pack_summary.h"
#include "art/art_format.h"
#include "sauce/field_text.h"
#include "trailer/examine_trailer.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

std::string ShownText(std::span<const std::uint8_t> field) {
  return FieldText(field, ControlBytes::Replaced);
}

std::string ShownDate(const SauceRecord& record) {
  if (const std::optional<CalendarDate> date = DecodeDate(record.date)) return DateText(*date);
  return ShownText(record.date);
}

std::string TypeText(const SauceRecord& record) {
  if (const FileTypeRow* row = FindFileType(record.dataType, record.fileType))
    return std::string(row->name);
  return std::to_string(record.dataType) + "/" + std::to_string(record.fileType);
}

// A file without a record: the format the viewer would read it as, by its name or first bytes.
std::string UnrecordedTypeText(FileSystem& files, File& file, const std::string& path,
                               std::uint64_t length) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(length, kProofBytes)), '\0');
  files.ReadAt(file, 0, head.data(), head.size());
  const std::string_view format = FormatNameOf(ChooseArtSettings(std::nullopt, path, head, length));
  return format.empty() ? "no record" : std::string(format) + ", no record";
}

// The file's own fields: its record's, or the format it is read as.
PackFields ReadFileFields(FileSystem& files, const std::string& path) {
  PackFields fields;
  File file;
  if (files.OpenForReading(file, path) != 0) return fields;
  const TrailerExamination examined = ExamineTrailer(files, file);
  fields.size = examined.Length();
  if (!examined.trailer) fields.type = UnrecordedTypeText(files, file, path, examined.Length());
  files.CloseFile(file);
  if (!examined.trailer) return fields;
  const SauceRecord& record = examined.trailer->record;
  fields.hasRecord = true;
  fields.title = ShownText(record.title);
  fields.author = ShownText(record.author);
  fields.group = ShownText(record.group);
  fields.date = ShownDate(record);
  fields.type = TypeText(record);
  std::string folded = fields.title + "\n" + fields.author + "\n" + fields.group + "\n";
  for (const CommentLine& line : examined.trailer->lines) folded += ShownText(line) + "\n";
  fields.folded = FoldCase(std::move(folded));
  return fields;
}

// The first line of the cover that is not blank, its leading blanks dropped.
std::string FirstCoverLine(const std::string& cover) {
  const std::size_t start = cover.find_first_not_of(" \n");
  if (start == std::string::npos) return {};
  return cover.substr(start, cover.find('\n', start) - start);
}

// An archive's row: its count of members as its type, the first line of its cover where a record
// gives no Title, and the whole cover for the filter.
void AddPackSummary(PackFields& fields, const PackSummary& pack) {
  fields.type =
      "Pack, " + std::to_string(pack.members) + (pack.members == 1 ? " member" : " members");
  if (fields.title.empty()) fields.title = FirstCoverLine(pack.cover);
  fields.folded += FoldCase(pack.cover) + "\n";
}

}  // namespace

std::string FoldCase(std::string text) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    char& character = text[index];
    if (character >= 'A' && character <= 'Z') {
      character = static_cast<char>(character - 'A' + 'a');
    } else if (character == '\xC3' && index + 1 < text.size()) {
      // U+00C0-U+00DE but the multiplication sign: the capitals code page 437 has (Ä, É, Ñ ...).
      char& second = text[index + 1];
      const auto low = static_cast<unsigned char>(second);
      if (low >= 0x80 && low <= 0x9E && low != 0x97) second = static_cast<char>(low + 0x20);
      ++index;
    }
  }
  return text;
}

PackFields ReadPackFields(FileSystem& files, const std::string& path) {
  PackFields fields = ReadFileFields(files, path);
  if (const std::optional<PackSummary> pack = SummaryOfPack(path)) AddPackSummary(fields, *pack);
  return fields;
}

}  // namespace kolvare
