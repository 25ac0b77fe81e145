// The key loop. Every pass shows the current entry first and only then acts on one key, so a key
// that arrives while the loop waits causes one more display of the entry before it takes effect.
// A key that changes the file (Enter, Alt-E) acts only on the file as the screen showed it when
// the key was read: the display in front of the wait, or, for a key typed ahead, the display of
// the same pass. When that display and the one just made differ, the key is used up, nothing is
// opened for writing, and a note says the file is shown anew.
#include "app/browser/browser.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "app/browser/help_box.h"
#include "app/browser/note_line.h"
#include "app/browser/pack_notes.h"
#include "app/browser/pack_trail.h"
#include "app/browser/record_editor.h"
#include "app/browser/record_panel.h"
#include "app/screens/pack_screen.h"
#include "app/screens/record_screen.h"
#include "app/screens/viewer_screen.h"
#include "app/shared/change_words.h"
#include "app/shared/pack_change.h"
#include "platform/console/key_word.h"
#include "platform/text/ascii_case.h"

namespace kolvare {

namespace {

enum class Loop { Continue, Quit };

// Whether the display just made is the one the user had in front of them when the key was read.
enum class Sight { AsSeen, ChangedSinceSeen };

// The initial of the jump the key before made, so the same letter again goes on to the next name;
// 0, which begins no jump, when that key was another.
using LastJump = std::uint8_t;

struct Pass {
  Session& session;
  NoteLine& note;
  Sight sight;
  LastJump& lastJump;
  PackTrail& trail;
};

// PgUp and PgDn step by as many files as the comment box has lines.
constexpr int kFilesPerPage = 10;

bool IsJumpCharacter(std::uint8_t character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z');
}

// Names on Linux may begin with a lower-case letter, so the initial matches in either case.
FileEntry* FirstWithInitial(FileEntry* start, std::uint8_t initial) {
  for (FileEntry* entry = start; entry != nullptr; entry = entry->next)
    if (UpperAscii(entry->name[0]) == initial) return entry;
  return nullptr;
}

FileEntry* StepBack(FileEntry* entry, int count) {
  for (; count > 0 && entry->prev != nullptr; --count) entry = entry->prev;
  return entry;
}

FileEntry* StepOn(FileEntry* entry, int count) {
  for (; count > 0 && entry->next != nullptr; --count) entry = entry->next;
  return entry;
}

// Runs `change` only on the file as seen, and one that may be written; says why when nothing was.
// A change made is kept for Alt-U with the tail the display read before it.
template <typename Change>
void ChangeShownFile(const Pass& pass, Change change) {
  Session& session = pass.session;
  ChangeOutcome outcome{ChangeResult::NotAsExpected};  // until the display is the one seen
  if (pass.sight == Sight::AsSeen && session.trailer.ShownFileIsReadOnly()) {
    outcome = {ChangeResult::ReadOnly};
  } else if (pass.sight == Sight::AsSeen) {
    const std::optional<FileTail> before = session.trailer.Displayed().tail;
    outcome = change();
    if (before)
      session.undo.Record(EntryPath(session.entries, *session.entries.current), *before, outcome);
  }
  pass.note.Show(session.console, ChangeWords(ChangePlace::Panel, outcome));
}

// Goes to the file of the newest change, so the next display shows it undone (or why not).
void UndoLastChange(const Pass& pass) {
  Session& session = pass.session;
  if (const std::optional<std::string> path = session.undo.NewestPath())
    for (FileEntry* entry = session.entries.head; entry != nullptr; entry = entry->next)
      if (EntryPath(session.entries, *entry) == *path) session.entries.current = entry;
  pass.note.Show(session.console, ChangeWords(ChangePlace::Undo,
                                              session.undo.UndoLast(session.files, session.clock)));
}

// Acts on the file as the display just before showed it; one shown without a record is left
// alone, unopened.
ChangeOutcome EraseTrailer(Session& session) {
  if (!session.trailer.ShownFileHasRecord()) return {ChangeResult::NothingToChange};
  return ChangeShownTrailer(session.files, EntryPath(session.entries, *session.entries.current),
                            TrailerRemoval{}, session.clock, session.trailer.ShownTail());
}

Loop ActOnExtendedKey(const Pass& pass, std::uint8_t scanCode) {
  Session& session = pass.session;
  FileEntry*& current = session.entries.current;
  switch (scanCode) {
    case scan_code::kAltE:
      ChangeShownFile(pass, [&] { return EraseTrailer(session); });
      break;
    case scan_code::kAltX:
      return Loop::Quit;
    case scan_code::kF1:
      ShowHelp(session.console);
      break;
    case scan_code::kF2:
      if (EditWholeRecord(session) == RecordScreenEnd::Written)
        pass.note.Show(session.console,
                       ChangeWords(ChangePlace::RecordLeft, {ChangeResult::Changed}));
      break;
    case scan_code::kF3:
      ViewEntry(session);
      break;
    case scan_code::kF4:
      if (const PackListEnd end = ListPack(session); end.openPack)
        pass.trail.Enter(session, pass.note, end.member);
      break;
    case scan_code::kRight:
      pass.trail.Enter(session, pass.note);
      break;
    case scan_code::kAltU:
      UndoLastChange(pass);
      break;
    case scan_code::kUp:
      current = StepBack(current, 1);
      break;
    case scan_code::kDown:
      current = StepOn(current, 1);
      break;
    case scan_code::kHome:
      current = session.entries.head;
      break;
    case scan_code::kEnd:
      current = StepOn(current, INT_MAX);
      break;
    case scan_code::kPageUp:
      current = StepBack(current, kFilesPerPage);
      break;
    case scan_code::kPageDown:
      current = StepOn(current, kFilesPerPage);
      break;
  }
  return Loop::Continue;
}

// The first press goes to the first name with the initial; the same initial again goes on to the
// next one, and from the last back to the first.
void JumpToInitial(Session& session, std::uint8_t character, LastJump& lastJump) {
  const std::uint8_t initial = UpperAscii(character);
  const bool again = lastJump == initial;
  lastJump = initial;
  EntryList& entries = session.entries;
  if (!HasInitial(entries.head, initial)) return;
  FileEntry* next = again ? FirstWithInitial(entries.current->next, initial) : nullptr;
  entries.current = next != nullptr ? next : FirstWithInitial(entries.head, initial);
}

Loop ActOnKey(const Pass& pass) {
  Session& session = pass.session;
  const std::uint8_t character = session.console.NextKey();
  pass.note.Clear(session.console);
  if (IsJumpCharacter(character)) {
    JumpToInitial(session, character, pass.lastJump);
    return Loop::Continue;
  }
  pass.lastJump = 0;
  if (character == 0) return ActOnExtendedKey(pass, session.console.NextKey());
  if (character == kEnterCharacter)
    ChangeShownFile(pass, [&] { return EditEntry(session); });
  else if (character == kBackspaceCharacter)
    pass.trail.Leave(session);
  else if (character == kEscCharacter)
    return Loop::Quit;
  return Loop::Continue;
}

}  // namespace

void Browse(Session& session) {
  Console& console = session.console;
  session.entries.current = session.entries.head;
  console.FlushKeys();
  NoteLine note;
  std::optional<DisplayedFile> seen;  // the display the loop last waited in front of
  LastJump lastJump = 0;
  PackTrail trail;
  Loop loop = Loop::Continue;
  note.Show(console, PackNote(session.entries.listDirectory));
  while (loop == Loop::Continue) {
    ShowEntry(session, *session.entries.current);
    if (!note.Shown() && session.trailer.ShownTail() == nullptr)
      note.Show(console, UnreadMemberNote(EntryPath(session.entries, *session.entries.current)));
    if (console.KeyAvailable()) {
      const Sight sight =
          !seen || session.trailer.Displayed() == *seen ? Sight::AsSeen : Sight::ChangedSinceSeen;
      seen.reset();
      loop = ActOnKey({session, note, sight, lastJump, trail});
    } else {
      // The key is left waiting: the next pass shows the entry again, then acts on it.
      seen = session.trailer.Displayed();
      console.FlushKeys();
      console.WaitUntilKeyAvailable();
    }
  }
  console.FlushKeys();
}

}  // namespace kolvare
