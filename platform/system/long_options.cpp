// getopt_long keeps its state in globals (optind, optarg, optopt) and reorders the argument vector
// it is given, so every call works on its own copy of the arguments and starts with optind = 0,
// glibc's request for a full restart. opterr = 0 keeps it from printing; the caller words problems.
#include "platform/system/long_options.h"

#include <getopt.h>

namespace kolvare {
namespace {

std::string ShortOptions(std::span<const LongOption> table) {
  std::string text = ":";  // ':' for a missing value, '?' for everything else unknown
  for (const LongOption& option : table) {
    if (!option.shortForm) continue;
    text += static_cast<char>(option.id);
    if (option.value == OptionValue::Required) text += ':';
  }
  return text;
}

std::vector<option> GetoptTable(std::span<const LongOption> table) {
  std::vector<option> options;
  for (const LongOption& entry : table) {
    options.push_back({entry.name,
                       entry.value == OptionValue::Required ? required_argument : no_argument,
                       nullptr, entry.id});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

bool HasShortForm(std::span<const LongOption> table, int id) {
  for (const LongOption& option : table)
    if (option.shortForm && option.id == id) return true;
  return false;
}

// getopt_long tells the cases apart only through optopt: 0 for an unknown long option, the
// option's id for one given a value it does not take or missing its value, and the character for
// an unknown short option. The argument it stopped at is exact only for long options, since a
// group of short options ("-rx") is still being read.
std::string Problem(int answer, std::span<const LongOption> table, const std::string& argument,
                    int failed) {
  const bool isLong = failed == 0 || failed > 0xFF || HasShortForm(table, failed);
  const std::string name = argument.substr(0, argument.find('='));
  if (!isLong || !argument.starts_with("--")) {
    const std::string character(1, static_cast<char>(failed));
    if (answer == ':') return "option requires an argument -- '" + character + "'";
    return "invalid option -- '" + character + "'";
  }
  if (answer == ':') return "option '" + name + "' requires an argument";
  if (failed != 0) return "option '" + name + "' doesn't allow an argument";
  return "unrecognized option '" + argument + "'";
}

}  // namespace

ParsedArguments ParseLongOptions(const std::vector<std::string>& arguments,
                                 std::span<const LongOption> table) {
  std::vector<std::string> copies = arguments;
  copies.insert(copies.begin(), "kolvare");
  std::vector<char*> vector;
  for (std::string& copy : copies) vector.push_back(copy.data());
  vector.push_back(nullptr);
  const int count = static_cast<int>(copies.size());

  const std::string shortOptions = ShortOptions(table);
  const std::vector<option> longOptions = GetoptTable(table);
  ParsedArguments parsed;
  optind = 0;
  opterr = 0;
  for (;;) {
    const int answer =
        getopt_long(count, vector.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (answer == -1) break;
    if (answer == '?' || answer == ':') {
      parsed.problem = Problem(answer, table, vector[optind - 1], optopt);
      return parsed;
    }
    parsed.options.push_back({answer, optarg == nullptr ? std::string() : std::string(optarg)});
  }
  for (int index = optind; index < count; ++index) parsed.operands.emplace_back(vector[index]);
  return parsed;
}

}  // namespace kolvare
