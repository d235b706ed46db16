// qa03: placement of the items created in a run: new entity boxes left of the
// diagram, one straight link per new relationship, new relationship labels in the
// names grid beyond maxY; and the out-of-room end (prompt 226).
#pragma once

#include <cstdint>

#include "ldssync/qa01.h"

// Names grid state.
struct NameGrid {
    std::int32_t columns = 0;
    std::int32_t column = 0; // from 0
    std::int32_t row = 1;    // from 1
};
extern NameGrid NAMEGRID;

void QA_NAMEGRID();
// Position of the next names cell; ends the run through QA_OUTOFROOM when the
// cell would reach beyond 32000.
void QA_NAMESLOT(std::int16_t& x, std::int16_t& y);
void QA_PLACEENTITIES();
void QA_ADDLINKS();
// Prompt 226, Enter or Esc, and a normal end without writing the LDS file.
[[noreturn]] void QA_OUTOFROOM();

struct QaPoint {
    std::int16_t x = 0, y = 0;
};
// The end points of a link between box 1 and box 2, the k-th (from 1) of n links
// between the pair.
void QA_LINKENDS(const LDSITEM& box1, const LDSITEM& box2, int n, int k, QaPoint& end1,
                 QaPoint& end2);

// The cores without the out-of-room end: false when there is no room.
bool qa_nameslot(std::int16_t& x, std::int16_t& y);
bool qa_placeentities();
// TRUNC and NEAREST of the link geometry (an exact half goes toward zero).
double qa_trunc(double v);
std::int32_t qa_nearest(double v);
// FAN(L): the place of link k of n along an edge of length L.
std::int32_t qa_fan(std::int32_t length, int n, int k);
