// The one door to the curses library: only platform/ source files include it, never a header,
// because term.h defines macros with everyday names (lines, columns, bell, ...). The program
// uses curses for one thing: reading the terminal's capabilities from its terminfo entry.
#pragma once

#include <curses.h>
#include <term.h>

// term.h names every capability with a macro; these would take over ordinary words.
#undef bell
#undef columns
#undef lines
