// Editing is insertion at the cursor; a key the field cannot take changes nothing and leaves a
// reason for the screen to show, so a refused key is never silently lost. Numbers are edited as
// their decimal digits and refused when they outgrow their field.
#include "app/screens/record_form.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/text/ascii_case.h"
#include "sauce/field_text.h"

namespace kolvare {
namespace {

template <std::size_t N>
std::string TrimmedText(const Bytes<N>& field) {
  std::size_t length = N;
  while (length > 0 && field[length - 1] == ' ') --length;
  return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length));
}

template <std::size_t N>
Bytes<N> Padded(const std::string& text) {
  Bytes<N> field;
  PutPadded(field, text);
  return field;
}

std::uint64_t NumberOf(const std::string& digits) {
  std::uint64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

template <typename Value>
Value Cycle(Value value, int step, int count) {
  return static_cast<Value>((static_cast<int>(value) + step + count) % count);
}

std::string DigitsOf(std::uint64_t value) {
  return std::to_string(value);
}

}  // namespace

std::string FieldLabel(FormField field, const FileTypeRow* type) {
  static constexpr std::string_view kMeanings[] = {"",      "Width",  "Lines",      "Height",
                                                   "Depth", "Colors", "Sample rate"};
  switch (field) {
    case FormField::Title:
      return "Title";
    case FormField::Author:
      return "Author";
    case FormField::Group:
      return "Group";
    case FormField::Date:
      return "Date";
    case FormField::FileSize:
      return "FileSize";
    case FormField::Type:
      return "Type";
    case FormField::Ice:
      return "iCE colours";
    case FormField::LetterSpacing:
      return "Letter spacing";
    case FormField::Aspect:
      return "Aspect ratio";
    case FormField::Font:
      return "Font";
    case FormField::Comments:
      return "Comments";
    default:
      break;
  }
  const int index = static_cast<int>(field) - static_cast<int>(FormField::TInfo1);
  if (type != nullptr && type->dataType == kBinaryTextDataType && index == 0) return "Width";
  if (type == nullptr || type->tInfo[index] == TInfoMeaning::Unused)
    return "TInfo" + std::to_string(index + 1);
  return std::string(kMeanings[static_cast<int>(type->tInfo[index])]);
}

RecordForm::RecordForm(const SauceRecord& record, std::vector<CommentLine> lines,
                       const Clock& clock)
    : original_(record),
      originalLines_(std::move(lines)),
      clock_(clock),
      title_{TrimmedText(record.title), 35, false},
      author_{TrimmedText(record.author), 20, false},
      group_{TrimmedText(record.group), 20, false},
      date_{TrimmedText(record.date), 8, true},
      fileSize_{DigitsOf(ReadLittleEndian32(record.fileSize)), 10, true},
      tInfo_{Edit{DigitsOf(ReadLittleEndian16(record.tInfo1)), 5, true},
             Edit{DigitsOf(ReadLittleEndian16(record.tInfo2)), 5, true},
             Edit{DigitsOf(ReadLittleEndian16(record.tInfo3)), 5, true},
             Edit{DigitsOf(ReadLittleEndian16(record.tInfo4)), 5, true}},
      dataType_(record.dataType),
      fileType_(record.fileType),
      flags_(DecodeFlags(record.flags)),
      font_(FontText(record.filler)) {
  if (record.dataType == kBinaryTextDataType) tInfo_[0].text = DigitsOf(2u * record.fileType);
  for (const CommentLine& line : originalLines_) {
    std::string text(line.begin(), line.end());
    text.erase(text.find_last_not_of(' ') + 1);
    comments_.push_back(std::move(text));
  }
  if (comments_.empty()) comments_.emplace_back();
  cursor_ = title_.text.size();
}

const FileTypeRow* RecordForm::Type() const {
  return FindFileType(dataType_, fileType_);
}

std::vector<FormField> RecordForm::Fields() const {
  std::vector<FormField> fields{FormField::Title, FormField::Author,   FormField::Group,
                                FormField::Date,  FormField::FileSize, FormField::Type};
  const FileTypeRow* type = Type();
  for (int index = 0; index < 4; ++index) {
    const bool binaryWidth = dataType_ == kBinaryTextDataType && index == 0;
    if (type == nullptr || binaryWidth || type->tInfo[index] != TInfoMeaning::Unused)
      fields.push_back(static_cast<FormField>(static_cast<int>(FormField::TInfo1) + index));
  }
  if (type != nullptr && type->fontAndFlags == FontAndFlags::Present)
    fields.insert(fields.end(),
                  {FormField::Ice, FormField::LetterSpacing, FormField::Aspect, FormField::Font});
  fields.push_back(FormField::Comments);
  return fields;
}

RecordForm::Edit* RecordForm::EditOf(FormField field) {
  return const_cast<Edit*>(std::as_const(*this).EditOf(field));
}

const RecordForm::Edit* RecordForm::EditOf(FormField field) const {
  switch (field) {
    case FormField::Title:
      return &title_;
    case FormField::Author:
      return &author_;
    case FormField::Group:
      return &group_;
    case FormField::Date:
      return &date_;
    case FormField::FileSize:
      return &fileSize_;
    case FormField::TInfo1:
    case FormField::TInfo2:
    case FormField::TInfo3:
    case FormField::TInfo4:
      return &tInfo_[static_cast<int>(field) - static_cast<int>(FormField::TInfo1)];
    default:
      return nullptr;
  }
}

std::string RecordForm::Value(FormField field) const {
  if (const Edit* edit = EditOf(field)) return edit->text;
  switch (field) {
    case FormField::Type: {
      const FileTypeRow* type = Type();
      if (type == nullptr) return std::to_string(dataType_) + "/" + std::to_string(fileType_);
      const std::string kind(DataTypeName(type->dataType).value_or(""));
      return kind == type->name ? kind : kind + "/" + std::string(type->name);
    }
    case FormField::Ice:
      return flags_.iceColours ? "on" : "off";
    case FormField::LetterSpacing:
      return std::string(LetterSpacingName(flags_.letterSpacing));
    case FormField::Aspect:
      return std::string(AspectName(flags_.aspect));
    case FormField::Font:
      return font_.empty() ? "(none)" : font_;
    default:
      return "";
  }
}

FormKey RecordForm::Refuse(std::string reason) {
  refusal_ = std::move(reason);
  return FormKey::Refused;
}

void RecordForm::EnterField(FormField field) {
  current_ = field;
  if (const Edit* edit = EditOf(field)) cursor_ = edit->text.size();
  if (field == FormField::Comments) cursor_ = std::min(cursor_, Line().size());
}

void RecordForm::MoveField(int step) {
  const std::vector<FormField> fields = Fields();
  auto at = std::find(fields.begin(), fields.end(), current_);
  const int index = at == fields.end() ? 0 : static_cast<int>(at - fields.begin());
  const int count = static_cast<int>(fields.size());
  EnterField(fields[static_cast<std::size_t>((index + step + count) % count)]);
}

FormKey RecordForm::Press(KeyWord key) {
  refusal_.clear();
  const std::string fontTyped = std::exchange(fontTyped_, {});
  const std::uint8_t character = KeyCharacter(key);
  const std::uint8_t scanCode = KeyScanCode(key);
  // A name's letters, and the spaces inside it once it is begun; Space alone chooses the next.
  if (current_ == FormField::Font && character > ' ' && character < 0x7F)
    return FindFont(fontTyped, static_cast<char>(character));
  if (current_ == FormField::Font && character == ' ' && !fontTyped.empty())
    return FindFont(fontTyped, ' ');
  if (character == 0 && scanCode == scan_code::kTab) {
    MoveField(-1);
    return FormKey::Edited;
  }
  if (character == kTabCharacter) {
    MoveField(1);
    return FormKey::Edited;
  }
  if (character == 0 && scanCode == scan_code::kUnconvertible)
    return Refuse("That character has no code page 437 form: refused");
  if (current_ == FormField::Comments) return EditComments(key);
  if (character == 0 && (scanCode == scan_code::kUp || scanCode == scan_code::kDown)) {
    MoveField(scanCode == scan_code::kUp ? -1 : 1);
    return FormKey::Edited;
  }
  if (Edit* edit = EditOf(current_)) return EditText(*edit, key);
  if (character == 0 && scanCode == scan_code::kLeft) return Choose(current_, -1);
  if ((character == 0 && scanCode == scan_code::kRight) || character == ' ')
    return Choose(current_, 1);
  return FormKey::NotForTheForm;
}

FormKey RecordForm::EditText(Edit& edit, KeyWord key) {
  const std::uint8_t character = KeyCharacter(key);
  std::string& text = edit.text;
  cursor_ = std::min(cursor_, text.size());
  if (character == 0) {
    switch (KeyScanCode(key)) {
      case scan_code::kLeft:
        if (cursor_ > 0) --cursor_;
        return FormKey::Edited;
      case scan_code::kRight:
        if (cursor_ < text.size()) ++cursor_;
        return FormKey::Edited;
      case scan_code::kHome:
        cursor_ = 0;
        return FormKey::Edited;
      case scan_code::kEnd:
        cursor_ = text.size();
        return FormKey::Edited;
      case scan_code::kDelete:
        if (cursor_ < text.size()) text.erase(cursor_, 1), edit.edited = true;
        return FormKey::Edited;
    }
    return FormKey::NotForTheForm;
  }
  if (character == kBackspaceCharacter) {
    if (cursor_ > 0) text.erase(--cursor_, 1), edit.edited = true;
    return FormKey::Edited;
  }
  if (&edit == &date_ && (character == 't' || character == 'T')) {
    const Bytes<8> today = EncodeDate(clock_.TodayDate());
    text.assign(today.begin(), today.end());
    cursor_ = text.size();
    edit.edited = true;
    return FormKey::Edited;
  }
  if (character < 0x20 || character == 0x7F) return FormKey::NotForTheForm;
  const std::string label = FieldLabel(current_, Type());
  if (edit.digitsOnly && (character < '0' || character > '9'))
    return Refuse(&edit == &date_ ? "Date takes digits, CCYYMMDD (T: today)"
                                  : label + " takes digits only");
  if (text.size() >= edit.limit)
    return Refuse(label + " is full: " + std::to_string(edit.limit) + " characters");
  std::string grown = text;
  grown.insert(cursor_, 1, static_cast<char>(character));
  if (edit.digitsOnly && &edit != &date_) {
    const bool wide = &edit == &fileSize_;
    const std::uint64_t most = wide ? 0xFFFFFFFFu
                               : (current_ == FormField::TInfo1 && dataType_ == kBinaryTextDataType)
                                   ? 510u
                                   : 0xFFFFu;
    if (NumberOf(grown) > most) return Refuse(label + " is at most " + std::to_string(most));
  }
  text = std::move(grown);
  ++cursor_;
  edit.edited = true;
  return FormKey::Edited;
}

FormKey RecordForm::Choose(FormField field, int step) {
  switch (field) {
    case FormField::Type: {
      const std::span<const FileTypeRow> rows = FileTypeRows();
      const FileTypeRow* type = Type();
      int index = type == nullptr ? (step > 0 ? -1 : 0) : static_cast<int>(type - rows.data());
      const int count = static_cast<int>(rows.size());
      const FileTypeRow& chosen = rows[static_cast<std::size_t>((index + step + count) % count)];
      const bool wasBinary = dataType_ == kBinaryTextDataType;
      dataType_ = chosen.dataType;
      fileType_ = chosen.fileType;
      if (dataType_ == kBinaryTextDataType) {
        if (!wasBinary) tInfo_[0] = Edit{"160", 5, true, true};
        fileType_ = static_cast<std::uint8_t>(NumberOf(tInfo_[0].text) / 2);
      } else if (wasBinary) {
        tInfo_[0] = Edit{DigitsOf(ReadLittleEndian16(original_.tInfo1)), 5, true, true};
      }
      break;
    }
    case FormField::Ice:
      flags_.iceColours = !flags_.iceColours;
      break;
    case FormField::LetterSpacing:
      flags_.letterSpacing = Cycle(flags_.letterSpacing, step, 3);
      break;
    case FormField::Aspect:
      flags_.aspect = Cycle(flags_.aspect, step, 3);
      break;
    case FormField::Font: {
      const std::span<const std::string> names = ListedFontNames();
      const int count = static_cast<int>(names.size()) + 1;  // and no font
      const auto at = std::find(names.begin(), names.end(), font_);
      const int index = font_.empty()       ? 0
                        : at == names.end() ? (step > 0 ? 0 : 1)
                                            : static_cast<int>(at - names.begin()) + 1;
      const int next = (index + step + count) % count;
      font_ = next == 0 ? "" : names[static_cast<std::size_t>(next - 1)];
      fontChosen_ = true;
      break;
    }
    default:
      return FormKey::NotForTheForm;
  }
  return FormKey::Edited;
}

FormKey RecordForm::FindFont(const std::string& typed, char character) {
  const std::span<const std::string> names = ListedFontNames();
  const auto firstBeginning = [&names](std::string_view start) {
    return std::ranges::find_if(names, [start](std::string_view name) {
      return name.size() >= start.size() && SameAsciiLetters(name.substr(0, start.size()), start);
    });
  };
  std::string start = typed + character;
  auto found = firstBeginning(start);
  if (found == names.end() && !typed.empty()) {  // a typing slip: the key begins a new name
    start = std::string(1, character);
    found = firstBeginning(start);
  }
  if (found == names.end()) {
    fontTyped_ = typed;
    return Refuse("No listed font begins with \"" + typed + character + "\"");
  }
  font_ = *found;
  fontChosen_ = true;
  fontTyped_ = start;
  return FormKey::Edited;
}

FormKey RecordForm::EditComments(KeyWord key) {
  const std::uint8_t character = KeyCharacter(key);
  const int count = static_cast<int>(comments_.size());
  cursor_ = std::min(cursor_, Line().size());
  if (character == 0) {
    switch (KeyScanCode(key)) {
      case scan_code::kUp:
        if (commentRow_ == 0) {
          MoveField(-1);
        } else {
          --commentRow_;
        }
        break;
      case scan_code::kDown:
        if (commentRow_ + 1 < count) ++commentRow_;
        break;
      case scan_code::kPageUp:
        commentRow_ = std::max(0, commentRow_ - 10);
        break;
      case scan_code::kPageDown:
        commentRow_ = std::min(count - 1, commentRow_ + 10);
        break;
      case scan_code::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case scan_code::kRight:
        if (cursor_ < Line().size()) ++cursor_;
        break;
      case scan_code::kHome:
        cursor_ = 0;
        break;
      case scan_code::kEnd:
        cursor_ = Line().size();
        break;
      case scan_code::kDelete:
        if (cursor_ < Line().size()) {
          Line().erase(cursor_, 1);
        } else if (commentRow_ + 1 < count) {
          if (Line().size() + comments_[commentRow_ + 1].size() > kCommentLineBytes)
            return Refuse("The lines are too long to join: 64 columns at most");
          Line() += comments_[commentRow_ + 1];
          comments_.erase(comments_.begin() + commentRow_ + 1);
        }
        commentsEdited_ = true;
        break;
      default:
        return FormKey::NotForTheForm;
    }
    cursor_ = std::min(cursor_, Line().size());
    return FormKey::Edited;
  }
  if (character == kEnterCharacter) {
    if (comments_.size() >= kMostCommentLines)
      return Refuse(std::to_string(kMostCommentLines) + " comment lines at most");
    std::string rest = Line().substr(cursor_);
    Line().erase(cursor_);
    comments_.insert(comments_.begin() + commentRow_ + 1, std::move(rest));
    ++commentRow_;
    cursor_ = 0;
  } else if (character == kBackspaceCharacter) {
    if (cursor_ > 0) {
      Line().erase(--cursor_, 1);
    } else if (commentRow_ > 0) {
      std::string& previous = comments_[commentRow_ - 1];
      if (previous.size() + Line().size() > kCommentLineBytes)
        return Refuse("The lines are too long to join: 64 columns at most");
      cursor_ = previous.size();
      previous += Line();
      comments_.erase(comments_.begin() + commentRow_);
      --commentRow_;
    }
  } else if (character == kCtrlYCharacter) {
    comments_.erase(comments_.begin() + commentRow_);
    if (comments_.empty()) comments_.emplace_back();
    commentRow_ = std::min(commentRow_, static_cast<int>(comments_.size()) - 1);
    cursor_ = 0;
  } else if (character < 0x20 || character == 0x7F) {
    return FormKey::NotForTheForm;
  } else {
    if (Line().size() >= kCommentLineBytes) return Refuse("The line is full: 64 columns");
    Line().insert(cursor_++, 1, static_cast<char>(character));
  }
  commentsEdited_ = true;
  return FormKey::Edited;
}

// A BinaryText's width row is its FileType, halved as typed: the row takes any number up to 510.
TrailerChange RecordForm::Change() const {
  TrailerChange change;
  if (title_.edited) change.title = Padded<35>(title_.text);
  if (author_.edited) change.author = Padded<20>(author_.text);
  if (group_.edited) change.group = Padded<20>(group_.text);
  if (date_.edited) change.date = Padded<8>(date_.text);
  if (fileSize_.edited) change.fileSize = static_cast<std::uint32_t>(NumberOf(fileSize_.text));
  if (dataType_ != original_.dataType) change.dataType = dataType_;
  if (fileType_ != original_.fileType) change.fileType = fileType_;
  std::array<std::uint16_t, 4> tInfo = {
      ReadLittleEndian16(original_.tInfo1), ReadLittleEndian16(original_.tInfo2),
      ReadLittleEndian16(original_.tInfo3), ReadLittleEndian16(original_.tInfo4)};
  bool tInfoEdited = false;
  for (std::size_t index = 0; index < tInfo.size(); ++index) {
    if (!tInfo_[index].edited) continue;
    const std::uint64_t number = NumberOf(tInfo_[index].text);
    if (index == 0 && dataType_ == kBinaryTextDataType) {
      change.fileType = static_cast<std::uint8_t>(number / 2);
    } else {
      tInfo[index] = static_cast<std::uint16_t>(number);
      tInfoEdited = true;
    }
  }
  if (tInfoEdited) change.tInfo = tInfo;
  const FileTypeRow* type = Type();
  if (type != nullptr && type->fontAndFlags == FontAndFlags::Present) {
    const RecordFlags old = DecodeFlags(original_.flags);
    if (old.iceColours != flags_.iceColours || old.letterSpacing != flags_.letterSpacing ||
        old.aspect != flags_.aspect) {
      change.iceColours = flags_.iceColours;
      change.letterSpacing = flags_.letterSpacing;
      change.aspect = flags_.aspect;
    }
    if (fontChosen_) change.tInfoS = FontField(font_);
  }
  if (commentsEdited_) change.comments = EditedLines();
  return change;
}

ChangedTrailer RecordForm::Edited() const {
  return ChangeOf(Trailer{original_, originalLines_, {}}, 0, Change(), clock_);
}

std::vector<CommentLine> RecordForm::EditedLines() const {
  std::vector<CommentLine> lines;
  if (comments_.size() == 1 && comments_[0].empty()) return lines;
  for (const std::string& text : comments_) {
    CommentLine line;
    line.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), line.size()), line.begin());
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kolvare
