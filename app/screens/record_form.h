// The whole record as a form: one row per field the record's type has, each holding the old value
// until it is edited, and the comment lines as a 64-column text of up to 255 lines. Keys edit it;
// Change() gives what was edited, for the engine to compose. A field never edited is not in it and
// keeps its bytes exactly, so a record whose texts hold bytes the keyboard cannot type survives a
// write of other fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/key_word.h"
#include "platform/dos/clock.h"
#include "sauce/sauce_record.h"
#include "trailer/changed_trailer.h"
#include "trailer/record_decoder.h"

namespace kolvare {

enum class FormField {
  Title,
  Author,
  Group,
  Date,
  FileSize,
  Type,
  TInfo1,
  TInfo2,
  TInfo3,
  TInfo4,
  Ice,
  LetterSpacing,
  Aspect,
  Font,
  Comments,
};

// What a key did to the form.
enum class FormKey { Edited, Refused, NotForTheForm };

class RecordForm {
 public:
  RecordForm(const SauceRecord& record, std::vector<CommentLine> lines, const Clock& clock);

  // The rows shown, in order; they follow the record's type.
  std::vector<FormField> Fields() const;
  FormField Current() const { return current_; }
  // The value as shown (code page 437 bytes), and the cursor's place in it.
  std::string Value(FormField field) const;
  std::size_t CursorColumn() const { return cursor_; }
  const std::vector<std::string>& CommentText() const { return comments_; }
  int CommentRow() const { return commentRow_; }
  // Why the last key was refused, for the status row; empty when it was not.
  const std::string& Refusal() const { return refusal_; }

  FormKey Press(KeyWord key);

  // The fields edited, the flags by meaning and the rest by number, so what is stored is exactly
  // what the form shows.
  TrailerChange Change() const;
  // The record and lines the form started from with Change() made to them: what the form shows.
  ChangedTrailer Edited() const;

 private:
  struct Edit {
    std::string text;  // code page 437 bytes
    std::size_t limit;
    bool digitsOnly;
    bool edited = false;
  };
  Edit* EditOf(FormField field);
  const Edit* EditOf(FormField field) const;
  const FileTypeRow* Type() const;
  void MoveField(int step);
  void EnterField(FormField field);
  FormKey EditText(Edit& edit, KeyWord key);
  FormKey EditComments(KeyWord key);
  FormKey Choose(FormField field, int step);
  // The first listed font whose name begins with what was typed, `typed` then `character`.
  FormKey FindFont(const std::string& typed, char character);
  FormKey Refuse(std::string reason);
  std::vector<CommentLine> EditedLines() const;
  std::string& Line() { return comments_[commentRow_]; }

  SauceRecord original_;
  std::vector<CommentLine> originalLines_;
  const Clock& clock_;
  Edit title_, author_, group_, date_, fileSize_;
  std::array<Edit, 4> tInfo_;
  std::uint8_t dataType_, fileType_;
  RecordFlags flags_;
  std::string font_;
  bool fontChosen_ = false;
  std::string fontTyped_;              // the start of a font name typed by the keys just before
  std::vector<std::string> comments_;  // trailing blanks kept as they stand until edited
  bool commentsEdited_ = false;
  FormField current_ = FormField::Title;
  std::size_t cursor_ = 0;
  int commentRow_ = 0;
  std::string refusal_;
};

// The form's row label: "Title", "Date", the TInfo's meaning for the type ("Width", "Lines" ...).
std::string FieldLabel(FormField field, const FileTypeRow* type);

}  // namespace kolvare
