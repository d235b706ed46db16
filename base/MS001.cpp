// MS001: MS_SHOW and the screen operations. Script records are read within the
// script's first..last and within the file; counts and texts are kept to their fields.
#include "base/MS001.h"

#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/DS004.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/MS000.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/pstr.h"

#include <string>

// Turns a script number into screen output. MS_SHOW maps its type and number to an index entry,
// fetches that entry's records through MS_READRECORD and, by each record's kind, runs screen
// operations, writes a text or sets a label bar. MS_SCREENOP works on a single operation and knows
// nothing of the script position, so it can serve other record formats too. MS_ANSWER keeps its
// contents after MS_SHOW returns, until another answer operation replaces them.
std::array<std::uint8_t, 10> MS_ANSWER{};

namespace {

using plat::rtl::get16;
using Record = std::array<std::uint8_t, MS_RECORDSIZE>;

namespace msf = korvdata::layout::msfile;
namespace scr = korvdata::layout::script;

std::int16_t word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(get16(b, at));
}

// The byte at position at holds the length and the characters follow it; a length above max is cut
// to max. The result points into rec, so it must be used before rec is overwritten.
std::string_view text_at(const Record& rec, std::size_t at, std::size_t max) {
    const std::size_t len = std::min<std::size_t>(rec[at], max);
    return {reinterpret_cast<const char*>(rec.data() + at + 1), len};
}

bool is_labels(const Record& rec) {
    return rec[scr::kind] == scr::kind_labels || rec[scr::kind] == scr::kind_labels + 1;
}

} // namespace

std::uint8_t MS_ATTR(int index) {
    return index >= 0 && index < DS_ATTRCOUNT ? DS_ATTR[index] : DS_ATTR[0];
}

void MS_SCREENOP(std::span<const std::uint8_t, 12> op, bool answers) {
    const std::int16_t row = word(op, scr::op_row), col = word(op, scr::op_column),
                       row2 = word(op, scr::op_row2), col2 = word(op, scr::op_column2);
    const std::uint8_t attr = MS_ATTR(op[scr::op_attr]);
    switch (op[scr::op_code]) {
    case scr::op_clear_window: DS_CLEARWINDOW(row, col, row2, col2, attr); break;
    case scr::op_clear_line: DS_CLEARLINE(row, attr); break;
    case scr::op_clear_eol:
        DS_SETCURSOR(row, col);
        DS_CLEARREST('L', attr);
        break;
    case scr::op_clear_eop:
        DS_SETCURSOR(row, col);
        DS_CLEARREST('P', attr);
        break;
    case scr::op_clear_screen: DS_CLEARSCREEN(attr); break;
    case scr::op_beep: DS_BEEP(); break;
    case scr::op_show_cursor: DS_CURSOR('Y'); break;
    case scr::op_hide_cursor: DS_CURSOR('N'); break;
    case scr::op_goto: DS_SETCURSOR(row, col); break;
    case scr::op_save_cursor: DS_CURSOR('S'); break;
    case scr::op_restore_cursor: DS_CURSOR('R'); break;
    case scr::op_clear_message: DS_CLEARWINDOW(23, 0, 23, 37, attr); break;
    case scr::op_answer:
        // The answer descriptor takes the bytes that other operations use for rows, columns and
        // attribute, so the values decoded above mean nothing here.
        if (answers) std::copy(op.begin() + 2, op.end(), MS_ANSWER.begin()); // bytes 2-11
        break;
    default: break;
    }
}

void MS_SHOW(char type, std::int16_t n) {
    DS_CURSOR('S');
    int entry = n;
    if (type == 'P') {
        GL_CURPROMPT = n;
        entry = n + msf::primary_prompt_base;
        // Prompt 5 is entry 305, or 605 when option 6 is off and an alternative is defined.
        if (!GL_OPTIONS[6] &&
            MS_ENTRY(n + msf::alternative_prompt_base).first != msf::no_alternative)
            entry = n + msf::alternative_prompt_base;
    } else if (type == 'F') {
        DS_DEFAULTBAR();
        DS_WRITEBAR(24, DS_DEFAULTLABELS);
        DS_NORMALBAR = DS_DEFAULTLABELS;
        DS_ALTBAR = DS_DEFAULTLABELS;
    } else if (type != 'S') {
        ER_FATAL(3006, 0, "Invalid Message Type - not F,S or P");
    }
    const MSGENTRY e = MS_ENTRY(entry);
    // Covers both an unused entry and a number outside the index, since MS_ENTRY gives first as 0
    // for each. The code reported is the index entry, so prompt 5 shows as 305.
    if (e.first == 0) ER_FATAL(3007, entry, "No Message Contents defined");

    Record rec{};
    std::int32_t r = e.first;
    bool have = r <= e.last && MS_READRECORD(r, rec);
    while (have) {
        Record next{};
        // The following record is read before the current one is drawn, because a label record
        // needs to see whether its bar continues.
        bool have_next = r + 1 <= e.last && MS_READRECORD(r + 1, next);
        switch (rec[scr::kind]) {
        case scr::kind_ops: {
            const int count = std::min<int>(rec[scr::op_count], msf::max_ops);
            for (int i = 0; i < count; ++i)
                MS_SCREENOP(std::span<const std::uint8_t, scr::op_size>(
                                rec.data() + scr::ops + scr::op_size * i, scr::op_size),
                            true);
            break;
        }
        case scr::kind_text:
            DS_WRITEAT(word(rec, scr::text_row), word(rec, scr::text_column),
                       MS_ATTR(rec[scr::text_attr]),
                       text_at(rec, scr::text, msf::text_capacity_dm));
            break;
        case scr::kind_labels:
        case scr::kind_labels + 1: {
            const std::uint8_t selector = rec[scr::labels_selector];
            plat::rtl::PStr<80> joined(text_at(rec, scr::labels_text, msf::labels_capacity));
            // Label records of the same bar join up, inside this script only.
            while (have_next && is_labels(next) && next[scr::labels_selector] == selector) {
                joined.push_back(',');
                joined.append(text_at(next, scr::labels_text, msf::labels_capacity));
                // r moves along with each joined record: for labels at 90 to 92 the loop ends with
                // r at 92 and next holding 93, so the step below goes on at 93.
                ++r;
                have_next = r + 1 <= e.last && MS_READRECORD(r + 1, next);
            }
            DS_SETLABELS(static_cast<char>(selector), joined.view());
            break;
        }
        default: break;
        }
        ++r;
        rec = next;
        have = have_next;
    }
    DS_CURSOR('R');
}
