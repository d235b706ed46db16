// kefu_blob: the editor's work on extension values as a whole: the copy of a set's
// options across a BLOB record before screen 3 and their share-back after it, through
// the work set $SYSSET, and deleting an element or key usage with its values.
#pragma once

#include <string_view>

// Stores every extension value connected to $SYSSET for the current member of PDSETS
// and takes it out of $SYSSET; owned: the records are the taken-away ones of the
// share-back, deleted once copied.
void KEFU_COPYEXTENSIONS(bool owned = false);
// Moves the current object's extension value under key from PDEXTENS into $SYSSET;
// false when it has none.
bool KEFU_TAKEEXTENSION(std::string_view key);
// The BLOB test of the current set (current member of PDSETS): through a BLOB record,
// the set out of it (Q) gets a copy of every value of the set into it (P) and becomes
// the current set.
void KEFU_BLOBSET(bool& blob);
// After screen 3 on Q: its six set options move onto P, and P loses each of the six
// that Q no longer has.
void KEFU_SHAREBLOBKEYS();
// Deletes the current element ("4") or key usage with its extension values and
// description lines.
void KEFU_DELETEOBJECT(char kind);
