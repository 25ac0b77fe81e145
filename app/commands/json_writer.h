// The one way this program writes JSON for scripts, in every mode: compact, on one line, with the
// bytes and escapes of the library's own compact dump, and DEL and the C1 controls escaped as well
// (U+009B is a CSI to many terminals), so any output can be shown on a terminal as it is. A text
// that is not UTF-8 has U+FFFD for each stray byte, since JSON text is UTF-8.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kolvare {

// A whole value.
std::string JsonText(const nlohmann::ordered_json& value);
// `text` as a JSON string, quotes included, appended to `out`.
void PutJsonString(std::string& out, std::string_view text);
void PutJsonNumber(std::string& out, std::uint64_t number);

}  // namespace kolvare
