// The key loop. Every pass shows the current entry first and only then acts on one key, so a key
// that arrives while the loop waits causes one more display of the entry before it takes effect.
#include "app/browser.h"

#include <cstdint>

#include "app/help_box.h"
#include "app/record_editor.h"
#include "app/record_panel.h"
#include "app/viewer_screen.h"
#include "platform/console/key_word.h"
#include "platform/dos/ascii_case.h"

namespace kolvare {

namespace {

enum class Loop { Continue, Quit };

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

// Acts on the file as the display just before showed it; one without a record is left alone.
void EraseTrailer(Session& session) {
  session.trailer.StripSauce(EntryPath(session.entries, *session.entries.current));
}

Loop ActOnExtendedKey(Session& session, std::uint8_t scanCode) {
  FileEntry*& current = session.entries.current;
  switch (scanCode) {
    case scan_code::kAltE:
      EraseTrailer(session);
      break;
    case scan_code::kAltX:
      return Loop::Quit;
    case scan_code::kF1:
      ShowHelp(session.console);
      break;
    case scan_code::kF3:
      ViewEntry(session);
      break;
    case scan_code::kUp:
      if (current->prev != nullptr) current = current->prev;
      break;
    case scan_code::kDown:
      if (current->next != nullptr) current = current->next;
      break;
  }
  return Loop::Continue;
}

void JumpToInitial(Session& session, std::uint8_t character) {
  const std::uint8_t initial = UpperAscii(character);
  if (HasInitial(session.entries.head, initial))
    session.entries.current = FirstWithInitial(session.entries.head, initial);
}

Loop ActOnKey(Session& session) {
  const std::uint8_t character = session.console.NextKey();
  if (character == 0) return ActOnExtendedKey(session, session.console.NextKey());
  if (character == kEnterCharacter)
    EditEntry(session);
  else if (character == kEscCharacter)
    return Loop::Quit;
  else if (IsJumpCharacter(character))
    JumpToInitial(session, character);
  return Loop::Continue;
}

}  // namespace

void Browse(Session& session) {
  Console& console = session.console;
  session.entries.current = session.entries.head;
  console.FlushKeys();
  Loop loop = Loop::Continue;
  while (loop == Loop::Continue) {
    ShowEntry(session, *session.entries.current);
    if (console.KeyAvailable()) {
      loop = ActOnKey(session);
    } else {
      // The key is left waiting: the next pass shows the entry again, then acts on it.
      console.FlushKeys();
      console.WaitUntilKeyAvailable();
    }
  }
  console.FlushKeys();
}

}  // namespace kolvare
