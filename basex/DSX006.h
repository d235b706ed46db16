// DSX006: the one saved copy of the whole screen (4000 bytes, character then
// attribute, row by row) with the cursor record.
#pragma once

// Copies the cursor record, remembers the position, hides the cursor, reads all
// cells and clears the screen with colour slot 2. A save while one is held keeps
// the first.
void DSX_SAVESCREEN();
// Writes every cell back, moves the cursor to where it was, puts the cursor record
// back; nothing saved: does nothing.
void DSX_RESTORESCREEN();
