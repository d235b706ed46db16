// GI000: filling and running pick-list requests. Every byte of the block is
// written at the offsets of basex/PICKREQUEST.h, which the list programs read.
#include "basex/GI000.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX004.h"
#include "basex/DSX999.h"
#include "basex/FMX000.h"
#include "basex/KBX000.h"
#include "basex/PICKREQUEST.h"
#include "platform/dos/dos.h"

namespace {

namespace m = plat::machine;

struct Home {
    std::string dir;
    std::uint8_t attr[3] = {0, 0, 0};
};
Home home;
std::optional<std::vector<std::uint8_t>> child_env;

constexpr KEYCODE kEsc = 27;

pick::Bytes block(const PICKREQUESTPTR& r) {
    return pick::request_bytes(r);
}

// The list program of a request: KAV for file lists, KAR for dictionary lists.
std::string lister(const PICKREQUESTPTR& r) {
    return block(r)[pick::REQ_MODE] <= 1 ? "KAV" : "KAR";
}

// Runs the list program on the block and returns the key it left (27 when it
// could not be started); error is the DOS error of the start.
KEYCODE exec_lister(const PICKREQUESTPTR& r, std::uint16_t& error) {
    DSX_SAVECURSOR();
    const std::string tail = pick::make_tail(r);
    error = GI_EXECPROGRAM(home.dir + "\\" + lister(r) + ".EXE", tail);
    const KEYCODE key = error == 0 ? block(r)[pick::REQ_KEY] : kEsc;
    DSX_RESTORECURSOR();
    if (DSX_CURSOR.visible) DSX_SETCURSORSHAPE(DSX_CURSOR.startline, DSX_CURSOR.endline);
    return key;
}

// A list program that is not in the home folder, told on row 22 as the form
// messages are.
void tell_missing(const PICKREQUESTPTR& r) {
    FMX_TELL("List program " + lister(r) + " not found in " + home.dir + " \x11\xD9");
}

} // namespace

std::string PICKVALUES::value(int n) const {
    if (n < 1 || n > static_cast<int>(pick::VALUE_COUNT)) return {};
    return pick::get_text(bytes, static_cast<std::size_t>(n - 1) * pick::VALUE_SIZE,
                          pick::TEXT_CAP);
}

void GI_SETHOME(std::string_view dir, std::uint8_t attr1, std::uint8_t attr2, std::uint8_t attr3) {
    home.dir = dir;
    home.attr[0] = attr1;
    home.attr[1] = attr2;
    home.attr[2] = attr3;
}

PICKREQUESTPTR GI_NEWREQUEST() {
    PICKREQUESTPTR r = m::alloc(pick::REQ_SIZE);
    if (r.null) return r;
    WINDOWPTR w = DW_NEW();
    if (w.null) {
        m::free(r);
        return {};
    }
    pick::put_far(block(r), pick::REQ_WINDOW, w);
    return r;
}

void GI_STARTREQUEST(PICKREQUESTPTR& r, std::uint8_t mode, std::string_view source) {
    if (r.null) return;
    pick::Bytes b = block(r);
    b[pick::REQ_MODE] = mode;
    pick::put_text(b, pick::REQ_SOURCE, pick::TEXT_CAP, source);
    pick::put_int(b, pick::REQ_COLCOUNT, 0);
    pick::put_int(b, pick::REQ_KEYCOUNT, 0);
    const KEYSET ends{13, 27};
    std::copy(ends.bits.begin(), ends.bits.end(), b.begin() + pick::REQ_ENDKEYS);
    pick::put_text(b, pick::value_at(0), pick::TEXT_CAP, "");
    b[pick::REQ_PRESETFLAG] = 1;
}

void GI_SETWINDOW(PICKREQUESTPTR& r, std::int16_t bottom, std::int16_t left, std::int16_t top,
                  std::int16_t right) {
    if (r.null) return;
    pick::Bytes b = block(r);
    pick::put_int(b, pick::REQ_BOTTOM, bottom);
    pick::put_int(b, pick::REQ_LEFT, left);
    pick::put_int(b, pick::REQ_TOP, top);
    pick::put_int(b, pick::REQ_RIGHT, right);
    b[pick::REQ_WINDOWFLAG] = 1;
    b[pick::REQ_ATTR1] = home.attr[0];
    b[pick::REQ_ATTR2] = home.attr[1];
    b[pick::REQ_ATTR3] = home.attr[2];
}

void GI_ADDKEY(PICKREQUESTPTR& r, std::string_view name, std::string_view value,
               std::uint8_t flag) {
    if (r.null) return;
    pick::Bytes b = block(r);
    const std::int16_t n = pick::get_int(b, pick::REQ_KEYCOUNT);
    if (n < 0 || n >= static_cast<std::int16_t>(pick::MAX_KEYS)) return;
    const std::size_t at = pick::key_at(static_cast<std::size_t>(n));
    pick::put_text(b, at + pick::KEY_NAME, pick::KEY_NAMECAP, name);
    pick::put_text(b, at + pick::KEY_VALUE, pick::TEXT_CAP, value);
    b[at + pick::KEY_FLAG] = flag;
    pick::put_int(b, pick::REQ_KEYCOUNT, static_cast<std::int16_t>(n + 1));
}

void GI_ADDCOLUMN(PICKREQUESTPTR& r, std::string_view path, std::int16_t line, std::int16_t column,
                  std::int16_t width, std::uint8_t flag) {
    if (r.null) return;
    pick::Bytes b = block(r);
    const std::int16_t n = pick::get_int(b, pick::REQ_COLCOUNT);
    if (n < 0 || n >= static_cast<std::int16_t>(pick::MAX_COLUMNS)) return;
    const std::size_t at = pick::col_at(static_cast<std::size_t>(n));
    pick::put_text(b, at + pick::COL_PATH, pick::TEXT_CAP, path);
    pick::put_int(b, at + pick::COL_LINE, line);
    pick::put_int(b, at + pick::COL_COLUMN, column);
    pick::put_int(b, at + pick::COL_WIDTH, width);
    b[at + pick::COL_FLAG] = flag;
    pick::put_int(b, pick::REQ_COLCOUNT, static_cast<std::int16_t>(n + 1));
}

void GI_PRESETVALUE(PICKREQUESTPTR& r, std::string_view value) {
    if (r.null) return;
    pick::Bytes b = block(r);
    pick::put_text(b, pick::value_at(0), pick::TEXT_CAP, value);
    b[pick::REQ_PRESETFLAG] = 1;
}

void GI_SETENDKEYS(PICKREQUESTPTR& r, const KEYSET& keys) {
    if (r.null) return;
    std::copy(keys.bits.begin(), keys.bits.end(), block(r).begin() + pick::REQ_ENDKEYS);
}

KEYCODE GI_RUN(PICKREQUESTPTR& r, PICKVALUES& values) {
    if (r.null) return kEsc;
    block(r)[pick::REQ_KEY] = kEsc;
    std::uint16_t error = 0;
    const KEYCODE key = exec_lister(r, error);
    if (error == plat::dos::kFileNotFound || error == plat::dos::kPathNotFound) tell_missing(r);
    if (key == kEsc) return kEsc;
    pick::CBytes b = block(r);
    std::copy_n(b.begin() + pick::REQ_VALUES, pick::VALUES_SIZE, values.bytes.begin());
    return key;
}

void GI_RUNWITHKEY(PICKREQUESTPTR& r, KEYCODE key) {
    if (r.null) return;
    block(r)[pick::REQ_KEY] = key;
    std::uint16_t error = 0;
    exec_lister(r, error);
}

void GI_CLOSEWINDOW(PICKREQUESTPTR& r) {
    if (r.null) return;
    pick::Bytes b = block(r);
    WINDOWPTR w = pick::get_far(b, pick::REQ_WINDOW);
    DW_CLOSE(w);
    b[pick::REQ_WINDOWFLAG] = 1;
}

void GI_DISPOSEREQUEST(PICKREQUESTPTR& r) {
    if (r.null) return;
    WINDOWPTR w = pick::get_far(block(r), pick::REQ_WINDOW);
    if (m::object_ok(w, pick::WIN_SIZE)) DW_DISPOSE(w);
    m::free(r);
    r = {};
}

std::uint16_t GI_EXECPROGRAM(std::string_view program, std::string_view tail) {
    const std::span<const std::uint8_t> t{reinterpret_cast<const std::uint8_t*>(tail.data()),
                                          tail.size()};
    if (child_env) return plat::dos::exec(program, t, std::span<const std::uint8_t>(*child_env));
    return plat::dos::exec(program, t);
}

void GI_SETCHILDENV(std::string_view environment) {
    std::vector<std::uint8_t> env(
        environment.begin(),
        environment.begin() +
            static_cast<std::ptrdiff_t>(std::min<std::size_t>(environment.size(), 254)));
    env.push_back(0);
    env.push_back(0);
    child_env = std::move(env);
}
