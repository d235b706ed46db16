// cox000: the second generation's status checks and common routines; every
// unexpected status ends the run through FMX_FATAL.
#include "basex/cox000.h"

#include "base/SYSDEF.h"
#include "basex/FMX000.h"
#include "basex/STX000.h"
#include "basex/XIX000.h"
#include "platform/dos/dos.h"

#include <string>

using plat::rtl::PStr;

namespace {

namespace st = plat::dbm::status;

// Calls DML_ERRORSTOP before the fatal exit, since nothing after FMX_FATAL runs. A full database
// gets its own wording, such as "DBCHECK - Database full".
[[noreturn]] void status_fatal(std::int16_t code, DMLSTATUS status, std::string_view check) {
    DML_ERRORSTOP();
    const std::string text =
        std::string(check) +
        (status == st::kFull ? " - Database full" : " - Unexpected database status code");
    FMX_FATAL(code, static_cast<std::int16_t>(status), text);
}

// Writes the last two decimal digits with a leading zero: 7 gives "07" and 2024 gives "24". put4
// relies on the dropped hundreds for its second half.
void put2(char* at, int v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
}

void put4(char* at, int v) {
    put2(at, v / 100);
    put2(at + 2, v);
}

} // namespace

DMLSTATUS DBCHECK(DMLSTATUS status, const STATUSSET& accepted) {
    // The set can hold only byte values, so a status above 255 is refused before the lookup.
    if (status <= 255 && accepted.contains(status)) return status;
    status_fatal(5, status, "DBCHECK");
}

DMLSTATUS DBCHECKX(DMLSTATUS status, const STATUSSET& accepted, std::int16_t site) {
    if (status <= 255 && accepted.contains(status)) return status;
    status_fatal(site, status, "DBCHECKX");
}

void COX_CHECKNUMBER(std::string_view text, PStr<5>& out, bool& ok) {
    ok = !text.empty() && text.size() <= 5;
    for (char c : text)
        if (c < '0' || c > '9') ok = false;
    // Leaving here also protects the padding below, where 5 minus a longer size would wrap to a
    // huge count.
    if (!ok) return;
    // "42" becomes three blanks and "42", always five characters.
    std::string t(5 - text.size(), ' ');
    t += text;
    out.assign(t);
}

void COX_TODAY(std::array<char, 10>& date) {
    const std::uint16_t format = plat::dos::country_info().date_format;
    // DOS function 2Ah returns the year in CX, the month in DH and the day in DL.
    XIX_REGS.ax = 0x2A00;
    XI_INTR(0x21, XIX_REGS);
    const int year = XIX_REGS.cx, month = XIX_REGS.dh(), day = XIX_REGS.dl();
    // These dashes are the whole result for an unknown format; the known formats overwrite all ten
    // characters.
    date.fill('-');
    if (format > 2) return;
    if (format == 2) {
        put4(&date[0], year);
        put2(&date[5], month);
        put2(&date[8], day);
        date[4] = date[7] = '/';
        return;
    }
    const bool day_first = format == 1;
    // 1 May 2024 gives "05/01/2024" in format 0 and "01/05/2024" in format 1.
    put2(&date[0], day_first ? day : month);
    put2(&date[3], day_first ? month : day);
    put4(&date[6], year);
    date[2] = date[5] = '/';
}

std::string_view COX_WORDVIEW(std::string_view line, std::int16_t n) {
    std::int16_t pos;
    STX_WORDSTART(line, 1, pos);
    // Each round steps past one word and the separators after it. For "run  fast" and n = 2, pos
    // goes from 1 to 4 to 6. After the last word WORDSTART gives 0, which ends the loop.
    while (n > 1 && pos != 0) {
        STX_WORDEND(line, pos, pos);
        STX_WORDSTART(line, pos, pos);
        --n;
    }
    if (pos == 0) return {};
    std::int16_t end;
    STX_WORDEND(line, pos, end);
    return line.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(end - pos));
}

namespace cox {

void CO_NEXTREF(const PStr<8>& set, const PStr<8>& item, PStr<5>& ref) {
    // Besides testing for an empty set, this makes the last member current, and DML_GETMEMBERITEM
    // below reads from it. The result is the highest reference plus one only if the set is kept in
    // reference order.
    DMLSTATUS s = DML_FINDLASTMEMBER(set);
    if (s == st::kNone) {
        ref.assign("    1");
        return;
    }
    if (s != st::kOk) FMX_FATAL(9, static_cast<std::int16_t>(s), "CO_NEXTREF database error");
    // The item is named "item,set"; 17 is two names of 8 and the comma.
    PStr<17> name(item.view());
    name.push_back(',');
    name.append(set.view());
    // One length byte and the five characters of the reference.
    std::array<std::uint8_t, 6> area{};
    s = DML_GETMEMBERITEM(name, area);
    if (s != st::kOk) FMX_FATAL(9, static_cast<std::int16_t>(s), "CO_NEXTREF database error");
    ref.load(area);

    // ref already holds the last member's reference and is raised in place; a failure here means
    // there is no next number.
    if (!SYSDEF_INCREF(ref)) FMX_FATAL(10, 0, "Reference number overflow");
}

void CO_GETDEFAULT(const PStr<5>& key, PStr<65>& value) {
    const DMLSTATUS s = SYSDEF_GET(key, value);
    // A default that is not set is a normal result, so only other statuses are fatal.
    if (s != st::kOk && s != st::kNone)
        FMX_FATAL(17, static_cast<std::int16_t>(s), "CO_GETDEFAULT database error");
}

void CO_SETDEFAULT(const PStr<65>& value, const PStr<5>& key) {
    const DMLSTATUS s = SYSDEF_SET(value, key);
    if (s != st::kOk && s != st::kNone)
        FMX_FATAL(18, static_cast<std::int16_t>(s), "CO_SETDEFAULT database error");
}

} // namespace cox
