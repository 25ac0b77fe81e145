// A mask and a name are compared character by character, a character being a whole UTF-8 sequence
// (or a single byte that starts none), so "?" never splits a non-ASCII letter.
#include "platform/dos/name_mask.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/text/ascii_case.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  while (!text.empty()) {
    const std::size_t length = std::max<std::size_t>(DecodeUtf8(text).length, 1);
    characters.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

bool SameCharacter(std::string_view a, std::string_view b) {
  if (a.size() != 1 || b.size() != 1) return a == b;
  return UpperAscii(static_cast<std::uint8_t>(a[0])) == UpperAscii(static_cast<std::uint8_t>(b[0]));
}

// Walks the mask once, keeping for every length of name prefix whether the mask so far matches it.
bool MatchesWhole(std::string_view nameText, std::string_view maskText) {
  const std::vector<std::string_view> name = Characters(nameText);
  const std::size_t length = name.size();
  std::vector<bool> matched(length + 1, false);
  matched[0] = true;
  for (const std::string_view wanted : Characters(maskText)) {
    std::vector<bool> next(length + 1, false);
    if (wanted == "*") {
      bool any = false;
      for (std::size_t i = 0; i <= length; ++i) next[i] = any = any || matched[i];
    } else {
      const bool anyOne = wanted == "?";
      for (std::size_t i = 0; i <= length; ++i) {
        if (!matched[i]) continue;
        if (i < length && (anyOne || SameCharacter(name[i], wanted))) next[i + 1] = true;
        if (anyOne && (i == length || name[i] == ".")) next[i] = true;
      }
    }
    matched = std::move(next);
  }
  return matched[length];
}

}  // namespace

bool HasWildcards(std::string_view mask) {
  return mask.find_first_of("*?") != mask.npos;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*" || mask == "*") return true;  // the scan's usual mask, spared the matching
  // A mask ending in a bare dot asks for names without an extension, as DOS reads "*." and "A*.".
  if (mask.ends_with('.') && !mask.ends_with("..")) {
    if (name.ends_with('.')) name.remove_suffix(1);
    return name.find('.') == std::string_view::npos &&
           MatchesWhole(name, mask.substr(0, mask.size() - 1));
  }
  if (MatchesWhole(name, mask)) return true;
  return mask.size() >= 2 && mask.ends_with(".*") &&
         MatchesWhole(name, mask.substr(0, mask.size() - 2));
}

}  // namespace kolvare
