// MSX000: MSFILE.KV, its index of 900 entries held in memory, and the screen
// scripts of its text and operation records (layout of korvdata_layout.h).
#include "basex/MSX000.h"

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX004.h"
#include "basex/DSX999.h"
#include "basex/KBX001.h"
#include "platform/files/korvdata_layout.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"

#include <array>
#include <optional>
#include <string>

namespace {

namespace sc = korvdata::layout::script;
namespace mf = korvdata::layout::msfile;
using Record = std::array<std::uint8_t, mf::record_size>;

// Record numbers from 1, both ends included. A first below 1 marks an empty entry.
struct Entry {
    std::int16_t first = 0, last = 0;
};

// Empty until MSX_INIT fills it. open_file uses it without a test, so MSX_INIT has to run before.
std::optional<plat::rtl::TypedFile> kvfile;
// Element 0 is unused, so a message number is its own index.
std::array<Entry, mf::entries + 1> index; // entries 1 to 900
// Keeps its value from one message to the next; a script without the answer operation leaves the
// earlier count for MSX_ASK.
std::int16_t answers = 0;                 // of the last operation 12 shown

std::int16_t word(const Record& rec, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(rec, at));
}

// Record r (from 1); false when it is not in the file.
bool read_record(std::int32_t r, Record& rec) {
    // Also covers a call before MSX_INIT or after MSX_CLOSE, which then reads as a missing record.
    if (!kvfile || !kvfile->is_open() || r < 1) return false;
    if (static_cast<std::uint32_t>(r) > kvfile->size()) {
        kvfile->io_result();
        return false;
    }
    // Records count from 1 here but seek counts from 0, so record 1 is at position 0.
    kvfile->seek(static_cast<std::uint32_t>(r - 1));
    kvfile->read(rec);
    return kvfile->io_result() == 0;
}

// The attribute of a colour slot; none for a slot outside the table.
std::optional<std::uint8_t> slot_colour(std::int16_t slot) {
    // The slot comes straight from the file, so it is checked before it indexes COLOURTABLE.
    // Callers draw nothing when no colour comes back.
    if (slot < 0 || slot >= DSX_COLOURSLOTS) return std::nullopt;
    return COLOURTABLE[slot];
}

void show_text(const Record& rec) {
    const auto colour = slot_colour(word(rec, sc::text_attr));
    if (!colour) return;
    // The length byte may claim more than the field holds; the limit keeps the copy inside the
    // text field.
    const std::size_t len = std::min<std::size_t>(rec[sc::text], mf::text_capacity_kv);
    const std::string text(reinterpret_cast<const char*>(rec.data() + sc::text + 1), len);
    DSX_WRITE(word(rec, sc::text_row), word(rec, sc::text_column), *colour, text);
}

void run_operation(const Record& rec, std::size_t at) {
    const int code = rec[at + sc::op_code];
    const std::int16_t row = word(rec, at + sc::op_row), column = word(rec, at + sc::op_column);
    const std::int16_t row2 = word(rec, at + sc::op_row2), column2 = word(rec, at + sc::op_column2);
    const std::int16_t last = word(rec, at + sc::op_attr);
    // The operations in this first switch need no colour and return here, so whatever their
    // attribute field holds cannot suppress them. All other codes go on to the colour lookup.
    switch (code) {
    case sc::op_beep: DSX_BEEP(); return;
    case sc::op_show_cursor: DSX_SHOWCURSOR(); return;
    case sc::op_hide_cursor: DSX_HIDECURSOR(); return;
    case sc::op_goto: DSX_GOTO(row, column); return;
    case sc::op_save_cursor: DSX_SAVECURSOR(); return;
    case sc::op_restore_cursor: DSX_RESTORECURSOR(); return;
    case sc::op_answer: answers = word(rec, at + sc::op_answers); return;
    default: break;
    }
    const auto colour = slot_colour(last);
    if (!colour) return;
    switch (code) {
    case sc::op_clear_window: DSX_CLEARAREA(row, column, row2, column2, *colour); break;
    case sc::op_clear_line: DSX_CLEARLINE(row, *colour); break;
    case sc::op_clear_eol:
        // The clearing starts at the cursor, so the cursor has to be moved first; it is not put
        // back afterwards.
        DSX_GOTO(row, column);
        DSX_CLEARTOEOL(*colour);
        break;
    case sc::op_clear_eop:
        DSX_GOTO(row, column);
        DSX_CLEARTOEOP(*colour);
        break;
    case sc::op_clear_screen: DSX_CLS(*colour); break;
    // The message area is fixed at row 23, columns 0 to 37; the coordinates in the record are
    // ignored.
    case sc::op_clear_message: DSX_CLEARAREA(23, 0, 23, 37, *colour); break;
    default: break;
    }
}

void run_operations(const Record& rec) {
    // The count is a signed byte: 200 reads as -56 and runs no operation, while a positive count
    // above max_ops is cut to it.
    int count = static_cast<std::int8_t>(rec[sc::op_count]);
    if (count > mf::max_ops) count = mf::max_ops;
    for (int k = 0; k < count; ++k)
        run_operation(rec, sc::ops + sc::op_size * static_cast<std::size_t>(k));
}

[[noreturn]] void missing() {
    plat::rtl::error_exit("Message file missing", 5000, 0);
}

bool open_file(const std::string& name) {
    if (kvfile->is_open()) kvfile->close();
    // Drops any status left by the close, so that the result tested below belongs to assign and
    // reset.
    kvfile->io_result();
    kvfile->assign(name);
    kvfile->reset(plat::dos::Access::Read);
    return kvfile->io_result() == 0;
}

} // namespace

void MSX_INIT(std::int16_t) {
    // A repeated call returns here and leaves an already open file as it is.
    if (kvfile) return;
    kvfile.emplace(mf::record_size, plat::rtl::OnIoError::SetResult);
}

void MSX_OPEN(std::string_view home) {
    MSX_INIT(0);
    index = {};
    const std::string name = std::string(home) + "\\MSFILE.KV";
    if (!open_file(name)) missing();
    // A file shorter than its index reads as missing.
    if (kvfile->size() < static_cast<std::uint32_t>(mf::index_records)) {
        kvfile->close();
        missing();
    }
    Record rec{};
    for (int e = 1; e <= mf::entries; ++e) {
        // One record holds slots_per_record entries, so it is read only when e reaches the first
        // slot of a record; rec then serves the following entries. This relies on e rising by one
        // from 1.
        if ((e - 1) % mf::slots_per_record == 0 && !read_record(mf::index_record(e), rec)) {
            kvfile->close();
            missing();
        }
        const std::size_t at = mf::slot_offset(e);
        index[static_cast<std::size_t>(e)] = {word(rec, at + mf::slot_first),
                                              word(rec, at + mf::slot_last)};
    }
    kvfile->close();
    // This second opening stays in force: MSX_SHOW reads its records from the file on demand,
    // until MSX_CLOSE.
    if (!open_file(name)) missing();
}

void MSX_CLOSE() {
    if (kvfile && kvfile->is_open()) kvfile->close();
}

void MSX_SHOW(std::int16_t n) {
    if (n < 1 || n > mf::entries) return;
    const Entry e = index[static_cast<std::size_t>(n)];
    if (e.first < 1) return;
    Record rec;
    // The counter is 32 bits wide because last can be 32767; a 16-bit counter could never pass
    // that value and the loop would not end.
    for (std::int32_t r = e.first; r <= e.last; ++r) {
        // An unreadable record ends the message, but what earlier records drew stays on the
        // screen.
        if (!read_record(r, rec)) return;
        if (rec[sc::kind] == sc::kind_text)
            show_text(rec);
        else if (rec[sc::kind] == sc::kind_ops)
            run_operations(rec);
    }
}

void MSX_ASK(std::int16_t n, char& answer) {
    DSX_HIDECURSOR();
    // Has to run before the allowed set is built, because the script's answer operation sets the
    // count used below.
    MSX_SHOW(n);
    KEYSET allowed{KBX_ESC};
    // With 3 answers the set is Esc, A to C and a to c. A count of 0 or less leaves Esc alone, and
    // 26 is the upper limit.
    for (int k = 0; k < answers && k < 26; ++k) {
        allowed.insert('A' + k);
        allowed.insert('a' + k);
    }
    KEYCODE key = KBX_GETKEY(allowed);
    // Folds here whatever KBX_STATE.upper says: "b" (98) becomes "B" (66). Esc (27) passes
    // unchanged.
    if (key >= 'a' && key <= 'z') key = static_cast<KEYCODE>(key - 32);
    answer = static_cast<char>(key);
    DSX_SHOWCURSOR();
}
