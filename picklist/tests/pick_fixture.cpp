// Shared pieces of the pick-list library's in-process tests.
#include "picklist/tests/pick_fixture.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/DS000.h"
#include "base/DS999.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/KB001.h"
#include "base/MS000.h"
#include "picklist/GR000.h"
#include "picklist/SC004.h"
#include "picklist/SC005.h"
#include "platform/bios/bios.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_text.h"

namespace picktest {

// GL_SYSDIR is set before the parameters, error texts and messages are opened, as these are read
// from the built data directory. The panel, selection list, field record and clipboard are globals
// that outlive a test, so they are reset here to keep one test's state out of the next.
void PickTest::SetUp() {
    BaseTest::SetUp();
    GL_SYSDIR.assign(KORVELDIN_BUILD_DATA);
    DS_LOADPARAMS();
    ER_OPEN();
    MS_OPEN();
    KB_UPPERON();
    LISTPANEL = LISTPANEL_T{};
    SELECTLIST = SELECTLIST_T{};
    SC_FIELD = RFEFIELD{};
    ED_CLIPBOARD.clear();
}

// Undoes SetUp in reverse: the dictionary lies in the base fixture's folder, so its run unit is
// closed before the base class cleans up.
void PickTest::TearDown() {
    plat::dbm::close_run_unit();
    BaseTest::TearDown();
}

// Turns the text into a database file in the test's folder and opens it; a second call in one test
// replaces the first dictionary. ASSERT_TRUE returns from this function alone, so after a failure
// the calling test runs on without an open dictionary.
void PickTest::dictionary(const std::string& text) {
    const std::string path = (dir() / "dictionary.db").string();
    std::string error;
    plat::dbm::close_run_unit(); // a dictionary in use is not replaced
    ASSERT_TRUE(plat::dbm::text::load(text, "fixture", path, true, error)) << error;
    ASSERT_TRUE(plat::dbm::open_run_unit(path, error)) << error;
}

// c must not lie beyond the end of the row, or substr throws; n may reach past it.
std::string PickTest::text_at(int r, int c, int n) {
    return row(r).substr(c, n);
}

// A dump that was never taken reads as an empty string, not an error. snap_line then gives an
// empty line and snap_attr gives -1.
std::string PickTest::snap(const std::string& name) const {
    std::ifstream f(dir() / "screens" / (name + ".txt"), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string PickTest::snap_line(const std::string& name, int r) const {
    std::istringstream in(snap(name));
    std::string line;
    // Counts lines from 0, so r = 0 reads one line. The work is all in the loop condition; the
    // body is empty.
    for (int i = 0; i <= r && std::getline(in, line); ++i) {
    }
    return line;
}

int PickTest::snap_attr(const std::string& name, int r, int c) const {
    const std::string line = snap_line(name, 26 + r);
    if (line.size() < static_cast<std::size_t>(2 * c + 2)) return -1;
    return std::stoi(line.substr(static_cast<std::size_t>(2 * c), 2), nullptr, 16);
}

std::string DictText::quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Without the unsigned cast, a byte from 80h up could be negative and print as more than
        // two hex digits.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            // Quotes and backslashes get a backslash in front, and bytes outside printable ASCII
            // become a hex escape: byte 10h is written as \x10.
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20 || b >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

// The label is written unquoted and is the name by which entity() and relship() refer to this
// diagram as owner.
void DictText::diagram(const std::string& label, const std::string& name) {
    text_ += "record LDSDIAG " + label + "\n  LDNAME " + quote(name) + "\n  in LDSDIAGS\n";
}

void DictText::entity(const std::string& label, const std::string& r, const std::string& name,
                      bool opmas, const std::string& diagram) {
    text_ +=
        "record ENTITY " + label + "\n  ENREF " + quote(r) + "\n  ENNAME " + quote(name) + "\n";
    // The flag is left out when false, so such a record has no ENOPMAS line at all.
    if (opmas) text_ += "  ENOPMAS \"Y\"\n";
    text_ += "  in ENTITIES " + diagram + "\n  in ENTREFS\n";
}

void DictText::relship(const std::string& label, const std::string& r, const std::string& name,
                       char single, const std::string& diagram, const std::string& from,
                       const std::string& to) {
    // The record joins four sets: RELNAMES under the diagram, RELREFS without a named owner, and
    // RELFROM and RELTO under the labels given for its two ends.
    text_ += "record RELSHIP " + label + "\n  REREF " + quote(r) + "\n  RENAME " + quote(name) +
             "\n  RESINGLE " + quote(std::string(1, single)) + "\n  in RELNAMES " + diagram +
             "\n  in RELREFS\n  in RELFROM " + from + "\n  in RELTO " + to + "\n";
}

void DictText::relation(const std::string& label, const std::string& r, const std::string& name,
                        char set, const std::string& state, int normlv,
                        std::initializer_list<std::string> to,
                        std::initializer_list<std::string> from) {
    text_ += "record RELATION " + label + "\n  RLREF " + quote(r) + "\n  RLNAME " + quote(name) +
             "\n  RLNSET " + quote(std::string(1, set)) + "\n";
    // An empty state and a level of 0 are not written, so the record simply lacks these fields.
    if (!state.empty()) text_ += "  RLSTATE " + quote(state) + "\n";
    if (normlv != 0) text_ += "  RLNORMLV " + std::to_string(normlv) + "\n";
    text_ += "  in RLNREFS\n  in RLNTYPE\n";
    // One line for each owner; with the default empty lists the relation joins neither set.
    for (const auto& o : to)
        text_ += "  in RLNTO " + o + "\n";
    for (const auto& o : from)
        text_ += "  in RLNFROM " + o + "\n";
}

// Writes the entries in vector order and no count, unlike rfe_raw, where the test chooses the
// count itself.
void DictText::rfe(const std::string& owner, const std::vector<RFEFIELD>& entries) {
    text_ += "record RFE\n";
    for (const RFEFIELD& f : entries) {
        text_ += "  entry " + quote(f.ref.str()) + " " + quote(f.name.str()) + " " +
                 std::to_string(f.number) + " " + quote(std::string(1, f.mark1)) + " " +
                 quote(std::string(1, f.mark2)) + " " + quote(std::string(1, f.mark3)) + " " +
                 quote(std::string(1, f.mark4)) + "\n";
    }
    text_ += "  in RFEORDER " + owner + "\n";
}

void DictText::rfe_raw(const std::string& owner, const std::vector<RFEFIELD>& entries, int items) {
    std::array<std::uint8_t, RFE_AREASIZE> area{};
    // Entries are numbered from 1 and those after the thirtieth are dropped.
    for (std::size_t i = 0; i < entries.size() && i < 30; ++i)
        RFE_PUTENTRY(area, static_cast<int>(i + 1), entries[i]);
    // The count is stored low byte first and independently of the entries, so a test can make the
    // two disagree. A count of 300 becomes 2C 01.
    area[0] = static_cast<std::uint8_t>(items);
    area[1] = static_cast<std::uint8_t>(items >> 8);
    text_ += "record RFE\n  raw ";
    char buf[4];
    for (std::uint8_t b : area) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        text_ += buf;
    }
    text_ += "\n  in RFEORDER " + owner + "\n";
}

void DictText::datastr(const std::string& label, const std::string& name,
                       const std::string& dataitem) {
    text_ += "record DATASTR " + label + "\n  DSNAME " + quote(name) + "\n  in DSNAMES\n";
    // Without a data item the structure is listed by name but linked to nothing.
    if (!dataitem.empty()) text_ += "  in DSLINKS " + dataitem + "\n";
}

void DictText::dataitem(const std::string& label, const std::string& r) {
    text_ += "record DATAITEM " + label + "\n  DIREF " + quote(r) + "\n  in DIREFS\n";
}

void DictText::item(const std::string& label, const std::string& r, const std::string& role,
                    char key, char comp, char optnl, const std::string& entity,
                    const std::string& datastr) {
    text_ += "record EDENTRY " + label + "\n  EDREF " + quote(r) + "\n";
    // An empty role is left out, while the key, comp and optnl characters are written even when
    // blank. The entity owns the entry in both EDIORDER and EDINUM; the data structure owns it in
    // EDISYN.
    if (!role.empty()) text_ += "  EDROLE " + quote(role) + "\n";
    text_ += "  EDKEY " + quote(std::string(1, key)) + "\n  EDCOMP " + quote(std::string(1, comp)) +
             "\n  EDOPTNL " + quote(std::string(1, optnl)) + "\n  in EDIORDER " + entity +
             "\n  in EDINUM " + entity + "\n  in EDISYN " + datastr + "\n";
}

// Leaves number as RFEFIELD initialises it; a test that needs a certain number sets it on the
// result.
RFEFIELD field(const std::string& r, const std::string& name, char m1, char m2, char m3, char m4) {
    RFEFIELD f;
    f.ref.assign(r);
    f.name.assign(name);
    f.mark1 = m1;
    f.mark2 = m2;
    f.mark3 = m3;
    f.mark4 = m4;
    return f;
}

std::string ref(int n) {
    std::string s = std::to_string(n);
    // 42 becomes three blanks and 42. n must print in at most five characters, up to 99999,
    // because the padding is an unsigned difference.
    return std::string(5 - s.size(), ' ') + s;
}

} // namespace picktest
