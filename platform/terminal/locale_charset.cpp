// A locale name is language[_territory][.charset][@modifier]; only the charset matters here, and
// it is compared as glibc normalises it: case and the punctuation in "UTF-8" do not count.
#include "platform/terminal/locale_charset.h"

#include <string_view>
#include <utility>

#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

bool NamesUtf8(std::string_view charset) {
  std::string normalised;
  for (const char c : charset)
    if (c != '-' && c != '_') normalised += static_cast<char>(UpperAscii(c));
  return normalised == "UTF8";
}

bool AllowsUtf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return true;
  std::string_view charset = name.substr(dot + 1);
  return NamesUtf8(charset.substr(0, charset.find('@')));
}

}  // namespace

std::optional<std::string> NonUtf8Locale(const char* lcAll, const char* lcCtype, const char* lang) {
  const std::pair<const char*, const char*> variables[] = {
      {"LC_ALL", lcAll}, {"LC_CTYPE", lcCtype}, {"LANG", lang}};
  for (const auto& [variable, value] : variables) {
    if (value == nullptr || *value == '\0') continue;
    if (AllowsUtf8(value)) return std::nullopt;
    return std::string(variable) + "=" + value;
  }
  return std::nullopt;
}

}  // namespace kolvare
