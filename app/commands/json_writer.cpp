// Strings are written directly, runs of bytes that need no escape copied whole, since a listing of
// many files spends most of its own time here; only a text that is not UTF-8 goes through the
// library's dump for its replacement of the stray bytes. In valid UTF-8 the lead byte C2h followed
// by 80h-9Fh is exactly U+0080-U+009F, and DEL and those can only stand inside strings.
#include "app/commands/json_writer.h"

#include <charconv>

#include "platform/text/utf8.h"

namespace kolvare {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void PutEscape(std::string& out, unsigned code) {
  out += "\\u00";
  out += kHex[code >> 4];
  out += kHex[code & 0x0F];
}

std::string TerminalSafe(const std::string& json) {
  std::string safe;
  safe.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
    if (byte == 0x7F) {
      PutEscape(safe, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      PutEscape(safe, next);
      ++i;
    } else {
      safe += json[i];
    }
  }
  return safe;
}

void PutEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      PutEscape(out, byte);  // the other C0 controls and DEL
  }
}

}  // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
  return TerminalSafe(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void PutJsonNumber(std::string& out, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void PutJsonString(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += '"';
  std::size_t plain = 0;  // where the bytes not yet copied begin
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      const Utf8Decoded decoded = DecodeUtf8(text.substr(i));
      if (decoded.length == 0) {
        out.resize(start);
        out += JsonText(std::string(text));
        return;
      }
      if (decoded.character >= 0xA0) {
        i += decoded.length;
        continue;
      }
      out.append(text.substr(plain, i - plain));
      PutEscape(out, static_cast<unsigned>(decoded.character));
      plain = i += decoded.length;
      continue;
    }
    out.append(text.substr(plain, i - plain));
    PutEscaped(out, byte);
    plain = ++i;
  }
  out.append(text.substr(plain));
  out += '"';
}

}  // namespace kolvare
