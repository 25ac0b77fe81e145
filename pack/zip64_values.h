// Putting a header's sizes and offset back when they change: each value goes in its 32-bit field
// when it fits and that field did not already defer to the Zip64 extra field; the others go in
// the Zip64 field, in the order the format fixes (size, stored size, offset), followed by what
// the old field held after them (a disk number). Every other extra field stays byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/zip_extra_fields.h"
#include "pack/zip_records.h"

namespace kolvare {

// `offset` is null for a local header, which has no offset field.
void PutZip64Values(const Zip64Values& values, ZipInteger<4>& size, ZipInteger<4>& storedSize,
                    ZipInteger<4>* offset, std::vector<std::uint8_t>& extra);

// Appends `value` as `count` little-endian bytes.
void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t count);

}  // namespace kolvare
