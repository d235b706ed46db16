// The list window of KAV and KAR. Reads and writes the caller's block only
// through the shared layout (basex/PICKREQUEST.h); draws through the BIOS.
#include "listers/lister.h"

#include <algorithm>

#include "base/DS000.h"
#include "base/KB000.h"
#include "basex/PICKREQUEST.h"

namespace lister {
namespace {

namespace m = plat::machine;

// The codes from 180 up are what read_key makes of keys without a character, the scan code plus
// 120: Home has scan code 71 and gives 191. That sum and these values have to change together.
constexpr std::uint8_t kEnter = 13, kEsc = 27, kF2 = 180, kHome = 191, kUp = 192, kPgUp = 193,
                       kEnd = 199, kDown = 200, kPgDn = 201;
// Double-line frame.
constexpr std::uint8_t kTopLeft = 201, kTopRight = 187, kBottomRight = 188, kBottomLeft = 200,
                       kHorizontal = 205, kVertical = 186;

int clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

// The window as drawn: inside the screen, top not below bottom.
struct Rect {
    int top, left, bottom, right;
};
Rect rect_of(const Request& r) {
    // Each edge is clamped to the 25 by 80 screen by itself, so the edges can still be crossed
    // afterwards. A bottom of 20 with a top of 22 ends as the single row 20, which has no room for
    // entries.
    Rect x{clamp(r.top, 0, 24), clamp(r.left, 0, 79), clamp(r.bottom, 0, 24),
           clamp(r.right, 0, 79)};
    if (x.top > x.bottom) x.top = x.bottom;
    if (x.left > x.right) x.left = x.right;
    return x;
}

std::uint8_t read_key() {
    // Polling first keeps to the wait rule, as the programs' key loops do.
    while (!KB_KEYWAITING()) {
    }
    std::uint8_t ch = 0, scan = 0;
    KB_READKEY(ch, scan);
    return ch == 0 ? static_cast<std::uint8_t>(scan + 120) : ch;
}

void save_cells(const Request& r, const Rect& x) {
    pick::Bytes w = pick::window_bytes(r.window);
    // -1 in WIN_BOTTOM means nothing is saved yet. A second save would copy the list itself over
    // the cells that were under it. For the same reason run_list calls this before it draws.
    if (pick::get_int(w, pick::WIN_BOTTOM) != -1) return; // already open: keep what it saved
    pick::put_int(w, pick::WIN_BOTTOM, static_cast<std::int16_t>(x.bottom));
    pick::put_int(w, pick::WIN_LEFT, static_cast<std::int16_t>(x.left));
    pick::put_int(w, pick::WIN_TOP, static_cast<std::int16_t>(x.top));
    pick::put_int(w, pick::WIN_RIGHT, static_cast<std::int16_t>(x.right));
    for (int row = x.top; row <= x.bottom; ++row)
        for (int col = x.left; col <= x.right; ++col) {
            std::uint8_t attr = 0, ch = 0;
            DS_READCELL(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col), attr, ch);
            w[pick::cell_at(row, col)] = ch;
            w[pick::cell_at(row, col) + 1] = attr;
        }
}

void put(int row, int col, std::uint8_t attr, std::uint8_t ch) {
    DS_WRITECHAR(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col), attr, ch);
}

// Positions here count entries, not screen rows; draw turns them into rows. The request and the
// entries are held by reference and have to outlive the view.
class View {
  public:
    View(const Request& r, const std::vector<Entry>& e) : r_(r), entries_(e), x_(rect_of(r)) {
        for (const Entry& en : entries_)
            height_ = std::max(height_, static_cast<int>(en.lines.size()));
        // Only whole entries are shown. Rows 8 to 20 leave 11 rows inside the frame: five entries
        // of two lines and one blank row. height_ starts at 1, so an empty list does not divide by
        // zero; a window without inner rows gives a page of 0.
        page_ = std::max(0, (x_.bottom - x_.top - 1) / height_);
    }

    void load(int top, int current) {
        const int n = static_cast<int>(entries_.size());
        // The position may come from the caller's block, so it is brought into the list's range;
        // an empty list gets 0 and 0.
        current_ = n == 0 ? 0 : clamp(current, 0, n - 1);
        top_ = clamp(top, 0, std::max(0, n - 1));
        fit();
    }
    int top() const { return top_; }
    int current() const { return current_; }

    void move(std::uint8_t key) {
        const int n = static_cast<int>(entries_.size());
        if (n == 0) return;
        const int step = std::max(1, page_);
        switch (key) {
        case kUp: current_ = std::max(0, current_ - 1); break;
        case kDown: current_ = std::min(n - 1, current_ + 1); break;
        case kPgUp:
            current_ = std::max(0, current_ - step);
            top_ = std::max(0, top_ - step);
            break;
        case kPgDn:
            current_ = std::min(n - 1, current_ + step);
            // The top stops where the last page is full. With five entries, a page of three and
            // both positions 0, PgDn gives current 3 and top min(2, 3) = 2.
            top_ = std::min(std::max(0, n - step), top_ + step);
            break;
        case kHome: current_ = 0; break;
        case kEnd: current_ = n - 1; break;
        default: return;
        }
        fit();
    }

    void draw() const {
        const std::uint8_t a = r_.attr2;
        for (int row = x_.top; row <= x_.bottom; ++row)
            for (int col = x_.left; col <= x_.right; ++col) {
                std::uint8_t ch = ' ';
                const bool edge_row = row == x_.top || row == x_.bottom;
                const bool edge_col = col == x_.left || col == x_.right;
                if (edge_row && edge_col)
                    ch = row == x_.top ? (col == x_.left ? kTopLeft : kTopRight)
                                       : (col == x_.left ? kBottomLeft : kBottomRight);
                else if (edge_row)
                    ch = kHorizontal;
                else if (edge_col)
                    ch = kVertical;
                put(row, col, a, ch);
            }
        // This can be 0 or -1 in a narrow window; the loop over c then writes nothing and the
        // frame stays whole.
        const int width = x_.right - x_.left - 1;
        for (int i = 0; i < page_; ++i) {
            const int e = top_ + i;
            if (e >= static_cast<int>(entries_.size())) break;
            const std::uint8_t attr = e == current_ ? r_.attr3 : a;
            for (int l = 0; l < height_; ++l) {
                const int row = x_.top + 1 + i * height_ + l;
                // Entries with fewer lines than the tallest are filled up with blank ones, so each
                // takes height_ rows and the bar covers them all.
                const std::string& text = l < static_cast<int>(entries_[e].lines.size())
                                              ? entries_[e].lines[l]
                                              : std::string();
                for (int c = 0; c < width; ++c)
                    put(row, x_.left + 1 + c, attr,
                        c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c])
                                                          : ' ');
            }
        }
    }

  private:
    void fit() {
        // With no room for an entry, the last test below would hold even for current_ == top_ and
        // push the top past the current entry. The current entry still moves in such a window,
        // unseen.
        if (page_ == 0) return;
        if (current_ < top_) top_ = current_;
        // Scrolls just far enough: with a page of three, current 4 gives top 4 - 3 + 1 = 2.
        if (current_ >= top_ + page_) top_ = current_ - page_ + 1;
    }

    const Request& r_;
    const std::vector<Entry>& entries_;
    Rect x_;
    int height_ = 1, page_ = 0, top_ = 0, current_ = 0;
};

// Writes the ending key, and the entry's values unless the list ends as Esc.
void finish(const Request& r, const std::vector<Entry>& entries, int current, std::uint8_t key) {
    pick::Bytes b = pick::request_bytes(r.block);
    // Only the key byte is written here, so the values already in the block stay as they were.
    if (key == kEsc || entries.empty()) {
        b[pick::REQ_KEY] = kEsc;
        return;
    }
    const Entry& e = entries[static_cast<std::size_t>(current)];
    // Every value slot is written, those without a value as empty text, so nothing from an earlier
    // run is left beside the new values.
    for (std::size_t i = 0; i < pick::VALUE_COUNT; ++i)
        pick::put_text(b, pick::value_at(i), pick::TEXT_CAP,
                       i < e.values.size() ? e.values[i] : std::string());
    b[pick::REQ_KEY] = key;
}

// A count word of the block, kept to 0..max.
std::size_t count_at(pick::CBytes b, std::size_t at, std::size_t max) {
    // The count comes from the caller's block and sets how many slots are read: 7 columns are read
    // as 6, a negative count as none.
    const int n = pick::get_int(b, at);
    return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), max);
}

} // namespace

int Request::inner_width() const {
    // Uses the same clamped rectangle as the drawing, so lines laid out to this width fit the
    // frame: columns 17 to 64 give 46 characters.
    const Rect x = rect_of(*this);
    return std::max(0, x.right - x.left - 1);
}

bool read_request(std::string_view tail, Request& r) {
    m::FarPtr p;
    if (!pick::parse_tail(tail, p)) return false;
    if (!m::object_ok(p, pick::REQ_SIZE)) return false;
    pick::CBytes b = pick::request_bytes(p);
    m::FarPtr w = pick::get_far(b, pick::REQ_WINDOW);
    if (!m::object_ok(w, pick::WIN_SIZE)) return false;
    // Nothing is stored before both pointers have passed. Columns and keys are appended below, so
    // r has to come in with both empty.
    r.block = p;
    r.window = w;
    r.bottom = pick::get_int(b, pick::REQ_BOTTOM);
    r.left = pick::get_int(b, pick::REQ_LEFT);
    r.top = pick::get_int(b, pick::REQ_TOP);
    r.right = pick::get_int(b, pick::REQ_RIGHT);
    r.attr1 = b[pick::REQ_ATTR1];
    r.attr2 = b[pick::REQ_ATTR2];
    r.attr3 = b[pick::REQ_ATTR3];
    r.mode = b[pick::REQ_MODE];
    r.source = pick::get_text(b, pick::REQ_SOURCE, pick::TEXT_CAP);
    const std::size_t ncol = count_at(b, pick::REQ_COLCOUNT, pick::MAX_COLUMNS);
    for (std::size_t i = 0; i < ncol; ++i) {
        const std::size_t at = pick::col_at(i);
        Column c;
        c.path = pick::get_text(b, at + pick::COL_PATH, pick::TEXT_CAP);
        c.line = pick::get_int(b, at + pick::COL_LINE);
        c.column = pick::get_int(b, at + pick::COL_COLUMN);
        c.width = pick::get_int(b, at + pick::COL_WIDTH);
        c.flag = b[at + pick::COL_FLAG] == 1;
        r.columns.push_back(c);
    }
    const std::size_t nkey = count_at(b, pick::REQ_KEYCOUNT, pick::MAX_KEYS);
    for (std::size_t i = 0; i < nkey; ++i) {
        const std::size_t at = pick::key_at(i);
        r.keys.push_back(OwnerKey{pick::get_text(b, at + pick::KEY_NAME, pick::KEY_NAMECAP),
                                  pick::get_text(b, at + pick::KEY_VALUE, pick::TEXT_CAP),
                                  b[at + pick::KEY_FLAG]});
    }
    std::copy_n(b.begin() + pick::REQ_ENDKEYS, pick::KEYSET_SIZE, r.endkeys.bits.begin());
    r.key = b[pick::REQ_KEY];
    return true;
}

void run_list(const Request& r, const std::vector<Entry>& entries) {
    save_cells(r, rect_of(r));
    View v(r, entries);
    pick::Bytes b = pick::request_bytes(r.block);
    if (r.key == kEsc) { // a fresh run: until an ending key
        v.load(0, 0);
        for (;;) {
            v.draw();
            const std::uint8_t key = read_key();
            // Esc ends the run even when the set lacks it; Enter ends it only as a member of the
            // set.
            if (key == kEsc || r.endkeys.contains(key)) {
                finish(r, entries, v.current(), key);
                return;
            }
            v.move(key);
        }
    }
    // One key of a browsing run; the position lives in the spare bytes.
    if (r.key == kF2) {
        v.load(0, 0);
    } else {
        // The position, top first and current entry second, is read back before the ending-key
        // test, because finish needs the current entry.
        v.load(pick::get_int(b, pick::REQ_SPARE), pick::get_int(b, pick::REQ_SPARE + 2));
        if (r.endkeys.contains(r.key)) {
            finish(r, entries, v.current(), r.key);
            return;
        }
        v.move(r.key);
    }
    v.draw();
    pick::put_int(b, pick::REQ_SPARE, static_cast<std::int16_t>(v.top()));
    pick::put_int(b, pick::REQ_SPARE + 2, static_cast<std::int16_t>(v.current()));
}

} // namespace lister
