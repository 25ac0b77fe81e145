#include "pack/zip_extra_fields.h"

#include <zlib.h>

#include "pack/zip_records.h"

namespace kolvare {
namespace {

constexpr std::uint16_t kZip64FieldId = 0x0001;
constexpr std::uint16_t kUnicodePathFieldId = 0x7075;

std::optional<std::span<const std::uint8_t>> FindField(std::span<const std::uint8_t> extra,
                                                       std::uint16_t id) {
  while (extra.size() >= 4) {
    const auto fieldId = ReadLittleEndian(extra.subspan(0, 2));
    const auto length = ReadLittleEndian(extra.subspan(2, 2));
    if (length > extra.size() - 4) break;
    if (fieldId == id) return extra.subspan(4, length);
    extra = extra.subspan(4 + length);
  }
  return std::nullopt;
}

}  // namespace

bool ApplyZip64Field(std::span<const std::uint8_t> extra, Zip64Values& values, bool withOffset) {
  std::uint64_t* const marked[] = {&values.size, &values.storedSize,
                                   withOffset ? &values.offset : nullptr};
  const auto field = FindField(extra, kZip64FieldId);
  std::span<const std::uint8_t> rest = field.value_or(std::span<const std::uint8_t>{});
  for (std::uint64_t* value : marked) {
    if (value == nullptr || *value != kZip64Marker32) continue;
    if (rest.size() < 8) return false;
    *value = ReadLittleEndian(rest.subspan(0, 8));
    rest = rest.subspan(8);
  }
  return true;
}

std::optional<std::string> UnicodePath(std::span<const std::uint8_t> extra,
                                       std::span<const std::uint8_t> storedName) {
  const auto field = FindField(extra, kUnicodePathFieldId);
  if (!field || field->size() < 5 || (*field)[0] != 1) return std::nullopt;
  const auto check = crc32(0L, storedName.data(), static_cast<uInt>(storedName.size()));
  if (ReadLittleEndian(field->subspan(1, 4)) != check) return std::nullopt;
  const auto name = field->subspan(5);
  return std::string(name.begin(), name.end());
}

}  // namespace kolvare
