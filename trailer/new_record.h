// The record every change starts for a file that has none: id "SAUCE", version "00", today's
// date, FileSize the file's length plus one, every type field, Comments and Flags zero, Filler
// 22 spaces, Title, Author and Group blank (spaces). The one rule for a new record, whoever asks.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/dos/clock.h"
#include "sauce/sauce_record.h"

namespace kolvare {

// The field holds 32 bits; a larger file keeps the low bits, as any reader of the field expects.
SauceRecord NewRecord(const Clock& clock, std::uint64_t fileLength);

// A record for a file that has none, made from the file's length when a change needs it. This
// layer cannot read art: a caller that can gives one that also types the record by its art.
using RecordMaker = std::function<SauceRecord(std::uint64_t fileLength)>;

}  // namespace kolvare
