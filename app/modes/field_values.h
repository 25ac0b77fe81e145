// The texts a command stores, checked and turned into record bytes before any file is touched:
// UTF-8 in, code page 437 out, padded with spaces to the field (Title 35, Author 20, Group 20, a
// comment line 64), at most 255 comment lines. The first text that does not fit is the problem,
// worded with where it came from (the option, or the comments file and its line) and the
// character at fault.
#pragma once

#include <string>
#include <string_view>

#include "app/command_options.h"
#include "trailer/trailer_change.h"

namespace kolvare {

struct FieldCheck {
  TrailerChange change;
  std::string problem;  // empty when every text fits
};

// Reads the comment lines from the standard input for "-", else from the named file. An input that
// fails to read, or is longer than 255 comment lines could be, is a problem too.
FieldCheck CheckFields(const FieldChanges& changes);

// The comment lines of an input: one per line ("\n" or "\r\n" ends a line; a last line without an
// end counts), none for an empty input. `source` names the input in a problem.
FieldCheck CheckCommentLines(std::string_view input, std::string_view source);

}  // namespace kolvare
