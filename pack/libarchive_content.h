// A member's content read through libarchive, which checks the CRCs its formats carry: the
// archive is opened again and passed through up to the member, whose content goes to the sink a
// block at a time. The pack limits hold: no more than the stated size, no more than
// kPackMostContent, no more than kPackMostRatio bytes per packed byte.
#pragma once

#include <string>

#include "pack/archive_source.h"
#include "pack/libarchive_archive.h"
#include "pack/method_decoder.h"

namespace kolvare {

// "" when the content was whole (or the sink stopped first), else what is wrong. A member with a
// problem of its own is refused with that problem; one whose entry is no longer the one listed
// (the archive changed since) is refused too.
std::string ReadLibarchiveContent(const ArchiveSource& source, const LibarchiveMember& member,
                                  const ContentSink& sink);

}  // namespace kolvare
