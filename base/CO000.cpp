// CO000: status check, references, names, words, date and time, system defaults.
// The defaults and next-reference routines test their statuses themselves.
#include "base/CO000.h"

#include "base/ER000.h"
#include "base/SC000.h"
#include "base/SYSDEF.h"
#include "base/XI000.h"
#include "platform/dos/dos.h"

#include <cstring>
#include <string>

namespace {

namespace st = plat::dbm::status;

// Writes the last two decimal digits of v with a leading zero and no terminator, so 7 gives "07"
// and 2024 gives "24".
void put2(char* at, int v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
}

} // namespace

// A status above 255 cannot be an element of the set, so it takes the fatal path whatever the
// caller accepts. ER_FATAL does not return, so no return statement follows it.
DMLSTATUS CO_CHECKSTATUS(DMLSTATUS status, const STATUSSET& accepted) {
    if (status <= 255 && accepted.contains(status)) return status;
    DML_ERRORSTOP();
    ER_FATAL(5, status, "Unexpected database status code");
}

// Blanks pass in any position and are kept: "12" becomes "   12", while "12 " becomes "  12 ".
void CO_FORMATREF(std::string_view source, PStr<5>& target, bool& ok) {
    ok = !source.empty() && source.size() <= 5;
    for (char c : source)
        if (c != ' ' && (c < '0' || c > '9')) ok = false;
    if (!ok) return;
    // The length test above keeps this unsigned subtraction from wrapping round.
    std::string t(5 - source.size(), ' ');
    t += source;
    target.assign(t);
}

void CO_INCREF(PStr<5>& ref) {
    if (!SYSDEF_INCREF(ref)) ER_FATAL(10, 0, "Reference number overflow");
}

void CO_NEXTREF(const PStr<8>& set, const PStr<8>& item, PStr<5>& ref) {
    DBKEY saved = 0;
    // Finding the last member moves the set's current member, so its database key is noted first.
    const bool had_member = DML_HASMEMBER(set) == st::kOk;
    if (had_member) {
        DMLSTATUS s = DML_GETMEMBERDBKEY(set, saved);
        if (s != st::kOk) ER_FATAL(9, s, "CO_NEXTREF database error");
    }
    // Both normal exits call this. The error branches need not, because ER_FATAL ends the program.
    // Without an earlier current member there is nothing to go back to.
    auto restore = [&] {
        if (!had_member) return;
        DMLSTATUS s = DML_FINDMEMBERBYDBKEY(set, saved);
        if (s != st::kOk) ER_FATAL(9, s, "CO_NEXTREF database error");
    };

    DMLSTATUS s = DML_FINDLASTMEMBER(set);
    if (s == st::kNone) {
        ref.assign("    1");
        restore();
        return;
    }
    if (s != st::kOk) ER_FATAL(9, s, "CO_NEXTREF database error");

    std::array<std::uint8_t, 6> area{};
    // The item is asked for as "item,set". The members are not compared: the last one is taken to
    // hold the highest reference, so the set's order matters. A last reference of "   41" gives "
    // 42".
    s = DML_GETMEMBERITEM(CO_JOINNAMES(item, set), area);
    if (s != st::kOk) ER_FATAL(9, s, "CO_NEXTREF database error");
    ref.load(area);
    CO_INCREF(ref);
    restore();
}

void CO_TODAY(std::array<char, 10>& date) {
    const std::uint16_t format = plat::dos::country_info().date_format;
    REGBLOCK r;
    // DOS function 2Ah returns the year in CX, the month in DH and the day in DL.
    r.ax = 0x2A00;
    XI_INTR(0x21, r);
    const int year = r.cx, month = r.dh(), day = r.dl();

    // The slashes go in first and the digits then overwrite all but two of them. For 7 March 2024,
    // format 0 gives "03/07/2024", 1 gives "07/03/2024" and 2 gives "2024/03/07"; other formats
    // leave ten slashes.
    date.fill('/');
    char y[4] = {static_cast<char>('0' + year / 1000 % 10),
                 static_cast<char>('0' + year / 100 % 10), static_cast<char>('0' + year / 10 % 10),
                 static_cast<char>('0' + year % 10)};
    switch (format) {
    case 0:
        put2(&date[0], month);
        put2(&date[3], day);
        std::memcpy(&date[6], y, 4);
        break;
    case 1:
        put2(&date[0], day);
        put2(&date[3], month);
        std::memcpy(&date[6], y, 4);
        break;
    case 2:
        std::memcpy(&date[0], y, 4);
        put2(&date[5], month);
        put2(&date[8], day);
        break;
    default: break;
    }
}

void CO_NOW(std::array<char, 9>& time) {
    // One reading supplies all three parts, so they belong to the same moment.
    const plat::dos::Time t = plat::dos::now();
    time = {' ', '0', '0', ':', '0', '0', ':', '0', '0'};
    put2(&time[1], t.hour);
    put2(&time[4], t.minute);
    put2(&time[7], t.second);
}

// The capacity is 8 + 1 + 8, enough for two full names and the comma.
PStr<17> CO_JOINNAMES(const PStr<8>& a, const PStr<8>& b) {
    PStr<17> r(a.view());
    r.push_back(',');
    r.append(b.view());
    return r;
}

// Two characters and the six appended fill the eight of an item name: a record starting with "RL"
// gives "RLNAME  ".
PStr<8> CO_NAMEITEM(const PStr<8>& record) {
    PStr<8> r(record.view().substr(0, 2));
    r.append("NAME  ");
    return r;
}

PStr<8> CO_REFITEM(const PStr<8>& record) {
    PStr<8> r(record.view().substr(0, 2));
    r.append("REF   ");
    return r;
}

std::int16_t CO_RECTYPE(const PStr<8>& record) {
    const std::string_view p = record.view().substr(0, 2);
    if (p == "RL") return 1;
    if (p == "RF") return 2;
    if (p == "EN") return 3;
    if (p == "ED") return 4;
    if (p == "RE") return 5;
    if (p == "DI") return 6;
    if (p == "DS") return 7;
    return 0;
}

// "PUMP_{SPARE}" gives "PUMP" and "SPARE". Both parts are views into name, so base must be a
// different object from name: it is written before the qualifier is copied.
void CO_SPLITNAME(const PStr<31>& name, PStr<31>& base, PStr<31>& qualifier) {
    const std::string_view n = name.view();
    const std::size_t brace = n.find('{');
    if (brace == std::string_view::npos) {
        base = name;
        qualifier.clear();
        return;
    }
    std::string_view b = n.substr(0, brace);
    while (!b.empty() && b.back() == '_')
        b.remove_suffix(1);
    std::string_view q = n.substr(brace + 1);
    // The last character is dropped as the closing brace without being compared. The empty test
    // covers a name that ends in "{".
    if (!q.empty()) q.remove_suffix(1);
    while (!q.empty() && q.front() == '_')
        q.remove_prefix(1);
    while (!q.empty() && q.back() == '_')
        q.remove_suffix(1);
    base.assign(b);
    qualifier.assign(q);
}

// The joining characters take three places, so base and qualifier fit whole only up to 28
// characters together.
PStr<31> CO_BUILDNAME(const PStr<31>& base, const PStr<31>& qualifier) {
    PStr<31> r = base;
    if (!qualifier.empty()) {
        r.append("_{");
        r.append(qualifier.view());
        r.append("}");
    }
    return r;
}

// Positions count from 1 and 0 means none. For word 2 of "AB  CDE F", pos goes 1, 3, 5 and end is
// 8, giving three characters from offset 4. The result is a view into the caller's line and lives
// no longer than that text.
std::string_view CO_WORD(std::string_view line, std::int16_t n) {
    line = line.substr(0, 255);
    std::int16_t pos = SC_NEXTNONBLANK(line, 1);
    while (n > 1 && pos != 0) {
        pos = SC_NEXTBLANK(line, pos);
        pos = SC_NEXTNONBLANK(line, pos);
        --n;
    }
    // With n below 1 the loop is skipped and pos stands on the first word, so n is tested here
    // too.
    if (pos == 0 || n < 1) return {};
    const std::int16_t end = SC_NEXTBLANK(line, pos);
    return line.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(end - pos));
}

void CO_GETDEFAULT(const PStr<5>& key, PStr<65>& value) {
    const DMLSTATUS s = SYSDEF_GET(key, value);
    // kNone is an ordinary outcome here, a default that is not set; other failures are fatal.
    if (s != st::kOk && s != st::kNone) ER_FATAL(17, s, "CO_GETDEFAULT database error");
}

void CO_SETDEFAULT(const PStr<65>& value, const PStr<5>& key) {
    const DMLSTATUS s = SYSDEF_SET(value, key);
    if (s != st::kOk && s != st::kNone) ER_FATAL(18, s, "CO_SETDEFAULT database error");
}
