#include "pack/zip64_values.h"

#include <optional>
#include <span>

namespace kolvare {
namespace {

constexpr std::uint16_t kZip64FieldId = 0x0001;

struct FieldPlace {
  std::size_t at;      // its id's first byte
  std::size_t length;  // of its body
};

std::optional<FieldPlace> FindZip64Field(const std::vector<std::uint8_t>& extra) {
  const std::span<const std::uint8_t> bytes(extra);
  for (std::size_t at = 0; extra.size() - at >= 4;) {
    const std::size_t length = ReadLittleEndian(bytes.subspan(at + 2, 2));
    if (length > extra.size() - at - 4) break;
    if (ReadLittleEndian(bytes.subspan(at, 2)) == kZip64FieldId) return FieldPlace{at, length};
    at += 4 + length;
  }
  return std::nullopt;
}

}  // namespace

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutZip64Values(const Zip64Values& values, ZipInteger<4>& size, ZipInteger<4>& storedSize,
                    ZipInteger<4>* offset, std::vector<std::uint8_t>& extra) {
  ZipInteger<4>* const fields[] = {&size, &storedSize, offset};
  const std::uint64_t wanted[] = {values.size, values.storedSize, values.offset};
  std::vector<std::uint8_t> body;
  std::size_t oldValueBytes = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (fields[i] == nullptr) continue;
    const bool deferred = ReadZipInteger(*fields[i]) == kZip64Marker32;
    if (deferred) oldValueBytes += 8;
    if (deferred || wanted[i] >= kZip64Marker32) {
      WriteZipInteger(*fields[i], kZip64Marker32);
      AppendLittleEndian(body, wanted[i], 8);
    } else {
      WriteZipInteger(*fields[i], wanted[i]);
    }
  }
  const auto place = FindZip64Field(extra);
  if (!place && body.empty()) return;
  std::vector<std::uint8_t> field;
  AppendLittleEndian(field, kZip64FieldId, 2);
  if (place && place->length > oldValueBytes) {
    const auto rest = extra.begin() + static_cast<std::ptrdiff_t>(place->at + 4 + oldValueBytes);
    body.insert(body.end(), rest,
                rest + static_cast<std::ptrdiff_t>(place->length - oldValueBytes));
  }
  AppendLittleEndian(field, body.size(), 2);
  field.insert(field.end(), body.begin(), body.end());
  if (place) {
    const auto start = extra.begin() + static_cast<std::ptrdiff_t>(place->at);
    extra.erase(start, start + static_cast<std::ptrdiff_t>(4 + place->length));
    extra.insert(extra.begin() + static_cast<std::ptrdiff_t>(place->at), field.begin(),
                 field.end());
  } else {
    extra.insert(extra.end(), field.begin(), field.end());
  }
}

}  // namespace kolvare
