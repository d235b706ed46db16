// mnu000: the menu's result slots as a started program writes them: the block's
// address from the mailbox token of the parameter line, and slots "1" to "5".
#pragma once

#include <string>
#include <string_view>

// Takes the address from characters 2-5 (segment) and 7-10 (offset) of the
// token, four hexadecimal digits each (either case). Unless the token gives a
// 410-byte block inside the shared memory, no slot is ever written or read.
void MNU_SETMAILBOX(std::string_view token);
// Writes the length byte and the text's bytes into the slot; nothing for a slot
// character outside "1" to "5", a text longer than 80 or no valid block.
void MNU_PUTSLOT(char slot, std::string_view text);
// The slot's text; empty for any other slot character or no valid block.
void MNU_GETSLOT(char slot, std::string& text);
