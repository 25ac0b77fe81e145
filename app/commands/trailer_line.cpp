#include "app/commands/trailer_line.h"

#include "platform/text/utf8.h"
#include "sauce/field_text.h"

namespace kolvare {

std::string TrailerLine(const std::string& path, const std::optional<Trailer>& trailer) {
  std::string line = PrintableUtf8(path);
  if (!trailer) return line + "\t-\n";
  const SauceRecord& record = trailer->record;
  for (const std::span<const std::uint8_t> field :
       {std::span<const std::uint8_t>(record.title), std::span<const std::uint8_t>(record.author),
        std::span<const std::uint8_t>(record.group), std::span<const std::uint8_t>(record.date)}) {
    line += '\t';
    line += FieldText(field, ControlBytes::Replaced);
  }
  line += '\t';
  line += std::to_string(trailer->lines.size());
  line += '\n';
  return line;
}

}  // namespace kolvare
