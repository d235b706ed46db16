// gen00: numbering, the nominal limits and the levelling of vorel2: records and
// sets of the chosen schema numbered, every record given a level (cycles broken by
// cutting sets), self-references restored, and the wide levels found and split.
// All state lives in PDRHSTRY, PDSHSTRY, PDRWORK and PDSWORK.
#pragma once

#include <cstdint>
#include <string_view>

// Numbers the records and sets (PDRECS must be current under the schema) and asks
// whether to go on past 350 records or 500 sets.
void GEN_NUMBER(std::int16_t& records, std::int16_t& total);
// Only when count > limit: the prompt on row 22; "N" ends the run normally.
void GEN_LIMITCHECK(std::string_view word, std::int16_t limit, std::int16_t count);

// Complete levelling. It runs the rules as written; when they fail (a cycle break
// whose walk runs past its last set, a cycle with no entry record, or a record left
// on a level the pushes no longer give it), it clears the cut marks and levels again
// by the sound rules, so every record ends on a level from 1 to levels.
// GEN_LEVELS (gen00mem) loads the schema's graph once, levels it in memory and
// writes back every PDRWORK and PDSWORK that changed; the dictionary ends as
// GEN_LEVELSDML, the same levelling step by step on the work items, leaves it.
void GEN_LEVELS(std::int16_t& levels);
void GEN_LEVELSDML(std::int16_t& levels);

// The two rule sets. Sound: the roots are marked again at every restart, only
// owners on level 1 or more count as below the gap, the entry record needs an
// uncut set from above it, and with no entry record the first uncut set from
// above the gap into a record above it is cut.
enum class GENRULES { AsWritten, Sound };

// The steps below are those of gen00steps.h, run on the dictionary's work items.
// Complete levelling by one rule set; false when the rules as written failed
// (the dictionary then holds whatever they left).
bool GEN_LEVELSBY(std::int16_t& levels, GENRULES rules);
// One levelling pass; false as above.
bool GEN_ASSIGNLEVELS(std::int16_t& levels, GENRULES rules);
// Roots to level 1, every other record 0; true when some record became a root.
bool GEN_MARKROOTS();
// Pushes level L + 1 from every record on level L; true when a member got a level.
bool GEN_PROPAGATE(std::int16_t level);

enum class GENBREAK { Cut, NoEntry, PastEnd };
GENBREAK GEN_BREAKCYCLE(std::int16_t n, GENRULES rules);
void GEN_COMPACT(std::int16_t n);
void GEN_FREEUNREACHED();
// True when every record holds the level that the pushes give it from the roots
// over the uncut sets (0 when unreached) and no level is above n.
bool GEN_SETTLED(std::int16_t n);

void GEN_RESTORESELFSETS();
void GEN_WIDESTLEVEL(std::int16_t levels, std::int16_t& level, std::int16_t& width);
void GEN_SPLITLEVEL(std::int16_t level, std::int16_t width);
// Owned minus membered sets of the current PDRECS record: the split moves the
// records of the highest balance first.
std::int16_t GEN_BALANCE();
