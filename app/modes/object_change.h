// One object of --apply, the --list --json form, turned into the change it asks of its file. A
// member holding what the file already shows (null included) asks for nothing, so a listing given
// back unchanged changes no byte; the others are stored, raw and decoded alike, and must agree:
// a "flags" of 1 beside an "ice" of false is refused rather than one of them silently lost.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/dos/clock.h"
#include "trailer/read_trailer.h"
#include "trailer/trailer_change.h"

namespace kolvare {

enum class ObjectAction { Nothing, Change, Remove };

struct ObjectChange {
  ObjectAction action = ObjectAction::Nothing;
  TrailerChange change;
  std::optional<Trailer> result;  // the trailer the change makes of the file as it was read
  std::string problem;            // empty when the object can be applied
};

// `current` is the file's trailer with every line, `length` its length; a file without a record
// starts from what `newRecord` makes, which the change then carries to the write.
ObjectChange ChangeOfObject(const nlohmann::ordered_json& object, const std::string& path,
                            const std::optional<Trailer>& current, std::uint64_t length,
                            const RecordMaker& newRecord, const Clock& clock);

}  // namespace kolvare
