// qa02: reconciliation of the diagram with the dictionary's entities and
// relationships of the task's diagram (QA_MERGE), and the labels built from
// dictionary names (name lines, name labels, exclusivity marks, item types).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ldssync/qa01.h"

// Shows script 246, matches and drops, shows 247, adds what is missing.
void QA_MERGE();
void QA_MATCH();
void QA_DROPUNMATCHED();
void QA_ADDMISSING();
// The index for a new item; may raise LDSHEADER.H. Fatal 15 or 16.
std::int16_t QA_FREEINDEX();

// The work and history items of the diagram's entities and relationships as
// the run found them (QA_MATCH keeps them before its first change). A run that
// does not replace the diagram file puts them back, so the untouched file
// still ties to its records by history; once the new file is in place they
// are dropped.
void qa_keepitems();
// Puts back every kept value that the run changed; never raises an error (it
// runs on the way out). Nothing once the kept values were dropped.
void qa_restoreitems();
void qa_dropkept();

// The history number the next new item gets (set by QA_MATCH).
extern std::int32_t QA_NEXTHISTORY;

// A name of up to 31 characters as two name lines (underscores become blanks).
// The second line can hold 16 characters; a name line keeps 15 of them.
void QA_SPLITNAME(std::string_view name, std::string& first, std::string& second);
void QA_ENTITYLABELS(LDSITEM& item, std::string_view name);
// Reads REXCLG and REOPTION of the current RELNAMES member, then as below.
void QA_RELLABELS(LDSITEM& item, std::string_view name);

// The mark character of an exclusivity group: N for 0, Y for 1, else code g + 46.
char qa_groupchar(unsigned group);
// Whether a mark character makes its end exclusive ("1" to "9" or "Y").
bool qa_exclusive(char mark);
// QA_RELLABELS with the two items given: type, marks and name label.
void qa_setrellabels(LDSITEM& item, std::string_view name, std::uint8_t rexclg, char reoption);
// The entity name that an item's name lines stand for, before the blanks
// become underscores: first text, a blank (unless the two fill 30) and the
// second. split: the 1-based place of that blank, 0 when none was put in.
std::string qa_linesname(const LDSITEM& item, std::size_t& split);
