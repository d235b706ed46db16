// MN005: EXEC of a program and the result lines. The texts are scripts 286-294 of
// MSFILE.DM; the numbers and names they leave room for are written here.
#include "menu/MN005.h"

#include <algorithm>

#include "base/DS000.h"
#include "base/MS001.h"
#include "platform/rtl/program_exit.h"

namespace {

// The cells left for a name or a slot text after its label.
void put(std::int16_t row, std::int16_t col, std::string_view text) {
    // Columns count from 0, so a text put at column 19 has 61 cells. col must not exceed 80, or
    // the negative difference becomes a huge size.
    const std::size_t room = static_cast<std::size_t>(80 - col);
    DS_WRITEAT(row, col, DS_ATTR[5], text.substr(0, std::min(text.size(), room)));
}

} // namespace

MNENDING MN_ENDING(const MNOUTCOME& outcome) {
    // Tested first, because code is still 0 after a failed EXEC and would pass for a normal end.
    if (outcome.err != 0) return MNENDING::NOTSTARTED;
    // Tested before the exit code, because the low byte then holds the signal: 0x0109 is signal 9,
    // not exit code 9.
    if (outcome.code & 0xFF00) return MNENDING::SIGNAL;
    switch (outcome.code & 0xFF) {
    case 0: return MNENDING::NORMAL;
    case 1: return MNENDING::ERROREXIT;
    case 3: return MNENDING::EXHAUSTED;
    default: return MNENDING::OTHERCODE;
    }
}

int MN_ENDNUMBER(const MNOUTCOME& outcome) {
    // Picks in the same order as MN_ENDING, so the number fits the wording beside it.
    return outcome.err != 0 ? outcome.err : outcome.code & 0xFF;
}

MNOUTCOME MN_RUN(const std::filesystem::path& bindir, std::string_view program,
                 std::string_view tail) {
    MNOUTCOME out;
    const std::string path = (bindir / program).string();
    out.err =
        plat::dos::exec(path, {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()});
    if (out.err == 0) {
        out.code = plat::dos::child_return_code();
        out.notes = plat::dos::child_notes();
        plat::rtl::add_closing_note(out.notes);
    }
    return out;
}

void MN_SHOWOUTCOME(std::string_view ran, const MNOUTCOME& outcome,
                    const std::optional<std::string>& slot1) {
    MS_SHOW('S', 286); // Last run
    if (!outcome.notes.empty()) {
        const std::string first = outcome.notes.substr(0, outcome.notes.find('\n'));
        DS_WRITEAT(18, 4, DS_ATTR[0], std::string_view(first).substr(0, 76));
    }
    put(19, 14, ran);
    const std::string number = std::to_string(MN_ENDNUMBER(outcome));
    switch (MN_ENDING(outcome)) {
    case MNENDING::NORMAL: MS_SHOW('S', 287); break;    // Ended normally
    case MNENDING::ERROREXIT: MS_SHOW('S', 288); break; // Ended through the error exit (code 1)
    case MNENDING::EXHAUSTED: MS_SHOW('S', 289); break; // Stopped: the key script ran out (code 3)
    case MNENDING::OTHERCODE:
        MS_SHOW('S', 290); // Ended with exit code
        put(20, 25, number);
        break;
    case MNENDING::SIGNAL:
        MS_SHOW('S', 291); // Stopped by signal
        put(20, 22, number);
        break;
    case MNENDING::NOTSTARTED:
        MS_SHOW('S', 292); // Could not be started, DOS error
        put(20, 36, number);
        break;
    }
    if (slot1) {
        MS_SHOW('S', 293); // Result slot 1
        if (slot1->empty())
            MS_SHOW('S', 294); // (empty)
        else
            put(21, 19, *slot1);
    }
}
