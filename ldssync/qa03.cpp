// qa03: names grid, placement of new entities, links of new relationships and the
// out-of-room end. Coordinates are worked out in 32 bits and the link geometry in
// doubles, so no step overflows; results are stored as the file's 16-bit values.
#include "ldssync/qa03.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/ER000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "ldssync/qa00.h"
#include "platform/rtl/program_exit.h"

// Places the items that a merge marked QA_NEW, working on the shared ITEMTABLE, DIAGBOUNDS and
// EDITORCONFIG. The names grid needs the bounds of the diagram as read, so QA_NAMEGRID must run
// before a cell is asked for. QA_PLACEENTITIES must run before QA_ADDLINKS, which works out link
// ends from the stored box positions. The lower-case cores report lack of room as false, and their
// upper-case wrappers turn that into the end of the run.
NameGrid NAMEGRID;

namespace {

// Pins a value to the 16-bit range instead of letting it wrap. The lower bound is -32767 because
// the LDS reader refuses -32768.
std::int16_t to16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32767, 32767));
}

struct Box {
    std::int32_t x, y, w, h;
};

// Valid for entity-type items only: in a relationship pos1 and pos2 are item indexes, not
// coordinates.
Box box_of(const LDSITEM& item) {
    const EditorConfig& c = EDITORCONFIG;
    bool entity = item.type == QA_ENTITY;
    return {item.pos1, item.pos2, entity ? c.entityw : c.opmasw, entity ? c.entityh : c.opmash};
}

} // namespace

void QA_NAMEGRID() {
    // Whole cells across the diagram's width: bounds 2000 to 6691 with cells 682 wide give 4691 /
    // 682 = 6 columns.
    NAMEGRID.columns = (DIAGBOUNDS.maxX - DIAGBOUNDS.minX) / EDITORCONFIG.cellw;
    NAMEGRID.column = 0;
    NAMEGRID.row = 1;
}

bool qa_nameslot(std::int16_t& x, std::int16_t& y) {
    std::int32_t cx = DIAGBOUNDS.minX + EDITORCONFIG.cellw * NAMEGRID.column;
    // Rows count from 1, so the first one lies a full cell beyond maxY: 6337 + 67 = 6404.
    std::int32_t cy = DIAGBOUNDS.maxY + EDITORCONFIG.cellh * NAMEGRID.row;
    // Tested before anything is stored, so a false result leaves x, y and the grid state as they
    // were.
    if (cx + EDITORCONFIG.cellw > 32000 || cy + EDITORCONFIG.cellh > 32000) return false;
    x = to16(cx);
    y = to16(cy);
    if (++NAMEGRID.column == NAMEGRID.columns) {
        NAMEGRID.column = 0;
        ++NAMEGRID.row;
    }
    return true;
}

void QA_NAMESLOT(std::int16_t& x, std::int16_t& y) {
    if (!qa_nameslot(x, y)) QA_OUTOFROOM();
}

bool qa_placeentities() {
    const EditorConfig& c = EDITORCONFIG;
    const DiagBounds& b = DIAGBOUNDS;
    std::int32_t cellw = c.entityw + c.gapx, cellh = c.entityh + c.gapy;
    // With minX 2000, y from 5000 to 6337 and cells of 682 by 340, there is room for 2 columns of
    // 3 rows.
    std::int32_t columns = b.minX / cellw, rows = (b.maxY - b.minY) / cellh;
    // A column forced here cannot hold a box: minX is less than a cell, so x turns negative below
    // and the result is false.
    if (columns == 0) columns = 1;
    if (rows == 0) rows = 1;
    std::int32_t column = 1, row = 1;
    for (auto& slot : ITEMTABLE) {
        LDSITEM* it = slot.get();
        if (!it || !qa_isentity(it->type) || it->match != QA_NEW) continue;
        if (column > columns) return false;
        std::int32_t x = b.minX - cellw * column, y = b.maxY - cellh * row;
        // Boxes placed earlier in the loop keep their new positions when this fails.
        if (x < 0 || y < 0 || y > 32000) return false;
        it->pos1 = to16(x);
        it->pos2 = to16(y);
        bool entity = it->type == QA_ENTITY;
        if (it->line1) {
            it->line1->x = to16(x + (entity ? c.line1x : c.opline1x));
            it->line1->y = to16(y + (entity ? c.line1y : c.opline1y));
        }
        if (it->line2) {
            it->line2->x = to16(x + (entity ? c.line2x : c.opline2x));
            it->line2->y = to16(y + (entity ? c.line2y : c.opline2y));
        }
        // Fills a column from maxY towards minY, then moves one cell further left.
        if (++row > rows) {
            row = 1;
            ++column;
        }
    }
    return true;
}

void QA_PLACEENTITIES() {
    if (!qa_placeentities()) QA_OUTOFROOM();
}

double qa_trunc(double v) {
    return std::trunc(v);
}

std::int32_t qa_nearest(double v) {
    double f = std::floor(v), d = v - f;
    // 2.5 gives 2 and -2.5 gives -2; the second test lifts a negative half from its floor, -3.
    if (d > 0.5 || (d == 0.5 && v < 0)) f += 1;
    return static_cast<std::int32_t>(f);
}

// Needs n of at least 2, as it divides by n - 1. The links share the middle three quarters of the
// edge: length 341 with n = 3 gives 43, 171 and 299.
std::int32_t qa_fan(std::int32_t length, int n, int k) {
    return qa_nearest(length * (1 - 0.75) / 2) + (k - 1) * qa_nearest(length * 0.75 / (n - 1));
}

void QA_LINKENDS(const LDSITEM& box1, const LDSITEM& box2, int n, int k, QaPoint& end1,
                 QaPoint& end2) {
    const Box b[2] = {box_of(box1), box_of(box2)};
    std::int32_t cx[2], cy[2];
    for (int i = 0; i < 2; ++i) {
        cx[i] = b[i].x + b[i].w / 2;
        cy[i] = b[i].y + b[i].h / 2;
    }
    // Centres above one another have no finite slope; using the height difference as the slope
    // keeps the crossing within one unit of the centre.
    double m = cx[0] == cx[1] ? double(cy[0] - cy[1]) : double(cy[0] - cy[1]) / (cx[0] - cx[1]);
    // The slope is a divisor below, so a level line gets a tiny one.
    if (m == 0) m = 0.000001;
    // |cx * m| stays below 2^32: the intercept is held in 64 bits.
    std::int64_t intercept = cy[0] - static_cast<std::int64_t>(qa_trunc(cx[0] * m));
    double bb = static_cast<double>(intercept);

    QaPoint* ends[2] = {&end1, &end2};
    bool above = cy[0] > cy[1], right = cx[0] > cx[1];
    for (int i = 0; i < 2; ++i) {
        const Box& o = b[i];
        // The edges that face the other box.
        bool low_y = i == 0 ? above : !above; // the edge at y (else at y + h)
        bool low_x = i == 0 ? right : !right; // the edge at x (else at x + w)
        std::int32_t ey = low_y ? o.y : o.y + o.h;
        std::int32_t ex = low_x ? o.x : o.x + o.w;
        QaPoint p;
        bool hit = false;
        // Range tests in doubles: a nearly flat line crosses far outside 32 bits.
        double hx = qa_trunc((ey - bb) / m);
        if (hx >= o.x && hx <= o.x + o.w) {
            p = {to16(n == 1 ? static_cast<std::int64_t>(hx) : o.x + qa_fan(o.w, n, k)), to16(ey)};
            hit = true;
        }
        // Tested second, so it wins when the line passes through a corner. With several links the
        // crossing only picks the edge, and qa_fan sets the place along it.
        double vy = qa_trunc(ex * m + bb);
        if (vy >= o.y && vy <= o.y + o.h) {
            p = {to16(ex), to16(n == 1 ? static_cast<std::int64_t>(vy) : o.y + qa_fan(o.h, n, k))};
            hit = true;
        }
        if (!hit) {
            // Neither edge test hit (the intercept's rounding can miss a small box
            // or a corner): the facing horizontal edge, nearest the crossing.
            double cxr = std::clamp(hx, double(o.x), double(o.x + o.w));
            p = {to16(n == 1 ? static_cast<std::int64_t>(cxr) : o.x + qa_fan(o.w, n, k)), to16(ey)};
        }
        *ends[i] = p;
    }
}

void QA_ADDLINKS() {
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        LDSITEM* it = ITEMTABLE[i].get();
        if (!it || qa_isentity(it->type) || it->match != QA_NEW) continue;
        std::int16_t f = it->pos1, t = it->pos2;
        auto entity = [](std::int16_t at) -> const LDSITEM* {
            if (at < 0 || at >= QA_MAXITEMS) return nullptr;
            const LDSITEM* e = ITEMTABLE[at].get();
            return e && qa_isentity(e->type) ? e : nullptr;
        };
        const LDSITEM *b1 = entity(f), *b2 = entity(t);
        if (!b1 || !b2) continue; // no box to link (never created by the merge)
        int n = 0, k = 0;
        // Counts new relationships between the pair in either direction, so opposite ones share
        // one fan. k is this item's rank by index and serves both ends.
        for (int j = 0; j < QA_MAXITEMS; ++j) {
            const LDSITEM* o = ITEMTABLE[j].get();
            if (!o || qa_isentity(o->type) || o->match != QA_NEW) continue;
            if ((o->pos1 == f && o->pos2 == t) || (o->pos1 == t && o->pos2 == f)) {
                ++n;
                if (j == i) k = n;
            }
        }
        QaPoint e1, e2;
        QA_LINKENDS(*b1, *b2, n, k, e1, e2);
        LDSLINK link;
        link.number = 0;
        link.kind = 3;
        link.x1 = e1.x;
        link.y1 = e1.y;
        link.x2 = e2.x;
        link.y2 = e2.y;
        try {
            it->links.assign(1, link);
        } catch (const std::bad_alloc&) {
            ER_FATAL(8, 0, "Memory allocation error");
        }
    }
}

void QA_OUTOFROOM() {
    MS_SHOW('P', 226); // No room in the diagram for the new items
    KB_GETKEY({KEY_ENTER, KEY_ESC});
    plat::rtl::exit_program(plat::rtl::kExitNormal);
}
