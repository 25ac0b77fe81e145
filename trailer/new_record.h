// The record the editor starts for a file that has none: id "SAUCE", version "00", today's date,
// FileSize the file's length plus one, every type field, Comments and Flags zero, Filler 22
// spaces. Title, Author and Group are left as they are, so a pack can be tagged with the Author
// and Group of the last record shown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dos/clock.h"
#include "trailer/sauce_record.h"

namespace kolvare {

// `fileLength` is none when the file could not be measured: FileSize then keeps its value. The
// field holds 32 bits; a larger file keeps the low bits, as any reader of the field expects.
void StartNewRecord(SauceRecord& record, const Clock& clock,
                    std::optional<std::uint64_t> fileLength);

}  // namespace kolvare
