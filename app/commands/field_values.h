// The texts a command stores, checked and turned into record bytes before any file is touched:
// UTF-8 in, code page 437 out, padded with spaces to the field (Title 35, Author 20, Group 20, a
// comment line 64; the font name 22, padded with NUL as the format has it), at most 255 comment
// lines. The first text that does not fit is the problem,
// worded with where it came from (the option, or the comments file and its line) and the
// character at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/script_fields.h"
#include "trailer/trailer_change.h"

namespace kolvare {

struct FieldCheck {
  TrailerChange change;
  std::string problem;  // empty when every text fits
};

// Reads the comment lines from the standard input for "-", else from the named file. An input that
// fails to read, or is longer than 255 comment lines could be, is a problem too. "today" is
// `clock`'s date.
FieldCheck CheckFields(const FieldChanges& changes, const Clock& clock);

// `text` as code page 437 bytes in `field`, padded with spaces; or what keeps it from fitting,
// `fieldName` naming the field ("a Title").
std::string ConvertText(std::string_view text, std::string_view fieldName,
                        std::span<std::uint8_t> field);

// An input as messages name it: "standard input" for "-", else its name, made printable.
std::string InputName(const std::string& name);
// Why the input `name` could not be read: its open failed with `error` (errno), or a read did.
enum class InputStep { Open, Read };
std::string InputFailure(const std::string& name, InputStep step, int error);

struct Input {
  std::string bytes;
  std::string problem;  // why the input could not be read whole; empty when it was
};
// The whole of standard input for "-", else of the named file. An input that fails to read, or is
// longer than `most` bytes, is a problem; `limit` says in words what the bound is.
Input ReadInput(const std::string& name, std::size_t most, std::string_view limit);

// The comment lines of an input: one per line ("\n" or "\r\n" ends a line; a last line without an
// end counts), none for an empty input. `source` names the input in a problem.
FieldCheck CheckCommentLines(std::string_view input, std::string_view source);

}  // namespace kolvare
