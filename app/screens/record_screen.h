// F2: the current entry's whole record on a full screen, every field decoded and every comment
// line, edited in place with the old values shown. F2 writes the whole change once, and only to
// the file as this screen read it; Esc leaves and writes nothing. A read-only file shows its
// record and refuses to write; a file without a record shows a proposed one, written only on F2.
// The screen it was opened from is given back exactly, and told whether the record was written.
#pragma once

#include "app/shared/session.h"

namespace kolvare {

enum class RecordScreenEnd { Left, Written };

RecordScreenEnd EditWholeRecord(Session& session);

}  // namespace kolvare
