// ve000: the selection screen of the normalisation report (normreport/): the
// list of relations of the type asked for, and the dialogue in which the
// operator picks the relations to print (selection list 1, insertion order) or
// narrows the list to a name prefix to print every relation it holds.
#pragma once

#include <cstdint>

#include "base/KB001.h"
#include "platform/rtl/pstr.h"

// What the selection screen leaves for the print loop.
struct VESELECTION {
    bool made = false;         // print selection list 1, else scan from the prefix
    plat::rtl::PStr<31> start; // the prefix for a run without a selection
};
extern VESELECTION VE_SELECTION;

// The selection screen for list kind 1 (relations of type letter `type`, filtered
// by listtype). lastkey: Esc when the operator left, else End.
void VE_SELECT(std::uint8_t kind, std::int16_t listtype, char type, KEYCODE& lastkey);
// The dialogue: Enter toggles the entry in the selection, End ends it, Esc
// clears a selection or, with none, leaves.
void VE_SELECTDIALOGUE(std::int16_t listtype, char type, KEYCODE& lastkey);
