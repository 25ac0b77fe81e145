// A refusal by the record's type is told in the engine's words, then F2's or the script's.
#include "app/shared/change_words.h"

#include <array>
#include <string_view>

#include "app/shared/screen_layout.h"
#include "platform/dos/dos_error.h"

namespace kolvare {
namespace {

using Words = std::array<std::string_view, 5>;  // by ChangePlace

constexpr std::string_view kHeld = "File held by another program: nothing written";
constexpr std::string_view kReadOnly = "File is read-only: nothing written";
constexpr std::string_view kNotUndone = "File changed since that change: not undone";
constexpr std::string_view kChangedSinceRead =
    "File changed on disk since this screen read it: nothing written";

// By ChangeResult, in its order; a script's NotOpened is the open's own error.
static_assert(static_cast<int>(ChangeResult::NotWritten) == 7);
constexpr std::array<Words, 8> kWords = {{
    /* Changed */ {"", "Record written", "", "Last change undone", ""},
    /* NothingToChange */ {"", "", "", "Nothing to undo", ""},
    /* NotAsExpected */
    {"File changed on disk: shown anew, nothing written", "", kChangedSinceRead, kNotUndone,
     "changed by another program, left unchanged"},
    /* Locked */ {kHeld, "", kHeld, kHeld, "locked by another program, left unchanged"},
    /* ReadOnly */ {kReadOnly, "", kReadOnly, kReadOnly, "read-only, left unchanged"},
    /* NotOpened */ {"", "", kChangedSinceRead, kNotUndone, ""},
    /* DoesNotFit */ {"", "", ": nothing written", kNotUndone, ", left unchanged"},
    /* NotWritten */ {"", "", "", "", ""},
}};

constexpr bool NotesFitTheRow() {
  for (const Words& words : kWords)
    for (const ChangePlace place : {ChangePlace::Panel, ChangePlace::RecordLeft, ChangePlace::Undo})
      if (words[static_cast<std::size_t>(place)].size() > screen_map::kNote.width) return false;
  return true;
}
static_assert(NotesFitTheRow());

}  // namespace

std::string ChangeWords(ChangePlace place, const ChangeOutcome& outcome, WriteBarrier barrier) {
  const ChangeResult result = outcome.result;
  // Inside a pack that is never written: the note names the pack's format.
  if (result == ChangeResult::ReadOnly && !outcome.problem.empty()) return outcome.problem;
  if (result == ChangeResult::NotWritten) return outcome.problem;
  if (place == ChangePlace::Script &&
      (result == ChangeResult::ReadOnly || result == ChangeResult::NotOpened)) {
    if (barrier != WriteBarrier::None)
      return barrier == WriteBarrier::Immutable ? "immutable, left unchanged"
                                                : "append-only, left unchanged";
    if (result == ChangeResult::NotOpened) return DosErrorText(outcome.openCode);
  }
  const std::string_view words =
      kWords[static_cast<std::size_t>(result)][static_cast<std::size_t>(place)];
  if (words.empty()) return {};
  if (result == ChangeResult::DoesNotFit &&
      (place == ChangePlace::WholeRecord || place == ChangePlace::Script))
    return outcome.problem + std::string(words);
  return std::string(words);
}

}  // namespace kolvare
