// The layout is judged first, since where the content ends (which block is the record's) decides
// what FileSize and the marker are compared with. Field repairs are made on a copy of the record,
// and the tail composed from it is the one the editor's write would compose, marker rule included.
#include "trailer/trailer_check.h"

#include <algorithm>
#include <cstring>

#include "platform/text/utf8.h"
#include "sauce/field_text.h"
#include "trailer/read_trailer.h"
#include "trailer/record_decoder.h"
#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

constexpr Bytes<2> kVersion = {'0', '0'};

bool Spells(std::span<const std::uint8_t> bytes, std::string_view id) {
  return std::equal(id.begin(), id.end(), bytes.begin(), bytes.end());
}

std::string Text(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

// Holds a byte past ASCII and decodes as UTF-8 throughout.
bool IsUtf8Text(std::span<const std::uint8_t> field) {
  std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
  if (std::all_of(field.begin(), field.end(), [](std::uint8_t byte) { return byte < 0x80; }))
    return false;
  while (!text.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(text);
    if (decoded.length == 0) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

class Doctor {
 public:
  Doctor(FileSystem& files, File& file, const FileTail& tail, const ContentJudge& judge)
      : files_(files), file_(file), tail_(tail), judge_(judge) {}

  TrailerDiagnosis Run() {
    if (!HasRecord(tail_)) return {};
    const Trailer trailer = *TrailerOf(tail_);
    record_ = fixed_ = trailer.record;
    decoded_ = DecodeRecord(record_);
    kept_ = trailer.layout.keptLength;
    lines_ = trailer.lines;
    const std::optional<std::uint64_t> secondEnd = SecondRecordEnd();
    if (secondEnd) {
      Found({TrailerProblem::SecondRecord,
             {},
             0,
             0,
             SameTrailerInFront(*secondEnd) && SizeCounts(*secondEnd - (tail_.Length() - kept_))});
    } else {
      // Where the content ends is known unless the bytes allow another layout FileSize does not
      // choose.
      layoutKnown_ = CheckBlock(trailer);
      if (layoutKnown_) {
        CheckFileSize();
        CheckMarker();
        CheckBinaryTextWidth();
        CheckContentType();
      }
    }
    CheckType();
    CheckFlags();
    CheckFont();
    CheckDate();
    CheckTexts();
    CheckVersion();
    std::stable_sort(
        diagnosis_.findings.begin(), diagnosis_.findings.end(),
        [](const TrailerFinding& a, const TrailerFinding& b) { return a.problem < b.problem; });
    if (secondEnd) {
      FinishCut(*secondEnd);
    } else {
      FinishRepair();
    }
    return std::move(diagnosis_);
  }

 private:
  void Found(TrailerFinding finding) { diagnosis_.findings.push_back(std::move(finding)); }

  // `count` bytes at `position`, from the tail when it holds them.
  std::vector<std::uint8_t> BytesAt(std::uint64_t position, std::size_t count) {
    const std::uint64_t tailStart = tail_.Length() - tail_.bytes.size();
    if (position >= tailStart) {
      const auto bytes = tail_.At(position, count);
      return {bytes.begin(), bytes.end()};
    }
    std::vector<std::uint8_t> bytes(count);
    files_.ReadAt(file_, position, bytes.data(), count);
    return bytes;
  }

  // Where a record ends right in front of the trailer, or of its 1Ah.
  std::optional<std::uint64_t> SecondRecordEnd() {
    for (const std::uint64_t end : {kept_, kept_ - (EndsInMarker(tail_, kept_) ? 1 : 0)}) {
      if (end >= kRecordBytes && Spells(BytesAt(end - kRecordBytes, kSauceId.size()), kSauceId))
        return end;
    }
    return std::nullopt;
  }

  bool SameTrailerInFront(std::uint64_t end) {
    const std::uint64_t trailerBytes = tail_.Length() - kept_;
    if (end < trailerBytes) return false;
    const auto last = tail_.At(kept_, trailerBytes);
    const std::vector<std::uint8_t> front = BytesAt(end - trailerBytes, trailerBytes);
    return std::equal(front.begin(), front.end(), last.begin(), last.end());
  }

  // Every "COMNT" in the file's first `searched` bytes that stands where a block of 1-255 lines
  // other than `comments` would begin for a record at `recordStart`, nearest the record first: one
  // search of the tail instead of a look per count.
  std::vector<std::pair<int, std::uint64_t>> BlocksInFront(std::uint64_t recordStart,
                                                           std::uint64_t searched,
                                                           std::uint8_t comments) const {
    std::vector<std::pair<int, std::uint64_t>> fits;
    const std::uint64_t tailStart = tail_.Length() - tail_.bytes.size();
    if (searched < tailStart + kCommentId.size()) return fits;
    const std::string_view front(reinterpret_cast<const char*>(tail_.bytes.data()),
                                 searched - tailStart);
    for (std::size_t at = front.rfind(kCommentId); at != front.npos;
         at = at == 0 ? front.npos : front.rfind(kCommentId, at - 1)) {
      const std::uint64_t lineBytes = recordStart - (tailStart + at) - kCommentId.size();
      const std::uint64_t count = lineBytes / kCommentLineBytes;
      if (lineBytes % kCommentLineBytes != 0 || count == 0) continue;
      if (count > kMostCommentLines) break;
      if (count != comments) fits.emplace_back(static_cast<int>(count), tailStart + at);
    }
    return fits;
  }

  // A block stands where the record's Comments puts it, or where another count would. A block the
  // record does not count is adopted only when it is the one place a block fits and FileSize
  // counts the content in front of it; a FileSize that counts the content as it stands says any
  // "COMNT" there is content. False when where the content ends is in doubt.
  bool CheckBlock(const Trailer& trailer) {
    if (trailer.layout.blockStart) return true;
    const std::uint64_t recordStart = tail_.Length() - kRecordBytes;
    const std::vector<std::pair<int, std::uint64_t>> fits =
        SizeCounts(kept_) ? std::vector<std::pair<int, std::uint64_t>>{}
                          : BlocksInFront(recordStart, recordStart, record_.comments);
    const bool adopted = fits.size() == 1 && SizeCounts(fits[0].second);
    if (record_.comments > 0) {
      Found({TrailerProblem::CommentsWithoutBlock,
             {},
             record_.comments,
             adopted ? static_cast<std::uint64_t>(fits[0].first) : 0,
             fits.empty() || adopted});
    }
    if (fits.empty()) {
      fixed_.comments = 0;
      return true;
    }
    Found({TrailerProblem::UncountedBlock,
           {},
           record_.comments,
           static_cast<std::uint64_t>(fits[0].first),
           adopted});
    if (!adopted) return false;
    fixed_.comments = static_cast<std::uint8_t>(fits[0].first);
    kept_ = fits[0].second;
    lines_.resize(fits[0].first);
    const std::uint64_t bytes = lines_.size() * kCommentLineBytes;
    std::memcpy(lines_.data(), tail_.At(kept_ + kCommentId.size(), bytes).data(), bytes);
    return true;
  }

  // Whether FileSize is the length of the first `length` bytes of the file taken as the content,
  // by the rule of the header.
  bool SizeCounts(std::uint64_t length) const {
    const std::uint32_t size = ReadLittleEndian32(record_.fileSize);
    const bool marked = EndsInMarker(tail_, length);
    const auto content = static_cast<std::uint32_t>(length - (marked ? 1 : 0));
    return size != 0 && (size == content || size == content + 1 || (marked && size == content + 2));
  }

  void CheckFileSize() {
    const std::uint32_t size = ReadLittleEndian32(record_.fileSize);
    if (size == 0) {
      Found({TrailerProblem::FileSizeUnset, {}, 0, 0, false});
      return;
    }
    if (SizeCounts(kept_)) return;
    const auto content = static_cast<std::uint32_t>(kept_ - (EndsInMarker(tail_, kept_) ? 1 : 0));
    Found({TrailerProblem::FileSizeWrong, {}, size, content, true});
    WriteLittleEndian32(fixed_.fileSize, content);
  }

  void CheckMarker() {
    if (!EndsInMarker(tail_, kept_)) Found({TrailerProblem::NoMarker, {}, 0, 0, true});
  }

  // BinaryText rows are FileType x 2 characters of two bytes; the content may end in a 1Ah of its
  // own (an attribute), so both lengths are tried.
  void CheckBinaryTextWidth() {
    if (record_.dataType != kBinaryTextDataType) return;
    const std::uint64_t rowBytes = 4 * static_cast<std::uint64_t>(record_.fileType);
    const auto fits = [rowBytes](std::uint64_t length) { return length % rowBytes == 0; };
    if (rowBytes > 0 && (fits(kept_) || (EndsInMarker(tail_, kept_) && fits(kept_ - 1)))) return;
    Found({TrailerProblem::BinaryTextWidth, {}, record_.fileType, 2u * record_.fileType, false});
  }

  void CheckContentType() {
    if (!judge_) return;
    const std::uint64_t content = kept_ - (EndsInMarker(tail_, kept_) ? 1 : 0);
    const ContentReader read = [this](std::uint64_t position, std::size_t count) {
      return BytesAt(position, count);
    };
    if (std::optional<std::string> format = judge_(record_, content, read))
      Found({TrailerProblem::RecordTypeMismatch, std::move(*format), 0, 0, false});
  }

  void CheckType() {
    if (decoded_.type) return;
    const std::string what =
        decoded_.dataTypeName
            ? std::string(*decoded_.dataTypeName) + " FileType " + std::to_string(record_.fileType)
            : "DataType " + std::to_string(record_.dataType);
    Found({TrailerProblem::UnknownType, what, 0, 0, false});
  }

  // An invalid pair means "no preference" to a reader already, so setting it to none changes
  // nothing a reader shows.
  void CheckFlags() {
    if (!decoded_.flags) return;
    RecordFlags flags = *decoded_.flags;
    if (flags.letterSpacing == LetterSpacing::Invalid) {
      Found({TrailerProblem::InvalidFlags, "letter spacing", 0, 0, true});
      flags.letterSpacing = LetterSpacing::None;
    }
    if (flags.aspect == AspectRatio::Invalid) {
      Found({TrailerProblem::InvalidFlags, "aspect ratio", 0, 0, true});
      flags.aspect = AspectRatio::None;
    }
    fixed_.flags = EncodeFlags(flags, record_.flags);
  }

  void CheckFont() {
    if (decoded_.font && !decoded_.font->listed)
      Found({TrailerProblem::UnknownFont, decoded_.font->text, 0, 0, false});
  }

  void CheckDate() {
    if (!decoded_.date) Found({TrailerProblem::BadDate, Text(record_.date), 0, 0, false});
  }

  template <std::size_t N>
  void CheckText(const std::string& name, const Bytes<N>& field, Bytes<N>& fixed) {
    const std::span<const std::uint8_t> text = Unpadded(field);
    if (!IsUtf8Text(text)) return;
    const std::optional<std::vector<std::uint8_t>> bytes =
        Cp437Bytes(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    Found({TrailerProblem::Utf8Text, name, 0, 0, bytes.has_value()});
    if (!bytes) return;
    PutPadded(fixed, *bytes, text.size() < N && field[text.size()] == 0 ? 0 : ' ');
  }

  void CheckTexts() {
    CheckText("Title", record_.title, fixed_.title);
    CheckText("Author", record_.author, fixed_.author);
    CheckText("Group", record_.group, fixed_.group);
    for (std::size_t line = 0; line < lines_.size(); ++line)
      CheckText("comment line " + std::to_string(line + 1), CommentLine(lines_[line]),
                lines_[line]);
  }

  void CheckVersion() {
    if (record_.version == kVersion) return;
    Found({TrailerProblem::WrongVersion, Text(record_.version), 0, 0, true});
    fixed_.version = kVersion;
  }

  // The later of two equal trailers goes, and the 1Ah between them with it.
  void FinishCut(std::uint64_t end) {
    for (TrailerFinding& finding : diagnosis_.findings)
      finding.repairable = finding.repairable && finding.problem == TrailerProblem::SecondRecord;
    if (diagnosis_.findings.front().repairable) diagnosis_.repair = TailRepair{end, {}};
  }

  // A marker in front of a record that owns no block moves the content one byte away from it, and
  // may so put a "COMNT" of the content where a block would begin: a later look would take content
  // for comment lines. Then the marker stays out, as it does while where the content ends is in
  // doubt.
  void FinishRepair() {
    const auto* first = reinterpret_cast<const std::uint8_t*>(lines_.data());
    TailRepair repair{
        kept_, ComposeTail(fixed_, {first, lines_.size() * kCommentLineBytes}, tail_, kept_)};
    bool addsMarker = repair.tail.bytes.size() > repair.tail.trailerBytes;
    if (addsMarker &&
        (!layoutKnown_ || (lines_.empty() && !BlocksInFront(kept_ + 1, kept_, 0).empty()))) {
      repair.tail.bytes.erase(repair.tail.bytes.begin());
      addsMarker = false;
    }
    bool any = false;
    for (TrailerFinding& finding : diagnosis_.findings) {
      if (finding.problem == TrailerProblem::NoMarker) finding.repairable = addsMarker;
      any = any || finding.repairable;
    }
    if (any) diagnosis_.repair = std::move(repair);
  }

  FileSystem& files_;
  File& file_;
  const FileTail& tail_;
  const ContentJudge& judge_;
  SauceRecord record_{};
  SauceRecord fixed_{};
  DecodedRecord decoded_;
  std::uint64_t kept_ = 0;
  std::vector<CommentLine> lines_;
  bool layoutKnown_ = false;
  TrailerDiagnosis diagnosis_;
};

}  // namespace

TrailerDiagnosis DiagnoseTrailer(FileSystem& files, File& file, const FileTail& tail,
                                 const ContentJudge& judge) {
  return Doctor(files, file, tail, judge).Run();
}

TrailerCheck CheckTrailer(FileSystem& files, const std::string& path, const ContentJudge& judge) {
  TrailerCheck check;
  File file;
  check.openCode = files.OpenForReading(file, path);
  if (check.openCode != 0) return check;
  const FileTail tail = ReadTail(files, file, file.OpenedAs());
  check.hasRecord = HasRecord(tail);
  check.diagnosis = DiagnoseTrailer(files, file, tail, judge);
  files.CloseFile(file);
  return check;
}

}  // namespace kolvare
