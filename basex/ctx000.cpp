// ctx000: the description editor. The buffer is 50 rows of 66 cells; the window
// shows 65 of them per row. Every database status goes through DBCHECK.
#include "basex/ctx000.h"

#include <algorithm>
#include <vector>

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX006.h"
#include "basex/MSX000.h"
#include "basex/cox000.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

CTXSTATE CTX_STATE;

namespace {

constexpr int kCells = CTX_WIDTH + 1; // cell 66
constexpr std::int16_t kHelpMessage = 294;
constexpr std::uint8_t kDescText = 65;

const STATUSSET kOk{0}, kOkOrNone{0, 255}, kDeleteEnd{0, 22, 255};

constexpr KEYCODE kCtrlF = 6, kCtrlL = 12;
// clang-format off
const KEYSET kEditKeys{kCtrlF, KBX_BACKSPACE, kCtrlL, KBX_ENTER, KBX_F1, KBX_HOME, KBX_UP,
                       KBX_PGUP, KBX_LEFT, KBX_RIGHT, KBX_END, KBX_DOWN, KBX_PGDN, KBX_DEL,
                       KBX_CTRLLEFT, KBX_CTRLRIGHT, KBX_CTRLPGDN, KBX_CTRLPGUP};
// clang-format on

using Row = std::array<char, CTX_WIDTH + 2>;
CTXSTATE& st = CTX_STATE;

bool is_word_char(char c) {
    return c > ' ' && c <= '~';
}

Row& row(int r) {
    return st.rows[static_cast<std::size_t>(r)];
}
char& cell(int r, int c) {
    return row(r)[static_cast<std::size_t>(c)];
}
bool row_empty(int r) {
    return cell(r, 1) == 0;
}
// Cells before the first empty one (at most 66).
int text_length(int r) {
    int n = 0;
    while (n < kCells && cell(r, n + 1) != 0)
        ++n;
    return n;
}
std::string line_text(int r) {
    return std::string(row(r).data() + 1, static_cast<std::size_t>(text_length(r)));
}
int last_line() {
    for (int r = CTX_LINES; r >= 1; --r)
        if (!row_empty(r)) return r;
    return 1;
}
int height() {
    return st.bottom - st.top + 1;
}

void show_line(int r) {
    if (r < st.first || r > st.first + (st.bottom - st.top)) return;
    std::string cells(CTX_WIDTH, ' ');
    for (int c = 1; c <= CTX_WIDTH; ++c)
        if (cell(r, c) != 0) cells[static_cast<std::size_t>(c - 1)] = cell(r, c);
    DSX_WRITE(static_cast<std::int16_t>(st.top + r - st.first), st.left, st.attribute, cells);
}
void redraw() {
    for (int r = st.first; r <= st.first + (st.bottom - st.top) && r <= CTX_LINES; ++r)
        show_line(r);
}

// Up and Down keep the column where the new line has text there; otherwise the
// cursor goes just after that line's text.
void follow_column() {
    if (cell(st.line, st.column) == 0)
        st.column = static_cast<std::int16_t>(std::min(text_length(st.line) + 1, CTX_WIDTH));
}
void end_of_line() {
    st.column = static_cast<std::int16_t>(std::min(text_length(st.line) + 1, CTX_WIDTH));
}

// Rows k to 49 move one down (row k + 1 starts as a copy of row k).
bool open_line(int k) {
    if (!row_empty(CTX_LINES) || k >= CTX_LINES) return false;
    for (int r = CTX_LINES - 1; r >= k; --r)
        row(r + 1) = row(r);
    return true;
}
// Cells c to 66 of row k go to the start of row k + 1, which is otherwise empty.
void split(int k, int c) {
    Row& next = row(k + 1);
    next.fill(0);
    for (int i = c; i <= kCells; ++i) {
        next[static_cast<std::size_t>(i - c + 1)] = cell(k, i);
        cell(k, i) = 0;
    }
}
// Removes cell c of row r; the rest moves left and cell 66 empties.
void remove_cell(int r, int c) {
    if (r < 1 || r > CTX_LINES || c < 1 || c > kCells) return;
    for (int i = c; i < kCells; ++i)
        cell(r, i) = cell(r, i + 1);
    cell(r, kCells) = 0;
}

void type_char(char ch) {
    for (int i = kCells; i > st.column; --i)
        cell(st.line, i) = cell(st.line, i - 1);
    cell(st.line, st.column) = ch;
    show_line(st.line);
    ++st.column;
    st.modified = true;
}

// After every key: a word that reaches cell 65 (or the character an insertion
// pushed into cell 66) moves to the next line. When it cannot, a typed character is
// refused with the bell and the line is put back as it was before the key (typed),
// so no character is lost; a line that no typing made longer (a full line as stored)
// is left whole. True when a line was opened, so the rows below it moved.
bool wrap_step(const Row* typed, int typed_column) {
    const int r = st.line;
    if (cell(r, kCells) == ' ') cell(r, kCells) = 0; // a pushed-out blank separates nothing
    if (st.column < CTX_WIDTH && cell(r, CTX_WIDTH) == ' ' && cell(r, kCells) == 0)
        cell(r, CTX_WIDTH) = 0;
    if (cell(r, CTX_WIDTH) == 0 && cell(r, kCells) == 0) return false;
    // The line's last word, the cell-66 character included.
    const int end = cell(r, kCells) != 0 ? kCells : CTX_WIDTH;
    int i = end;
    while (i > 1 && !is_word_char(cell(r, i)))
        --i;
    while (i > 1 && is_word_char(cell(r, i - 1)))
        --i;
    const int d = i;
    if (d == 1 || !row_empty(CTX_LINES)) {
        if (!typed) return false;
        DSX_BEEP();
        row(r) = *typed;
        st.column = static_cast<std::int16_t>(typed_column);
        show_line(r);
        return false;
    }
    const int word = end - d + 1;
    const int next_len = text_length(r + 1);
    const bool opened = CTX_WIDTH - next_len <= word;
    if (!opened) {
        const int shift = word + 1;
        for (int k = next_len; k >= 1; --k)
            cell(r + 1, k + shift) = cell(r + 1, k);
        for (int k = 0; k < word; ++k) {
            cell(r + 1, 1 + k) = cell(r, d + k);
            cell(r, d + k) = 0;
        }
        cell(r + 1, shift) = ' ';
    } else {
        open_line(r);
        split(r, d);
    }
    show_line(r);
    show_line(r + 1);
    if (st.column > d) {
        st.column = static_cast<std::int16_t>(st.column - d + 1);
        st.line = static_cast<std::int16_t>(r + 1);
    }
    st.modified = true;
    return opened;
}

// Keeps the cursor's row inside the window.
bool visibility_step() {
    const int screen_row = st.top + st.line - st.first;
    if (screen_row > st.bottom) {
        st.first = static_cast<std::int16_t>(st.line - (st.bottom - st.top));
        return true;
    }
    if (screen_row < st.top) {
        st.first = st.line;
        return true;
    }
    return false;
}

// One line of the reflow from the start of text: up to the last blank or empty
// cell in positions 1 to 64, that blank dropped. A run of 64 or more word
// characters breaks hard at column 65: 64 characters on the line (a 65th would be
// wrapped again at once), the rest from the next line on.
std::string fill_line(std::string& text) {
    int p = 0;
    for (int q = CTX_WIDTH - 1; q >= 1 && p == 0; --q)
        if (q > static_cast<int>(text.size()) || text[static_cast<std::size_t>(q - 1)] == ' ')
            p = q;
    std::string line;
    if (p == 0) {
        line = text.substr(0, CTX_WIDTH - 1);
        text.erase(0, CTX_WIDTH - 1);
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    } else {
        const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(p), text.size());
        line = text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(p - 1), text.size()));
        text.erase(0, used);
    }
    return line;
}

// Ctrl-F: the paragraph from the cursor line down to the first empty row, filled
// again. A paragraph that needs more rows pushes the rows after it down; when the
// buffer has no room the reflow is refused and nothing changes.
bool reflow() {
    const int from = st.line;
    if (row_empty(from)) return false;
    int to = from;
    std::string text;
    for (int r = from; r <= CTX_LINES && !row_empty(r); ++r) {
        std::string t = line_text(r);
        text += t;
        if (t.back() != ' ') text += ' ';
        to = r;
    }
    std::vector<std::string> out;
    while (text.size() >= static_cast<std::size_t>(kCells))
        out.push_back(fill_line(text));
    if (!text.empty()) out.push_back(fill_line(text));
    if (!text.empty()) out.push_back(text);
    const int had = to - from + 1, needs = static_cast<int>(out.size());
    if (needs > had) {
        const int extra = needs - had;
        if (last_line() + extra > CTX_LINES) return false;
        for (int r = CTX_LINES - extra; r > to; --r)
            row(r + extra) = row(r);
        for (int r = to + 1; r <= to + extra; ++r)
            row(r).fill(0);
    }
    for (int k = 0; k < std::max(had, needs); ++k) {
        Row& line = row(from + k);
        line.fill(0);
        if (k < needs)
            std::copy_n(out[static_cast<std::size_t>(k)].begin(),
                        std::min<std::size_t>(out[static_cast<std::size_t>(k)].size(), CTX_WIDTH),
                        line.begin() + 1);
    }
    st.column = 1;
    st.modified = true;
    return true;
}

void show_help() {
    DSX_SAVESCREEN();
    MSX_SHOW(kHelpMessage);
    KBX_GETKEY(KEYSET{KBX_ESC});
    DSX_RESTORESCREEN();
}

// One edit key; false when it is refused. Sets redraw when the window must be drawn.
bool edit_key(KEYCODE key, bool& redraw_window) {
    const int h = height();
    const int last = last_line();
    switch (key) {
    case KBX_LEFT:
    case KBX_RIGHT: {
        const int to = st.column + (key == KBX_LEFT ? -1 : 1);
        if (to < 1 || to > CTX_WIDTH) return false;
        if (to > 1 && cell(st.line, to) == 0 && cell(st.line, to - 1) == 0) return false;
        st.column = static_cast<std::int16_t>(to);
        return true;
    }
    case KBX_HOME:
    case KBX_CTRLLEFT: st.column = 1; return true;
    case KBX_END:
    case KBX_CTRLRIGHT: end_of_line(); return true;
    case KBX_DOWN:
        if (st.line >= last) return false;
        ++st.line;
        follow_column();
        return true;
    case KBX_PGUP:
        if (st.line == 1) return false;
        st.first = static_cast<std::int16_t>(std::max(1, st.first - h));
        st.line = static_cast<std::int16_t>(std::max(1, st.line - h));
        redraw_window = true;
        follow_column();
        return true;
    case KBX_PGDN:
        if (st.line >= last) return false;
        if (last >= st.first + h) {
            st.first = static_cast<std::int16_t>(std::min(st.first + h, CTX_LINES + 1 - h));
            redraw_window = true;
        }
        if (st.line + h > last) {
            st.line = static_cast<std::int16_t>(last);
            end_of_line();
        } else {
            st.line = static_cast<std::int16_t>(st.line + h);
        }
        follow_column();
        return true;
    case KBX_CTRLPGUP:
        if (st.line == 1) return false;
        st.line = st.column = st.first = 1;
        redraw_window = true;
        return true;
    case KBX_CTRLPGDN:
        if (st.line >= last) return false;
        st.line = static_cast<std::int16_t>(last);
        end_of_line();
        if (last >= st.first + h) {
            st.first = static_cast<std::int16_t>(last - h + 1);
            redraw_window = true;
        }
        return true;
    case KBX_BACKSPACE:
        if (st.column == 1 || cell(st.line, st.column - 1) == 0) return false;
        remove_cell(st.line, st.column - 1);
        --st.column;
        st.modified = true;
        show_line(st.line);
        return true;
    case KBX_DEL:
        if (cell(st.line, st.column) == 0) return false;
        remove_cell(st.line, st.column);
        if (st.column > 1 && st.column > text_length(st.line)) --st.column;
        st.modified = true;
        show_line(st.line);
        return true;
    case KBX_ENTER:
        if (!open_line(st.line)) return false;
        split(st.line, st.column);
        ++st.line;
        st.column = 1;
        st.modified = true;
        redraw_window = true;
        return true;
    case kCtrlL:
        for (int r = st.line; r < CTX_LINES; ++r)
            row(r) = row(r + 1);
        row(CTX_LINES).fill(0);
        st.column = 1;
        if (st.line > 1 && st.line > last_line()) --st.line;
        st.modified = true;
        redraw_window = true;
        return true;
    case kCtrlF:
        if (!reflow()) return false;
        redraw_window = true;
        return true;
    case KBX_F1: show_help(); return true;
    default: return false;
    }
}

} // namespace

void CTX_INIT() {
    MSX_INIT(1);
}

void CTX_LOAD(std::int16_t top, std::int16_t left, std::int16_t bottom, std::uint8_t attribute) {
    st.top = top;
    st.left = left;
    st.bottom = bottom;
    st.attribute = attribute;
    st.line = st.column = st.first = 1;
    for (Row& r : st.rows)
        r.fill(0);
    st.modified = false;
    DSX_HIDECURSOR();
    DSX_CLEARAREA(top, left, bottom, static_cast<std::int16_t>(left + CTX_WIDTH - 1), attribute);
    if (DBCHECK(DML_HASOWNER("DESCRIPS"), kOkOrNone) == 0) {
        DMLSTATUS s = DBCHECK(DML_FINDFIRSTMEMBER("DESCRIPS"), kOkOrNone);
        for (int n = 1; s == 0 && n <= CTX_LINES; ++n) {
            plat::rtl::PStr<kDescText> text;
            DBCHECK(DML_GETMEMBERITEM("DESCTEXT,DESCRIPS", text.bytes()), kOk);
            std::copy_n(text.view().begin(), text.size(), row(n).begin() + 1);
            show_line(n);
            s = DBCHECK(DML_FINDNEXTMEMBER("DESCRIPS"), kOkOrNone);
        }
    }
    DSX_SHOWCURSOR();
}

KEYCODE CTX_EDIT(KEYSET ends) {
    const KEYSET printable = KEYSET::range(32, 126);
    const KEYSET allowed = printable + kEditKeys + ends;
    for (;;) {
        DSX_GOTO(static_cast<std::int16_t>(st.top + st.line - st.first),
                 static_cast<std::int16_t>(st.left + st.column - 1));
        DSX_SHOWCURSOR();
        const KEYCODE key = KBX_GETKEY(allowed);
        DSX_HIDECURSOR();
        bool redraw_window = false;
        Row before{};
        const Row* typed = nullptr;
        const int typed_column = st.column;
        if (key == KBX_UP) {
            if (st.line == 1) {
                DSX_SHOWCURSOR();
                return key;
            }
            --st.line;
            follow_column();
        } else if (kEditKeys.contains(key)) {
            if (!edit_key(key, redraw_window)) DSX_BEEP();
        } else if (ends.contains(key)) {
            DSX_SHOWCURSOR();
            return key;
        } else {
            before = row(st.line);
            typed = &before;
            type_char(static_cast<char>(key));
        }
        if (wrap_step(typed, typed_column)) redraw_window = true;
        if (visibility_step()) redraw_window = true;
        if (redraw_window) redraw();
    }
}

void CTX_SAVE() {
    if (!st.modified) return;
    int n = last_line();
    if (n == 1 && row_empty(1)) n = 0;
    bool at_end = DBCHECK(DML_FINDFIRSTMEMBER("DESCRIPS"), kOkOrNone) != 0;
    for (int r = 1; r <= n; ++r) {
        std::string cells;
        for (int c = 1; c <= CTX_WIDTH; ++c)
            if (cell(r, c) != 0) cells.push_back(cell(r, c));
        const plat::rtl::PStr<kDescText> text(cells);
        if (at_end) {
            DBCHECK(DML_CREATERECORD("DESCLINE", text.bytes()), kOk);
            DBCHECK(DML_INSERTMEMBER("DESCRIPS"), kOk);
        } else {
            DBCHECK(DML_PUTMEMBERITEM("DESCTEXT,DESCRIPS", text.bytes()), kOk);
            if (DBCHECK(DML_FINDNEXTMEMBER("DESCRIPS"), kOkOrNone) != 0) {
                at_end = true;
                DBCHECK(DML_FINDLASTMEMBER("DESCRIPS"), kOk);
            }
        }
    }
    if (!at_end || n == 0)
        while (DBCHECK(DML_DELETEMEMBER("DESCRIPS"), kDeleteEnd) == 0) {
        }
}
