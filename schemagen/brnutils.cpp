// brnutils: option values, comments, names, the file-name table, the status
// texts and the validation report of the schema generator.
#include "schemagen/brnutils.h"

#include <vector>

#include "basex/FMX000.h"
#include "basex/KBX000.h"
#include "basex/cox000.h"
#include "platform/dbm/layout.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/rtl/pstr.h"
#include "schemagen/LPX000.h"

namespace layout = plat::dbm::layout;

// Read when the first report entry is printed, so a new code has to be set before that.
std::string BRN_PRINTERCODE = "KV";
// Shared by all the report functions: BRN_REPORTINIT resets it, BRN_REPORT counts in it, and the
// heading, the end and the menu note read it.
BRNREPORT BRN_REPORTSTATE;

// ---- Dictionary helpers -------------------------------------------------------

std::string BRN_TEXTAT(std::span<const std::uint8_t> area, std::size_t offset) {
    // An offset past the area gives an empty text, and a length byte that is too large is cut to
    // what is left: in a 5-byte area at offset 3, a length of 9 yields 1 character.
    if (offset >= area.size()) return {};
    std::size_t n = area[offset];
    n = std::min(n, area.size() - offset - 1);
    return std::string(reinterpret_cast<const char*>(area.data() + offset + 1), n);
}

void BRN_FINDSCHEMA(std::string_view schema, std::int16_t site) {
    const plat::rtl::PStr<layout::kPdName> key(schema);
    DBCHECKX(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), {0}, site);
}

namespace {

template <typename Read> std::string read_text(std::size_t cap, std::int16_t site, Read read) {
    // One byte more than cap, for the length byte in front of the text.
    std::vector<std::uint8_t> area(cap + 1, 0);
    DBCHECKX(read(std::span<std::uint8_t>(area)), {0}, site);
    return BRN_TEXTAT(area, 0);
}

} // namespace

std::string BRN_CURRENTITEM(std::string_view item, std::size_t cap, std::int16_t site) {
    return read_text(cap, site,
                     [&](std::span<std::uint8_t> a) { return DML_GETCURRENTITEM(item, a); });
}

std::string BRN_MEMBERITEM(std::string_view itemset, std::size_t cap, std::int16_t site) {
    return read_text(cap, site,
                     [&](std::span<std::uint8_t> a) { return DML_GETMEMBERITEM(itemset, a); });
}

std::string BRN_OWNERITEM(std::string_view itemset, std::size_t cap, std::int16_t site) {
    return read_text(cap, site,
                     [&](std::span<std::uint8_t> a) { return DML_GETOWNERITEM(itemset, a); });
}

// ---- Option values, comments, names ------------------------------------------

std::string BRN_EXTVALUE(std::string_view ownerset, std::string_view key) {
    const std::string pair = "PDEXTENS," + std::string(ownerset);
    DBCHECKX(DML_FIRSTUNDERMEMBER(pair), {0, 255}, 1700);
    const plat::rtl::PStr<layout::kPdxTypeLen> k(key);
    // Status 255, no such key, becomes an empty text, so a caller cannot tell a missing option
    // from one stored empty.
    if (DBCHECKX(DML_FINDBYSORTKEY("PDEXTENS", k.bytes()), {0, 255}, 1710) != 0) return {};
    std::array<std::uint8_t, layout::kPdExtenSize> rec{};
    DBCHECKX(DML_GETCURRENT(rec), {0}, 1720);
    return BRN_TEXTAT(rec, layout::kPdxValue);
}

std::size_t BRN_OPTIONSIZE(std::string_view key) {
    static constexpr std::pair<std::string_view, std::size_t> kSizes[] = {
        {"IDAFNAME", 16}, {"IDASAMEA", 16}, {"IDASAMES", 8}, {"IDASAMEV", 8},
        {"IDATYPE", 8},   {"IDRECID", 4},   {"IDRLOC", 16},  {"IDSTYPE", 33}};
    // The result 0 means that no smaller size applies, and sized() then skips its length check.
    for (const auto& [k, size] : kSizes)
        if (k == key) return size;
    return 0;
}

BRNOPTIONS::BRNOPTIONS(std::string_view ownerset, std::string object) : object_(std::move(object)) {
    const std::string pair = "PDEXTENS," + std::string(ownerset);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER(pair), {0, 255}, 1700);
    std::array<std::uint8_t, layout::kPdExtenSize> rec{};
    // The walk runs once, in the constructor, and copies keys and values, so the object stays
    // usable after the current member of ownerset has changed.
    while (st == 0) {
        DBCHECKX(DML_GETCURRENT(rec), {0}, 1720);
        std::string key = BRN_TEXTAT(rec, layout::kPdxType);
        bool known = false;
        // A key already stored is left out, which makes the first of two equal keys win.
        for (const auto& kv : values_)
            known = known || kv.first == key;
        if (!known) values_.emplace_back(std::move(key), BRN_TEXTAT(rec, layout::kPdxValue));
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDEXTENS"), {0, 255}, 1710);
    }
}

const std::string& BRNOPTIONS::get(std::string_view key) const {
    // A static, so that the returned reference stays valid for a missing key. For a key that is
    // found, the reference lives only as long as this object.
    static const std::string empty;
    for (const auto& kv : values_)
        if (kv.first == key) return kv.second;
    return empty;
}

const std::string& BRNOPTIONS::sized(std::string_view key) const {
    const std::string& value = get(key);
    const std::size_t size = BRN_OPTIONSIZE(key);
    if (size != 0 && value.size() > size) BRN_LONGVALUE(key, object_, size);
    return value;
}

void BRN_COMMENTS(BRNTEXTFILE& file, std::string_view ownerset) {
    const std::string pair = "DESCRIPS," + std::string(ownerset);
    // Without description lines nothing is written, not even the COMMENTS word.
    if (DBCHECKX(DML_FIRSTUNDERMEMBER(pair), {0, 255}, 1730) == 255) return;
    file.write_line("    COMMENTS");
    std::array<std::uint8_t, layout::kDescLineSize> rec{};
    DBCHECKX(DML_GETCURRENT(rec), {0}, 1740);
    // Apostrophes in the text are doubled because each line is written between apostrophes.
    std::string text = BRN_TEXTAT(rec, layout::kDescText);
    BRN_DOUBLEQUOTES(text);
    file.write_line("    '" + text + "'");
    while (DBCHECKX(DML_FINDNEXTMEMBER("DESCRIPS"), {0, 255}, 1750) != 255) {
        DBCHECKX(DML_GETCURRENT(rec), {0}, 1760);
        text = BRN_TEXTAT(rec, layout::kDescText);
        BRN_DOUBLEQUOTES(text);
        // The hyphen in the first column marks a continuation of the quoted text; only the first
        // description line starts with blanks.
        file.write_line("-   '" + text + "'");
    }
}

void BRN_HYPHENS(std::string& name) {
    for (char& c : name)
        if (c == '_') c = '-';
}

void BRN_FILENAME(std::string& name) {
    // Runs first so that an underscore becomes a hyphen and not an X. Lower-case letters are not
    // kept: "Cust_1" becomes "CXXX-1". Different names can therefore end up equal.
    BRN_HYPHENS(name);
    for (char& c : name) {
        const bool keep = c == '#' || c == '$' || c == '-' || c == '@' || (c >= '0' && c <= '9') ||
                          (c >= 'A' && c <= 'Z');
        if (!keep) c = 'X';
    }
}

void BRN_DOUBLEQUOTES(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    text = std::move(out);
}

void BRN_QUOTE(std::string& text) {
    // A text with none of these characters, the empty one included, stays unquoted. "A.B" becomes
    // 'A.B', and "O'NEIL" becomes 'O''NEIL'.
    if (text.find_first_of(" '(),.:;") == std::string::npos) return;
    BRN_DOUBLEQUOTES(text);
    text = "'" + text + "'";
}

// ---- File-name table -----------------------------------------------------------

namespace {

struct FILENAMETABLE {
    std::array<std::string, BRN_FILESLOTS> slots;
    int next = 1; // the next free slot, from 1
    bool limitreported = false;
};
FILENAMETABLE filenames;

} // namespace

void BRN_CLEARFILENAMES() {
    // Also resets limitreported, so the next run can give the limit warning again.
    filenames = FILENAMETABLE{};
}

bool BRN_FILENAMEKNOWN(std::string_view name) {
    for (int i = 1; i < filenames.next; ++i)
        if (filenames.slots[static_cast<std::size_t>(i - 1)] == name) return true;
    return false;
}

void BRN_ADDFILENAME(BRNTEXTFILE& file, std::string_view name) {
    // next starts at 1 and stops at 50, so the index stays within 0 to 49. After 49 names next is
    // 50, and the 50th name is the one that brings the warning.
    filenames.slots[static_cast<std::size_t>(filenames.next - 1)] = std::string(name);
    if (filenames.next < BRN_FILESLOTS) {
        ++filenames.next;
        return;
    }
    if (filenames.limitreported) return;
    filenames.limitreported = true;
    BRN_WARNING("Reached file count limit (" + std::to_string(BRN_FILESLOTS) +
                ") cannot ensure further file names are unique.");
    file.write_line("*   FOLLOWING FILES MAY NOT BE UNIQUE");
    file.write_line();
}

// ---- Status texts ------------------------------------------------------------

void BRN_SHOWMESSAGE(std::string_view text) {
    FMX_TELL(text);
}

void BRN_STATUS(std::string_view text) {
    std::string t(text);
    // Padding wipes what a longer earlier text left in these 35 columns. A text over 35 characters
    // is written whole.
    if (t.size() < 35) t.resize(35, ' ');
    FMX_WRITE(22, 40, FMX_COLOURS.highlight, t);
}

void BRN_PROGRESS(std::string_view text) {
    FMX_WRITE(22, 40, FMX_COLOURS.highlight, std::string(35, ' '));
    FMX_WRITE(22, 40, FMX_COLOURS.highlight, text.substr(0, 80));
}

// ---- Source files ----------------------------------------------------------------

bool BRNTEXTFILE::write_line(std::string_view text) {
    // Counted before the check, so the first line is number 1. A line of exactly 72 characters
    // passes; one of 73 is entered with its number and the object set last.
    ++lines_;
    if (text.size() > BRN_SOURCECOLUMNS) {
        if (hold_)
            held_.emplace_back(lines_, object_);
        else
            BRN_LONGLINE(reportname_, lines_, object_);
    }
    return TextFile::write_line(text);
}

void BRNTEXTFILE::reportheld(int offset) {
    for (const auto& [line, object] : held_)
        BRN_LONGLINE(reportname_, offset + line, object);
    held_.clear();
}

// ---- Validation report ---------------------------------------------------------

void BRN_LONGVALUE(std::string_view key, std::string_view object, std::size_t size) {
    BRN_WARNING("Value of " + std::string(key) + " of " + std::string(object) + " is longer than " +
                std::to_string(size) + " characters.");
}

void BRN_LONGLINE(std::string_view file, int line, std::string_view object) {
    BRN_WARNING("Line " + std::to_string(line) + " of " + std::string(file) + ", for " +
                std::string(object) + ", is longer than " + std::to_string(BRN_SOURCECOLUMNS) +
                " columns. The schema source ends at column " + std::to_string(BRN_SOURCECOLUMNS) +
                ".");
}

namespace {

const ATTRSET kNormal{LP_NORMAL};
const ATTRSET kBold{LP_BOLD};

// The wrap width: the page width less 10, at least 1 (a narrower page would
// never shorten the text).
std::size_t wrapwidth() {
    const int w = (LPX_STATE.pc - 10) & 0xFF;
    return static_cast<std::size_t>(w < 1 ? 1 : w);
}

std::string counted(int n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The menu's line on the report: its counts and where it went.
void menu_note() {
    const BRNREPORT& r = BRN_REPORTSTATE;
    const std::string where = plat::dos::printer_destination();
    std::string line = counted(r.errors, "error") + ", " + counted(r.warnings, "warning") + ", ";
    // Says "shown on the screen" when the printer is off or has no destination; otherwise it reads
    // like "2 errors, 1 warning, sent to lp".
    if (!LPX_STATE.printeron || where.empty())
        line += "shown on the screen";
    else
        line += (where == "lp" ? "sent to " : "printed to ") + where;
    plat::machine::add_note(line.substr(0, 76));
}

} // namespace

void BRN_REPORTINIT(std::string_view schema) {
    // Replaces the whole state, so the counts return to 0 and the next entry starts a new report
    // with its own heading.
    BRN_REPORTSTATE = BRNREPORT{};
    BRN_REPORTSTATE.schema = std::string(schema);
}

void BRN_REPORTHEADING() {
    const std::int16_t pc = LPX_STATE.pc;
    LPX_SETATTRS(kNormal);
    LPX_REPEATCHAR('-', pc);
    LPX_NEWLINE();
    LPX_PRINTAT(1, "Error report for IDMS Schema File Generation", kNormal);
    // The right-hand items are placed back from the page width: with 80 columns, "Date" stands at
    // 52, the date at 57, "Page" at 72 and the number at 77.
    LPX_PRINTAT(static_cast<std::int16_t>(pc - 28), "Date", kNormal);
    LPX_PRINTAT(static_cast<std::int16_t>(pc - 23),
                std::string_view(LPX_STATE.date.data(), LPX_STATE.date.size()), kBold);
    LPX_PRINTAT(static_cast<std::int16_t>(pc - 8), "Page", kNormal);
    LPX_PRINTINTAT(static_cast<std::int16_t>(pc - 3), LPX_STATE.page, 3, kBold);
    LPX_NEWLINE();
    LPX_PRINTAT(1, "Schema Name:", kNormal);
    LPX_PRINTAT(14, std::string_view(BRN_REPORTSTATE.schema).substr(0, 33), kBold);
    LPX_NEWLINE();
    LPX_SETATTRS(kNormal);
    LPX_REPEATCHAR('-', pc);
    LPX_NEWLINE();
    LPX_NEWLINES(2);
}

void BRN_REPORT(std::uint8_t flag, std::string_view entry) {
    BRNREPORT& r = BRN_REPORTSTATE;
    // Printer setup and the first heading wait for the first entry, so a run without errors or
    // warnings prints no report. The flag is set before anything is printed.
    if (!r.started) {
        r.started = true;
        LPX_SETUP(BRN_PRINTERCODE);
        FMX_WRITE(22, 0, FMX_COLOURS.highlight, "Printing error report ...");
        LPX_STARTREPORT();
        BRN_REPORTHEADING();
    }
    std::string text(entry.substr(0, 255));
    const std::size_t w = wrapwidth();
    // Asks for room for the whole entry, so that it is not split over two pages. With a wrap width
    // of 70, an entry of 150 characters asks for 150 / 70 + 3 = 5 lines. A new page gets the
    // heading again.
    if (LPX_NEEDLINES(static_cast<std::int16_t>(text.size() / w + 3))) BRN_REPORTHEADING();
    if (flag == 1) {
        ++r.errors;
        LPX_PRINTAT(1, "Error:", kBold);
    } else {
        ++r.warnings;
        LPX_PRINTAT(1, "Warning:", kBold);
    }
    while (text.size() > w) {
        std::size_t cut = w;
        // Looks for the last blank within the first w characters and cuts just after it, so words
        // stay whole. A piece without a blank is cut at w. The cut is at least 1, so the text
        // shrinks on every pass.
        const std::size_t blank = text.rfind(' ', w - 1);
        if (blank != std::string::npos) cut = blank + 1;
        LPX_PRINTAT(10, std::string_view(text).substr(0, cut), kNormal);
        LPX_NEWLINE();
        text.erase(0, cut);
    }
    LPX_PRINTAT(10, text, kNormal);
    LPX_NEWLINES(2);
}

void BRN_REPORTEND() {
    BRNREPORT& r = BRN_REPORTSTATE;
    // Keeps the closing line and both totals together on one page.
    if (LPX_NEEDLINES(5)) BRN_REPORTHEADING();
    LPX_PRINTAT(1, "End of error report", kNormal);
    LPX_NEWLINES(2);
    LPX_PRINTAT(1, "Number of Errors:", kBold);
    LPX_PRINTINTAT(21, r.errors, 4, kNormal);
    LPX_NEWLINE();
    LPX_PRINTAT(1, "Number of Warnings:", kBold);
    LPX_PRINTINTAT(21, r.warnings, 4, kNormal);
    LPX_NEWLINE();
    LPX_ENDREPORT();
    LPX_SENDEXIT();
    menu_note();
}

void BRN_REPORTCLOSE(bool walked) {
    // A run that reported nothing and never walked the design leaves no note at all, so the menu
    // is not told that a design was found free of errors.
    if (BRN_REPORTSTATE.started)
        BRN_REPORTEND();
    else if (walked)
        plat::machine::add_note("No errors or warnings");
}
