// kefu02: loading a screen block (text, display and input lines), running it through
// the line editor and the description editor with checks, help and pick lists, and
// storing its values as system defaults or extension values.
#include "pdeditor/kefu02.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "basex/DSX000.h"
#include "basex/DSX006.h"
#include "basex/DSX999.h"
#include "basex/EDX000.h"
#include "basex/KBX000.h"
#include "basex/KBX001.h"
#include "basex/cox000.h"
#include "basex/ctx000.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/program_exit.h"

// Draws a form block read from a form file, keeps its input lines in one shared table, edits them
// and writes the accepted values back through DML calls. FDF_LOADSCREEN has to run first: it fills
// FORMTABLE, returns the count and sets the set and item names that loading and storing both use.
// FDF_RUNSCREEN then loops over edit, check and move, and calls store_screen after a last walk has
// passed the whole table. The DML calls work on current records, so code that searches or climbs
// in between puts the earlier position back before it returns.
FORMTABLE_T FORMTABLE;
KEYSET NOLEADCHARS;

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;
using Area = std::array<std::uint8_t, 256>;

// Function keys as KBX_GETKEY returns them (scan code + 120).
constexpr KEYCODE F2 = 180, F3 = 181, F4 = 182, F9 = 187;

// The value binding of the last loaded screen.
std::string bound_set = "PDEXTENS", bound_item = "PDXVALUE";
// The type-99 value as loaded, against which a change is detected.
PStr<65> loaded_name;

std::uint8_t colour(int slot) {
    return COLOURTABLE[slot];
}

// Rows and columns count from 0 on a screen of 25 lines by 80 columns. Positions come straight
// from the form file, so a line that names row 25 or column -1 simply draws nothing.
bool on_screen(std::int16_t row, std::int16_t column) {
    return row >= 0 && row <= 24 && column >= 0 && column <= 79;
}

void write_at(std::int16_t row, std::int16_t column, std::uint8_t attr, std::string_view text) {
    if (on_screen(row, column) && !text.empty()) FMX_WRITE(row, column, attr, text);
}

void clear_field(std::int16_t row, std::int16_t column, std::int16_t width) {
    if (on_screen(row, column) && width > 0) FMX_CLEARFIELD(row, column, width);
}

// Strips blanks only, not tabs; a text of nothing but blanks comes back empty, which is why the
// npos case is tested before the substr.
std::string trimmed(std::string s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The set of an ITEM,SET path.
std::string set_of(std::string_view path) {
    // "PDSCDATE,PDSNAMES" gives "PDSNAMES"; a path without a comma gives an empty name.
    std::size_t comma = path.find(',');
    return comma == std::string_view::npos ? std::string()
                                           : trimmed(std::string(path.substr(comma + 1)));
}

// ---- Loading --------------------------------------------------------------------

// A display line: one item of the current owner or member of a set, or an extension
// value of the current object, in colour slot 5 when it was read with status 0.
void show_display(const fdf::DisplayLine& d) {
    // The letter's position in this string also picks the number handed to DBCHECKX: "R" is at 2,
    // so an owner item uses 1760 and a member item 1780. The string and both arrays must keep the
    // same order.
    static constexpr std::string_view kinds = "ICRDS";
    static constexpr std::int16_t owner_site[] = {1680, 1720, 1760, 1800, 1840};
    static constexpr std::int16_t member_site[] = {1700, 1740, 1780, 1820, 1860};
    std::size_t t = kinds.find(d.display);
    if (t == std::string_view::npos) return;
    Area buf{};
    DMLSTATUS st;
    if (d.source == 'O') {
        st = DBCHECKX(DML_GETOWNERITEM(d.path, buf), STATUSSET{0, 2, 4, 21}, owner_site[t]);
    } else if (d.source == 'M') {
        st = DBCHECKX(DML_GETMEMBERITEM(d.path, buf), STATUSSET{0, 2, 4, 22}, member_site[t]);
    } else if (d.source == 'C' && d.display == 'S') {
        // No current object (21) draws nothing, as a missing owner does for O and M.
        PStr<9> key(d.path);
        st = DBCHECKX(DML_FINDBYSORTKEY("PDEXTENS", key.bytes()), STATUSSET{0, 21, 255}, 1880);
        if (st == 0) st = DBCHECKX(DML_GETCURRENTITEM("PDXVALUE", buf), STATUSSET{0, 2, 4}, 1900);
    } else {
        // Source C is served for display S alone; other letters under C, and unknown sources, draw
        // nothing.
        return;
    }
    // The statuses listed in the calls above are tolerated, but a value is drawn for 0 alone,
    // since otherwise buf may hold nothing but its initial zeros.
    if (st != 0) return;
    std::string shown;
    switch (d.display) {
    // Two bytes, low byte first, read as signed: 2C 01 shows 300 and FF FF shows -1.
    case 'I': shown = std::to_string(static_cast<std::int16_t>(buf[0] | (buf[1] << 8))); break;
    case 'C': shown.assign(1, static_cast<char>(buf[0])); break;
    case 'R': {
        // The four bytes are put together low byte first and copied into the float with memcpy,
        // which avoids reading the buffer through a pointer of another type.
        std::uint32_t bits = static_cast<std::uint32_t>(buf[0]) | (buf[1] << 8) | (buf[2] << 16) |
                             (static_cast<std::uint32_t>(buf[3]) << 24);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        char text[64];
        // The width of 5 pads short numbers on the left, so 1.5 becomes " 1.50" and the trim
        // leaves "1.50".
        std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(v));
        shown = trimmed(text);
        break;
    }
    case 'D': shown.assign(reinterpret_cast<const char*>(buf.data()), lay::kPdscDateLen); break;
    default: {
        PStr<255> s;
        s.load(buf);
        shown = s.str();
    }
    }
    write_at(d.row, d.column, colour(fdf::kValueSlot), shown);
}

// An input line becomes entry count + 1 of the table; false when the table is full.
bool load_input(const std::string& line, std::uint8_t attr, char mode, std::int16_t& listrow,
                std::int16_t& count) {
    // Parsed into a local first, so a short line leaves the table and the count as they were.
    FORMFIELD f;
    if (!fdf::parse_input(line, f)) return true; // a short line is a comment
    // Tested after the parse, so comment-like short input lines beyond the thirtieth entry do not
    // make the block count as full.
    if (count >= fdf::kMaxFields) return false;
    // The value holds 65 characters; a wider field would show what cannot be kept.
    if (f.length > fdf::kValueCapacity) f.length = fdf::kValueCapacity;
    // Keeps the lowest input row on the screen: rows 4, 9 and 7 leave 9, to which FDF_LOADSCREEN
    // later adds 3.
    if (f.row > listrow) listrow = f.row;
    FORMFIELD& e = FORMTABLE[++count];
    e = f;
    // A description has no value in the table; its text lives in the CTX editor from here until
    // CTX_SAVE.
    if (e.type == fdf::type::kDescription) {
        CTX_LOAD(e.row, e.column, fdf::kDescBottom, attr);
    } else if (e.type == fdf::type::kNameItem) {
        Area buf{};
        DBCHECKX(DML_GETMEMBERITEM(e.text.view(), buf), STATUSSET{0}, 1920);
        e.value.load(buf);
        // name_change compares against this copy, so it has to be taken before the user can edit
        // the entry.
        loaded_name = e.value;
        std::uint8_t c = mode == 'I' ? colour(fdf::kValueSlot) : attr;
        if (c == colour(3)) clear_field(e.row, e.column, e.length);
        write_at(e.row, e.column, c, e.value.view());
        // Giving the entry back means the next input line overwrites it, and neither the editing
        // loop nor store_screen reaches the name in insert mode.
        if (mode == 'I') --count; // shown, but not entered
    } else if (!e.key.empty()) {
        // Status 255 is accepted as "no such key": the value then stays empty, as parse_input left
        // it, and storing may create the record later.
        DMLSTATUS st =
            DBCHECKX(DML_FINDBYSORTKEY(bound_set, e.key.bytes()), STATUSSET{0, 255}, 1940);
        if (st == 0) {
            Area buf{};
            DBCHECKX(DML_GETCURRENTITEM(bound_item, buf), STATUSSET{0}, 1960);
            e.value.load(buf);
            // A stored value wider than the field widens the field, so a length of 20 with 32
            // stored characters becomes 32 and the editor can show the whole value.
            if (static_cast<std::int16_t>(e.value.size()) > e.length)
                e.length = static_cast<std::int16_t>(e.value.size());
        }
        clear_field(e.row, e.column, e.length);
        write_at(e.row, e.column, attr, e.value.view());
    } else {
        // Without a key the field starts empty, and store_screen passes over it as well; its value
        // serves the callbacks only.
        clear_field(e.row, e.column, e.length);
    }
    return true;
}

// ---- Checks ---------------------------------------------------------------------

// The type-99 change check: a new name may not be a number nor another member's name.
// The search moves the set's current member, which is put back by database key.
std::int16_t name_change(const FORMFIELD& f) {
    // Has to come first: the search below would find the unchanged name on the edited record
    // itself and report it as in use.
    if (f.value == loaded_name) return 0;
    PStr<5> number;
    bool digits = false;
    COX_CHECKNUMBER(f.value.view(), number, digits);
    if (digits) return fdf::code::kNumber;
    // FILLER is let through before the search, so several members may carry it.
    if (f.value == "FILLER") return 0;
    std::string set = set_of(f.text.view());
    DBKEY edited = 0;
    DBCHECKX(DML_GETMEMBERDBKEY(set, edited), STATUSSET{0}, 1980);
    DMLSTATUS st =
        DBCHECKX(DML_FINDFIRSTWITH(f.text.view(), f.value.bytes()), STATUSSET{0, 255}, 2000);
    // Restored whether or not the name was found, because store_screen later reads and writes the
    // name through the set's current member.
    DBCHECKX(DML_FINDMEMBERBYDBKEY(set, edited), STATUSSET{0}, 2020);
    return st == 0 ? fdf::code::kNameInUse : 0;
}

// Names the cases in which check_field runs name_ok, which may rewrite the value; the two must be
// kept in step, or a rewritten name would stay on the screen in its typed form.
bool name_rule_runs(const FORMFIELD& f) {
    switch (f.type) {
    case fdf::type::kNameItem: return true;
    case fdf::type::kIdmsName:
    case fdf::type::kIdmsName11:
    case fdf::type::kName: return f.check != 0;
    default: return false;
    }
}

// The field's own check, the type-99 change check, then the program's.
std::int16_t check_one(FORMCHECK check, std::int16_t& field, std::int16_t& count, KEYCODE& key,
                       std::int16_t& screen, char& ctx) {
    // Bound before the program's check runs, since that check may change field.
    FORMFIELD& f = FORMTABLE[field];
    // Remembered before the check, because a value of blanks is trimmed to nothing and its place
    // on the screen still has to be redrawn.
    bool had_value = !f.value.empty();
    std::int16_t code = fdf::check_field(f, NOLEADCHARS);
    if (had_value && name_rule_runs(f)) {
        clear_field(f.row, f.column, f.length);
        write_at(f.row, f.column, colour(3), f.value.view());
    }
    if (code == 0 && f.type == fdf::type::kNameItem && !f.value.empty()) code = name_change(f);
    // Reached with code 0 only, so the program's check can rely on a value that has passed the
    // type check and, for a changed name, the search for duplicates.
    if (code == 0) code = check(field, count, key, screen, ctx);
    // Whatever the program left, the table has 30 entries.
    if (count > fdf::kMaxFields) count = fdf::kMaxFields;
    // The lower bound is applied first and the upper one only when there are fields, so a count of
    // 0 leaves field at 1 rather than 0.
    if (field < 1) field = 1;
    if (count >= 1 && field > count) field = count;
    return code;
}

void show_error(FORMMESSAGE message, std::int16_t code) {
    if (code == FDF_INVALIDNAME)
        FDF_SHOWERROR(code);
    else
        message(code);
}

// ---- Storing --------------------------------------------------------------------

// Today's date on the schema that owns the edited object (the current owner of
// PDEXTENS), found by walking up from the object; no object or no schema: nothing.
void stamp_schema() {
    // Zero stands for "no record" in all three keys.
    DBKEY object = 0, saved = 0, schema = 0;
    if (DBCHECKX(DML_GETOWNERDBKEY("PDEXTENS", object), STATUSSET{0, 21}, 2061) != 0) return;
    // The climb below moves the current record, so its key is kept for the last line; status 22
    // means there is nothing to put back.
    if (DBCHECKX(DML_GETCURRENTDBKEY(saved), STATUSSET{0, 22}, 2062) != 0) saved = 0;
    DBCHECKX(DML_FINDBYDBKEY(object), STATUSSET{0}, 2063);
    static constexpr std::string_view owning_sets[] = {"PDARES", "PDRECS", "PDSETS", "PDGROUPS",
                                                       "PDSK"};
    // Up to three records are tested: the object itself, its owner and that owner's owner. The
    // climb follows the first set in the list in which the current record has an owner.
    for (int depth = 0; depth < 3 && schema == 0; ++depth) {
        Area buf{};
        // Having a PDSCDATE item is what marks a record as the schema; status 4 means this record
        // is not it and the climb goes on.
        if (DBCHECKX(DML_GETCURRENTITEM("PDSCDATE", buf), STATUSSET{0, 4}, 2064) == 0) {
            DBCHECKX(DML_GETCURRENTDBKEY(schema), STATUSSET{0}, 2065);
            break;
        }
        bool up = false;
        for (std::string_view s : owning_sets)
            if (DBCHECKX(DML_FINDOWNEROFCURRENT(s), STATUSSET{0, 255}, 2066) == 0) {
                up = true;
                break;
            }
        if (!up) break;
    }
    if (schema != 0) {
        std::array<char, 10> today;
        COX_TODAY(today);
        // The item is read and written by a path through PDSNAMES, so the schema must first be
        // made the current member of that set.
        DBCHECKX(DML_FINDMEMBERBYDBKEY("PDSNAMES", schema), STATUSSET{0}, 2067);
        Area buf{};
        DBCHECKX(DML_GETMEMBERITEM("PDSCDATE,PDSNAMES", buf), STATUSSET{0}, 2060);
        // A date that is already today's is not written again, so repeated stores on one day
        // change the schema once.
        if (std::memcmp(buf.data(), today.data(), today.size()) != 0) {
            std::array<std::uint8_t, lay::kPdscDateLen> date;
            std::memcpy(date.data(), today.data(), date.size());
            DBCHECKX(DML_PUTMEMBERITEM("PDSCDATE,PDSNAMES", date), STATUSSET{0}, 2080);
        }
    }
    if (saved != 0) DBCHECKX(DML_FINDBYDBKEY(saved), STATUSSET{0, 255}, 2068);
}

// The search result and the value decide together: found and filled updates, found and empty
// deletes, not found and filled creates, not found and empty does nothing. The search also makes
// the member current for the update and the delete.
void store_value(FORMFIELD& f, std::int16_t screen) {
    DMLSTATUS st = DBCHECKX(DML_FINDBYSORTKEY(bound_set, f.key.bytes()), STATUSSET{0, 255}, 2140);
    if (st == 0 && !f.value.empty()) {
        Area buf{};
        DBCHECKX(DML_GETCURRENTITEM(bound_item, buf), STATUSSET{0}, 2160);
        // Read back and compared so that an unchanged value causes no write.
        PStr<65> stored;
        stored.load(buf);
        if (!(stored == f.value))
            DBCHECKX(DML_PUTCURRENTITEM(bound_item, f.value.bytes()), STATUSSET{0}, 2180);
    } else if (st == 0) {
        DBCHECKX(DML_DELETEMEMBER(bound_set), STATUSSET{0, 255}, 2200);
    } else if (!f.value.empty() && screen == 1) {
        // The key is shortened in the table entry itself, not just in the new record.
        f.key.assign(f.key.view().substr(0, lay::kSysKeyLen));
        // The record image starts as zeros and gets key and value at their layout offsets, so
        // bytes between and after them are defined.
        std::array<std::uint8_t, lay::kSysParamSize> data{};
        PStr<lay::kSysKeyLen> key(f.key.view());
        std::copy(key.bytes().begin(), key.bytes().end(), data.begin() + lay::kSysKey);
        std::copy(f.value.bytes().begin(), f.value.bytes().end(), data.begin() + lay::kSysVal);
        DBCHECKX(DML_CREATERECORD("SYSPARAM", data), STATUSSET{0}, 2240);
    } else if (!f.value.empty()) {
        std::array<std::uint8_t, lay::kPdExtenSize> data{};
        std::copy(f.key.bytes().begin(), f.key.bytes().end(), data.begin() + lay::kPdxType);
        std::copy(f.value.bytes().begin(), f.value.bytes().end(), data.begin() + lay::kPdxValue);
        DBCHECKX(DML_CREATERECORD("PDEXTEN", data), STATUSSET{0}, 2220);
    }
}

void store_screen(std::int16_t screen, std::int16_t count) {
    // Runs before the values are stored and whether or not one of them has changed; screen 1 holds
    // system defaults and has no schema to stamp.
    if (screen != 1) stamp_schema();
    for (std::int16_t i = 1; i <= count; ++i) {
        FORMFIELD& f = FORMTABLE[i];
        if (f.type == fdf::type::kDescription) {
            CTX_SAVE();
        } else if (f.type == fdf::type::kNameItem) {
            Area buf{};
            // The name is reached through the set's current member, the position that name_change
            // restores after its search.
            DBCHECKX(DML_GETMEMBERITEM(f.text.view(), buf), STATUSSET{0}, 2100);
            PStr<65> stored;
            stored.load(buf);
            if (!(stored == f.value))
                DBCHECKX(DML_PUTMEMBERITEM(f.text.view(), f.value.bytes()), STATUSSET{0}, 2120);
        } else if (!f.key.empty()) {
            store_value(f, screen);
        }
    }
}

} // namespace

// ---- Interfaces ---------------------------------------------------------------------

void FDF_LOADSCREEN(plat::rtl::TextFile& f, char kind, std::int16_t screen, std::uint8_t attr,
                    char mode, std::int16_t& listrow, std::int16_t& count) {
    // Cleared before anything can return, so a help form leaves both at 0.
    listrow = 0;
    count = 0;
    // The reader only searches forward, so the file goes back to its start before each search.
    f.reset();
    fdf::BlockReader block([&f](std::string& line) { return f.read_line(line, 255); });
    if (!block.find(screen, kind)) {
        std::int16_t code = FDF_NOSCREEN;
        FDF_SHOWERROR(code);
        count = -1;
        return;
    }
    // A help form sets this binding too; it is loaded with the number of the running screen, so
    // the names come out the same and storing afterwards is not affected.
    if (screen == 1) {
        bound_set = "V0300";
        bound_item = "SYSVAL";
    } else {
        bound_set = "PDEXTENS";
        bound_item = "PDXVALUE";
    }
    bool entry = kind == 'E';
    // An entry form replaces the screen, while a help form is drawn over a saved copy that is put
    // back after Esc.
    if (entry)
        FMX_CLS();
    else
        DSX_SAVESCREEN();
    std::string line;
    bool full = false;
    while (!full && block.body(line)) {
        switch (fdf::line_kind(line)) {
        case fdf::Line::Text: {
            fdf::TextLine t;
            if (fdf::parse_text(line, t))
                write_at(t.row, t.column, colour(fdf::text_slot(t.attribute)), t.text);
            break;
        }
        case fdf::Line::Display: {
            fdf::DisplayLine d;
            if (fdf::parse_display(line, d)) show_display(d);
            break;
        }
        case fdf::Line::Input:
            // Input lines of a help form are skipped, which keeps FORMTABLE intact for the screen
            // being edited underneath.
            if (entry) full = !load_input(line, attr, mode, listrow, count);
            break;
        default: break;
        }
    }
    if (!entry) {
        KBX_GETKEY(KEYSET{KBX_ESC});
        DSX_RESTORESCREEN();
        return;
    }
    std::int16_t code = 0;
    if (full) {
        // A user can name any form file: a block with more than 30 input lines is
        // refused. It was found and has moved the binding, so the count is 0, as for a
        // block without input lines; -1 stays for a missing block.
        code = FDF_TOOMANY;
        count = 0;
        listrow = 0;
    } else if (count > 0) {
        listrow = static_cast<std::int16_t>(listrow + 3);
    } else {
        code = FDF_NOINPUT;
        listrow = 0;
    }
    if (code) FDF_SHOWERROR(code);
}

KEYCODE FDF_RUNSCREEN(FORMMESSAGE message, FORMPICK pick, FORMCHECK check, std::int16_t& screen,
                      char& ctx, plat::rtl::TextFile& f, std::int16_t& listrow, std::int16_t& field,
                      std::int16_t& count) {
    // Covers both 0 and the -1 of a missing block; pick is not called in this case.
    if (count < 1) return KBX_ESC;
    // The description editor gets a smaller set: Enter, the arrows and F1 are not among the keys
    // that end it.
    KEYSET ends{KBX_TAB, KBX_ENTER, KBX_ESC, KBX_SHIFTTAB, KBX_F1, F9, KBX_UP, KBX_DOWN};
    KEYSET desc_ends{KBX_TAB, KBX_ESC, KBX_SHIFTTAB, F9};
    if (screen == 1) ends.insert(F2);
    if (screen == 3) {
        ends += KEYSET{F3, F4};
        desc_ends += KEYSET{F3, F4};
    }
    // The keys that may go on to checking and moving. Esc, F1 and F2 are dealt with before this
    // set is asked.
    const KEYSET moves{KBX_TAB, KBX_ENTER, KBX_SHIFTTAB, F3, F4, F9, KBX_UP, KBX_DOWN};
    std::int16_t pick_status = -1;
    KBX_UPPERON();
    if (count > fdf::kMaxFields) count = fdf::kMaxFields;
    if (field < 1 || field > count) field = 1;
    for (;;) {
        // Fetched anew on each turn, because a move or a callback may have changed field.
        FORMFIELD& cur = FORMTABLE[field];
        KEYCODE k = 0;
        if (cur.type == fdf::type::kDescription) {
            // Descriptions are typed in mixed case; upper case is switched back on at once for the
            // line fields.
            KBX_UPPEROFF();
            k = CTX_EDIT(desc_ends);
            KBX_UPPERON();
        } else {
            std::string text = cur.value.str();
            std::int16_t position = 0; // after the last character
            EDX_EDITLINE(cur.row, cur.column, cur.length, text, position, k, cur.valid, ends,
                         colour(3));
            cur.value.assign(text);
        }
        // Kept apart from k, which pick and check may change. If F2 on the last field is turned
        // into Enter by pick, the screen is accepted as by Enter but F2 is returned.
        const KEYCODE e = k;
        if (k == KBX_ESC) {
            pick_status = 1;
            pick(field, listrow, ctx, screen, pick_status, k);
            return KBX_ESC;
        }
        if (k == KBX_F1) {
            // Throwaway variables, so the help form does not overwrite listrow and count of the
            // running screen.
            std::int16_t help_row = 0, help_count = 0;
            FDF_LOADSCREEN(f, 'H', screen, colour(3), ' ', help_row, help_count);
            continue;
        }
        if (k == F2) {
            pick(field, listrow, ctx, screen, pick_status, k);
            // Unless pick turned the key into Enter, editing resumes in the same field. With Enter
            // the picked value is redrawn and then checked like a typed one.
            if (k != KBX_ENTER) continue;
            FORMFIELD& picked = FORMTABLE[field];
            clear_field(picked.row, picked.column, picked.length);
            write_at(picked.row, picked.column, colour(3), picked.value.view());
        }
        if (!moves.contains(k)) continue;
        // Going backwards skips the check, so an unfinished field can be left; the walk before
        // storing still catches it.
        if (k != KBX_UP && k != KBX_SHIFTTAB) {
            if (std::int16_t code = check_one(check, field, count, k, screen, ctx)) {
                show_error(message, code);
                continue;
            }
        }
        bool accept = false;
        switch (k) {
        // Tab and Shift-Tab wrap round: with 5 fields Tab goes from 5 to 1 and Shift-Tab from 1 to
        // 5. Up stops at 1, and Enter or Down on the last field accepts the screen.
        case KBX_TAB: field = field >= count ? 1 : static_cast<std::int16_t>(field + 1); break;
        case KBX_SHIFTTAB: field = field <= 1 ? count : static_cast<std::int16_t>(field - 1); break;
        case KBX_UP:
            if (field > 1) --field;
            break;
        case KBX_ENTER:
        case KBX_DOWN:
            if (field >= count)
                accept = true;
            else
                ++field;
            break;
        // Also taken when the program's check left a key in k that has no case here.
        default: accept = true; break; // F3, F4, F9
        }
        if (!accept) continue;
        // Every field again, in order; a check that moves the field does not move this walk.
        std::int16_t failed = 0;
        // Fields passed by Up or Shift-Tab, or never visited, get their check here. The count is
        // read again on each step, as a check may change it.
        for (std::int16_t i = 1; i <= count && !failed; ++i) {
            std::int16_t at = i;
            if (std::int16_t code = check_one(check, at, count, k, screen, ctx)) {
                show_error(message, code);
                failed = i;
            }
        }
        if (failed) {
            // Editing resumes in the first field that failed, and nothing has been stored yet.
            field = failed;
            continue;
        }
        field = count;
        pick_status = 1;
        // pick is told that the run is over before the values are stored, so what it does to the
        // table at this point is still saved.
        pick(field, listrow, ctx, screen, pick_status, k);
        store_screen(screen, count);
        return e;
    }
}

void FDF_SHOWERROR(std::int16_t& code) {
    const char* text = nullptr;
    switch (code) {
    case FDF_INVALIDNAME: text = "B 144 Invalid IDMS name"; break;
    case FDF_NOINPUT: text = "B 145 No input fields found"; break;
    case FDF_NOSCREEN: text = "B 146 Screen details not found in FDF"; break;
    case FDF_TOOMANY: text = "B 149 More than 30 input fields in FDF"; break;
    default: FMX_ERROR(code); return;
    }
    // A form file the program cannot use keeps it from its job.
    if (code == FDF_NOSCREEN || code == FDF_TOOMANY) plat::rtl::report_failure(text);
    FMX_TELL(std::string(text) + " \x11\xD9");
}
