// Shared pieces of the base library's in-process tests.
#include "base/tests/base_fixture.h"

#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/DS006.h"
#include "base/GL002.h"
#include "base/IN000.h"
#include "base/KB001.h"
#include "base/MS000.h"
#include "base/MS001.h"
#include "platform/bios/bios.h"
#include "platform/bios/headless.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/program_exit.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace basetest {
namespace fs = std::filesystem;
namespace {

// Stores v low byte first, growing the buffer when the field lies beyond its end; help_bytes
// relies on this to append.
void put16(Bytes& b, std::size_t at, int v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A longer record is cut and a shorter one filled with zeros, so that each takes exactly its slot
// in the file.
std::string pad(const Bytes& r, std::size_t size) {
    std::string s(r.begin(), r.end());
    s.resize(size, '\0');
    return s;
}

} // namespace

// Builds the 12 bytes MS_SCREENOP takes: code at 0, four words from 2 to 9, attribute at 10. Bytes
// 1 and 11 stay 0.
Bytes op(int code, int row, int col, int row2, int col2, int attr) {
    Bytes b(12, 0);
    b[0] = static_cast<std::uint8_t>(code);
    put16(b, 2, row);
    put16(b, 4, col);
    put16(b, 6, row2);
    put16(b, 8, col2);
    b[10] = static_cast<std::uint8_t>(attr);
    return b;
}

Bytes ops_record(const std::vector<Bytes>& ops, int count) {
    Bytes b(4, 0);
    b[0] = 0;
    // A count of 0 or more is stored as given, even if it differs from the number of operations,
    // so a test can write a record whose count disagrees with its contents.
    b[2] = static_cast<std::uint8_t>(count < 0 ? static_cast<int>(ops.size()) : count);
    for (const Bytes& o : ops)
        b.insert(b.end(), o.begin(), o.end());
    return b;
}

Bytes text_record(int row, int col, int attr, const std::string& text, int len) {
    Bytes b(8, 0);
    b[0] = 1;
    put16(b, 2, row);
    put16(b, 4, col);
    b[6] = static_cast<std::uint8_t>(attr);
    // A negative len stands for the true length; another value is stored without a check against
    // the text.
    b.push_back(static_cast<std::uint8_t>(len < 0 ? static_cast<int>(text.size()) : len));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

Bytes labels_record(char selector, const std::string& text, int kind) {
    Bytes b(4, 0);
    b[0] = static_cast<std::uint8_t>(kind);
    b[2] = static_cast<std::uint8_t>(selector);
    b.push_back(static_cast<std::uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

void MsFile::add(int entry, const std::vector<Bytes>& records) {
    // Scripts start after the 82 index records. A first script of three records takes 83 to 85 and
    // the next begins at 86.
    const int first = 83 + static_cast<int>(scripts.size());
    scripts.insert(scripts.end(), records.begin(), records.end());
    set(entry, first, first + static_cast<int>(records.size()) - 1);
}

std::string MsFile::bytes() const {
    std::vector<Bytes> index(82, Bytes(52, 0));
    for (const auto& [e, first, last] : ix) {
        Bytes& r = index[(e - 1) / 11];
        // Slots of two words follow a 2-byte head. Entry 305 goes to index[27], slot 7: first at
        // byte 30, last at byte 32.
        put16(r, 2 + 4 * ((e - 1) % 11), first);
        put16(r, 4 + 4 * ((e - 1) % 11), last);
    }
    std::string out;
    for (const Bytes& r : index)
        out += pad(r, 52);
    for (const Bytes& r : scripts)
        out += pad(r, 52);
    return out;
}

void HpFile::add(int page, const std::vector<Bytes>& records) {
    const int first = index_records + 1 + static_cast<int>(scripts.size());
    scripts.insert(scripts.end(), records.begin(), records.end());
    ix.push_back({page, first, first + static_cast<int>(records.size()) - 1});
}

std::string HpFile::bytes() const {
    std::vector<Bytes> index(static_cast<std::size_t>(index_records), Bytes(100, 0));
    for (const auto& [p, first, last] : ix) {
        // Page 23 needs the first slot of a second index record; with index_records at 1 it gets
        // no entry, though its script records are still written.
        if ((p - 1) / 22 >= index_records) continue; // a page the index cannot hold
        Bytes& r = index[(p - 1) / 22];
        put16(r, 2 + 4 * ((p - 1) % 22), first);
        put16(r, 4 + 4 * ((p - 1) % 22), last);
    }
    std::string out;
    for (const Bytes& r : index)
        out += pad(r, 100);
    for (const Bytes& r : scripts)
        out += pad(r, 100);
    return out;
}

std::string help_bytes(const std::vector<Topic>& topics) {
    Bytes b;
    for (const Topic& t : topics) {
        const std::size_t at = b.size();
        put16(b, at, t.prompt);
        put16(b, at + 2, t.error);
        put16(b, at + 4, t.first);
        put16(b, at + 6, t.count);
    }
    // Rounds up to whole 80-byte records: 11 topics take 88 bytes and become 160, while an empty
    // list stays empty.
    b.resize((b.size() + 79) / 80 * 80, 0);
    return std::string(b.begin(), b.end());
}

std::string erfile_bytes(const std::vector<std::string>& texts) {
    std::string out;
    for (std::string t : texts) {
        // Shorter texts gain blanks and longer ones are cut, so each line is 46 bytes with its
        // line end and text n starts at byte 46 * (n - 1).
        t.resize(44, ' ');
        out += t + "\r\n";
    }
    return out;
}

void BaseTest::SetUp() {
    // Ends whatever an earlier test left running before a new machine is attached with this test's
    // own screen folder.
    plat::bios::finish_frontend();
    plat::machine::detach();
    unsetenv("KORVELDIN_MACHINE");
    unsetenv("KORVELDIN_KEYS");
    tmp_ = std::make_unique<korv::test::TempDir>();
    dir_ = tmp_->path();
    screens_ = dir_ / "screens";
    fs::create_directories(screens_);
    setenv("KORVELDIN_SCREEN", screens_.c_str(), 1);
    plat::machine::attach();
    plat::machine::control().headless = 1;
    plat::bios::start_frontend();
    keys("");

    IN_UNITS();
    // Library globals outlive a test within one process, and MS_INIT, for one, does nothing on a
    // second call, so the state is put back by hand here.
    for (std::uint8_t& a : DS_ATTR)
        a = 0;
    DS_STATE = CURSORSTATE{};
    DS_SAVEDCURSOR = CURSORSTATE{};
    DS_SAVED = SCREENSAVE{};
    DS_BARSINUSE = false;
    DS_DEFAULTLABELS = DS_NORMALBAR = DS_ALTBAR = LABELBAR{};
    KB_STATE = KBSTATE{};
    KB_ONLYHELP = false;
    KB_INSERTOFF();
    KB_BUILDSETS();
    GL_SYSDIR.assign(dir_.string());
    // The last value is GL_OPTIONS[6]; with it on, MS_SHOW keeps to primary prompts.
    GL_OPTIONS = {false, false, false, false, false, true, true};
    GL_CURPROMPT = GL_CURERROR = 0;
    MS_INDEX = {};
    MS_ANSWER = {};
}

void BaseTest::TearDown() {
    // db_ is set at the start of dictionary(), so a load that failed halfway is cleaned up here
    // too. The run unit is closed before tmp_, which owns the folder with its file, is released.
    if (!db_.empty()) {
        plat::dbm::close_run_unit();
        unsetenv("KORVELDIN_DICTIONARY");
        db_.clear();
    }
    plat::bios::finish_frontend();
    plat::machine::detach();
    unsetenv("KORVELDIN_SCREEN");
    tmp_.reset();
}

// A failed ASSERT leaves only this function; the calling test carries on unless it checks for the
// failure itself.
void BaseTest::dictionary(const std::string& body) {
    db_ = (dir() / "dictionary.db").string();
    std::string error;
    plat::dbm::close_run_unit(); // a dictionary in use is not replaced
    ASSERT_TRUE(plat::dbm::text::load("dictionary 1\n" + body, "fixture", db_, true, error))
        << error;
    setenv("KORVELDIN_DICTIONARY", db_.c_str(), 1);
    ASSERT_TRUE(plat::dbm::install_manager());
    ASSERT_EQ(DML_LOCATE(0), 0);
}

std::string BaseTest::dump() const {
    std::string error, out;
    auto store = plat::dbm::Store::open(db_, plat::dbm::Store::Mode::ReadOnly, error);
    EXPECT_TRUE(store) << error;
    if (store) plat::dbm::text::dump(*store, out, error);
    return out;
}

std::string BaseTest::snap(const std::string& name) const {
    return korv::test::read_file(dir_ / "screens" / (name + ".txt"));
}

void BaseTest::write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(dir_ / name, std::ios::binary | std::ios::trunc);
    f << bytes;
}

void BaseTest::keys(const std::string& script) const {
    std::string err;
    ASSERT_TRUE(plat::bios::parse_key_script(script, err)) << err;
}

// The body runs with a program name and no parameters; report is filled only if the caller passes
// one.
int BaseTest::run(const std::function<void()>& body, std::string* report) {
    char name[] = "basetest";
    char* argv[] = {name, nullptr};
    const int code = plat::rtl::run(1, argv, body);
    if (report) *report = plat::rtl::last_error_report();
    return code;
}

std::string BaseTest::row(int r) {
    std::string s;
    for (int c = 0; c < 80; ++c)
        s += static_cast<char>(ch(r, c));
    return s;
}
// The page holds character and attribute in turn, 160 bytes a row, so row 24 column 0 has its
// attribute at offset 3841.
std::uint8_t BaseTest::attr(int r, int c) {
    return plat::bios::video_page()[2 * (r * 80 + c) + 1];
}
std::uint8_t BaseTest::ch(int r, int c) {
    return plat::bios::video_page()[2 * (r * 80 + c)];
}
std::string BaseTest::screen() {
    std::string s;
    for (int r = 0; r < 25; ++r)
        s += row(r) + "\n";
    return s;
}
void BaseTest::cursor(int& r, int& c) {
    plat::bios::cursor_pos(r, c);
}

// A line in beeps.txt counts as one beep; if the file is missing, the loop body does not run and
// the answer is 0.
int BaseTest::beeps() const {
    std::ifstream f(screens_ / "beeps.txt");
    int n = 0;
    std::string line;
    while (std::getline(f, line))
        ++n;
    return n;
}

} // namespace basetest
