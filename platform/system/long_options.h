// The GNU command-line convention, parsed by glibc's getopt_long: long options (abbreviations of
// them too), short ones, "--option=value" and "--option value", operands anywhere, and "--" ending
// the options. Nothing is printed here; a problem comes back as the text a GNU tool would show.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvare {

enum class OptionValue { None, Required };

struct LongOption {
  const char* name;  // without the leading "--"
  OptionValue value;
  int id;          // what ParsedOption::id reports; a printable character is also its short form
  bool shortForm;  // whether "-c" (c = id) is accepted as well
};

struct ParsedOption {
  int id;
  std::string value;  // empty for an option without a value
};

struct ParsedArguments {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;  // in the order given
  std::string problem;                // e.g. "unrecognized option '--foo'"; empty when none
};

// Parses `arguments` (without the program name). Safe to call any number of times.
ParsedArguments ParseLongOptions(const std::vector<std::string>& arguments,
                                 std::span<const LongOption> table);

}  // namespace kolvare
