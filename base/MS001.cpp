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

// Runs the scripts of the message file. MS_SHOW turns type and number into an index entry, then
// walks the entry's records in order, passing operations to MS_SCREENOP, texts to DS_WRITEAT and
// labels to DS_SETLABELS. It needs the index loaded by MS_OPEN, since an empty entry is fatal.
// GL_CURPROMPT and MS_ANSWER carry the prompt number and its answer descriptor on to other code.
std::array<std::uint8_t, 10> MS_ANSWER{};

namespace {

using plat::rtl::get16;
using Record = std::array<std::uint8_t, MS_RECORDSIZE>;

constexpr std::size_t kTextMax = 41;
constexpr std::size_t kLabelsMax = 47;
constexpr int kOpsMax = 4;

std::int16_t word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(get16(b, at));
}

std::string_view text_at(const Record& rec, std::size_t at, std::size_t max) {
    // The limits keep texts inside the 52-byte record: a label text at byte 4 has its length there
    // and at most 47 characters in bytes 5 to 51.
    const std::size_t len = std::min<std::size_t>(rec[at], max);
    return {reinterpret_cast<const char*>(rec.data() + at + 1), len};
}

bool is_labels(const Record& rec) {
    return rec[0] == 2 || rec[0] == 3;
}

} // namespace

std::uint8_t MS_ATTR(int index) {
    return index >= 0 && index < DS_ATTRCOUNT ? DS_ATTR[index] : DS_ATTR[0];
}

void MS_SCREENOP(std::span<const std::uint8_t, 12> op, bool answers) {
    const std::int16_t row = word(op, 2), col = word(op, 4), row2 = word(op, 6), col2 = word(op, 8);
    const std::uint8_t attr = MS_ATTR(op[10]);
    switch (op[0]) {
    case 0: DS_CLEARWINDOW(row, col, row2, col2, attr); break;
    case 1: DS_CLEARLINE(row, attr); break;
    case 2:
        DS_SETCURSOR(row, col);
        DS_CLEARREST('L', attr);
        break;
    case 3:
        DS_SETCURSOR(row, col);
        DS_CLEARREST('P', attr);
        break;
    case 4: DS_CLEARSCREEN(attr); break;
    case 5: DS_BEEP(); break;
    case 6: DS_CURSOR('Y'); break;
    case 7: DS_CURSOR('N'); break;
    case 8: DS_SETCURSOR(row, col); break;
    case 9: DS_CURSOR('S'); break;
    case 10: DS_CURSOR('R'); break;
    case 11: DS_CLEARWINDOW(23, 0, 23, 37, attr); break;
    case 12:
        // Help pages pass answers as false, so drawing them leaves the descriptor of a waiting
        // prompt untouched.
        if (answers) std::copy(op.begin() + 2, op.end(), MS_ANSWER.begin());
        break;
    default: break;
    }
}

void MS_SHOW(char type, std::int16_t n) {
    DS_CURSOR('S');
    int entry = n;
    if (type == 'P') {
        GL_CURPROMPT = n;
        entry = n + 300;
        // Prompt 5 uses entry 305, or 605 while option 6 is off. An alternative entry whose first
        // record is 1 is passed over in favour of the primary one.
        if (!GL_OPTIONS[6] && MS_ENTRY(n + 600).first != 1) entry = n + 600;
    } else if (type == 'F') {
        // The defaults go in before the script runs, so its label records can replace them.
        DS_DEFAULTBAR();
        DS_WRITEBAR(24, DS_DEFAULTLABELS);
        DS_NORMALBAR = DS_DEFAULTLABELS;
        DS_ALTBAR = DS_DEFAULTLABELS;
    } else if (type != 'S') {
        ER_FATAL(3006, 0, "Invalid Message Type - not F,S or P");
    }
    const MSGENTRY e = MS_ENTRY(entry);
    // The number reported is the index entry, not n: primary prompt 5 shows up as 305.
    if (e.first == 0) ER_FATAL(3007, entry, "No Message Contents defined");

    Record rec{};
    std::int32_t r = e.first;
    bool have = r <= e.last && MS_READRECORD(r, rec);
    while (have) {
        Record next{};
        // One record is read ahead so that a label record can see whether the next one continues
        // it. Past last nothing is read.
        bool have_next = r + 1 <= e.last && MS_READRECORD(r + 1, next);
        switch (rec[0]) {
        case 0: {
            const int count = std::min<int>(rec[2], kOpsMax);
            for (int i = 0; i < count; ++i)
                MS_SCREENOP(std::span<const std::uint8_t, 12>(rec.data() + 4 + 12 * i, 12), true);
            break;
        }
        case 1:
            DS_WRITEAT(word(rec, 2), word(rec, 4), MS_ATTR(rec[6]), text_at(rec, 8, kTextMax));
            break;
        case 2:
        case 3: {
            const std::uint8_t selector = rec[2];
            plat::rtl::PStr<80> joined(text_at(rec, 4, kLabelsMax));
            // Label records of the same bar join up, inside this script only.
            while (have_next && is_labels(next) && next[2] == selector) {
                joined.push_back(',');
                joined.append(text_at(next, 4, kLabelsMax));
                // The joined record counts as used up. If records 10 to 12 join, r ends at 12 and
                // next holds record 13, which is where the common step below goes on.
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
