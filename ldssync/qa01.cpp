// qa01: reading and writing the LDS diagram file. The reader is a tokeniser over
// lines (records found by key characters, numbers, texts in < >); the writer puts
// out the exact CR LF layout, links and labels renumbered from 0.
#include "ldssync/qa01.h"

#include <algorithm>
#include <map>
#include <new>

#include "base/ER000.h"
#include "ldssync/qa00.h"
#include "ldssync/qantor.h"
#include "platform/dos/dos.h"
#include "platform/rtl/files.h"

// The slot number is the item's index in the file. A relationship's pos1 and pos2 and the link and
// label records refer to items by it, so an item must not move to another slot; an empty slot is a
// free index. qa_parselds fills the table, and qa_formatlds turns it back into text together with
// the free labels and the header.
std::array<std::unique_ptr<LDSITEM>, QA_MAXITEMS> ITEMTABLE;
std::vector<FREELABEL> FREELABELS;
LdsHeader LDSHEADER;
DiagBounds DIAGBOUNDS;

namespace {

constexpr const char* kMalformed = "LDS file is malformed";

// Codes 8, 9 and 10 share one text and differ by number alone: 8 is a duplicate item index or a
// key that does not belong in its section, 9 a bad index, reference, label kind or unclosed text,
// 10 an unusable number.
LdsFault fault(int code) {
    switch (code) {
    case 0: return {0, ""};
    case 1: return {1, "Memory allocation error"};
    case 5: return {5, "Error while reading LDS file."};
    case 6: return {6, "End of file found unexpectedly while reading LDS file."};
    case 99: return {99, "LDS file is empty - cannot merge"};
    case 200: return {200, "Cannot continue - Diagram version number mismatch"};
    default: return {code, kMalformed}; // 8, 9, 10
    }
}

// Lower-case letters, digits, punctuation and "*" are not keys, so Scanner::key passes over them.
bool iskey(char c) {
    return c == '$' || c == '/' || (c >= 'A' && c <= 'Z');
}
bool isdigit(char c) {
    return c >= '0' && c <= '9';
}

// The reader's position: the current line and a place in it. Every token that
// ends its line pulls in the next non-empty line at once.
class Scanner {
  public:
    // Keeps a reference, so the source must outlive the scanner. The place starts in an empty
    // line, which is why parse calls line() before it looks at current().
    explicit Scanner(const LdsLineSource& next) : next_(next) {}
    int code = 0; // the first failure

    // The next non-empty line becomes the current line.
    bool line() {
        for (;;) {
            // Blank lines are dropped here, so the line positions parse counts are those of
            // non-empty lines. A nonzero result from the source becomes the failure code
            // unchanged.
            int r = next_(line_);
            if (r != 0) return fail(r);
            if (!line_.empty()) break;
        }
        pos_ = 0;
        return true;
    }
    const std::string& current() const { return line_; }

    bool key(char& c) {
        for (;;) {
            while (pos_ < line_.size() && !iskey(line_[pos_]))
                ++pos_;
            if (pos_ < line_.size()) break;
            if (!line()) return false;
        }
        c = line_[pos_++];
        return ended();
    }

    // Accepts -32767 to 32767. The digits are checked before the sign is applied, so -32768 fails
    // with code 10 as well. Whatever stands ahead of the number is skipped, so commas and blanks
    // are not checked.
    bool number(std::int16_t& v) {
        for (;;) {
            while (pos_ < line_.size() && line_[pos_] != '-' && !isdigit(line_[pos_]))
                ++pos_;
            if (pos_ < line_.size()) break;
            if (!line()) return false;
        }
        bool negative = line_[pos_] == '-';
        std::size_t start = pos_++;
        std::int32_t value = negative ? 0 : line_[start] - '0';
        bool digits = !negative, big = false;
        while (pos_ < line_.size() && isdigit(line_[pos_])) {
            digits = true;
            // Growth stops once value has passed 32767, so a long run of digits cannot overflow:
            // 32767 followed by a 9 gives 327679, and further digits are merely stepped over.
            if (value <= 32767) value = value * 10 + (line_[pos_] - '0');
            if (value > 32767) big = true;
            ++pos_;
        }
        // A "-" with no digit right behind it leaves digits false and is refused too.
        if (!digits || big) return fail(10);
        v = static_cast<std::int16_t>(negative ? -value : value);
        return ended();
    }

    // The text between "<" and ">" on one line; the next "<" may lie on a later line.
    bool text(std::string& t) {
        for (;;) {
            std::size_t open = line_.find('<', pos_);
            if (open != std::string::npos) {
                pos_ = open;
                break;
            }
            if (!line()) return false;
        }
        // The first ">" ends the text, so a text cannot contain one; "<>" gives an empty text.
        std::size_t close = line_.find('>', pos_ + 1);
        if (close == std::string::npos) return fail(9);
        t = line_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return ended();
    }

    // Keeps the first code, so a later failure cannot hide the cause. The result is false so that
    // callers can return it directly.
    bool fail(int c) {
        if (code == 0) code = c;
        return false;
    }

  private:
    // Because the next line is fetched at once, a token that ends the last line of the file fails
    // with 6. The closing "/" of the label section therefore needs a non-empty line after it;
    // qa_formatlds writes "*" there.
    bool ended() { return pos_ < line_.size() || line(); }

    const LdsLineSource& next_;
    std::string line_;
    std::size_t pos_ = 0;
};

// The else branches rely on min not being above max, which holds for the cleared zeros and for the
// first entity box. A point can then lie outside on one side of an axis at most.
void extend(std::int32_t x, std::int32_t y) {
    DiagBounds& b = DIAGBOUNDS;
    if (x < b.minX)
        b.minX = x;
    else if (x > b.maxX)
        b.maxX = x;
    if (y > b.maxY)
        b.maxY = y;
    else if (y < b.minY)
        b.minY = y;
}

// Gives a null pointer both for an index outside the table and for an empty slot; the callers turn
// either into code 9.
LDSITEM* existing(std::int16_t index) {
    if (index < 0 || index >= QA_MAXITEMS) return nullptr;
    return ITEMTABLE[index].get();
}

// w, h and the text are read to get past them and then dropped: the writer takes the size from
// EDITORCONFIG and the text from the type.
bool read_item(Scanner& s, std::int16_t& highest) {
    std::int16_t index, type, p1, p2, w, h, history;
    std::string text;
    if (!(s.number(index) && s.number(type) && s.number(p1) && s.number(p2) && s.number(w) &&
          s.number(h) && s.number(history) && s.text(text)))
        return false;
    if (index < 0 || index >= QA_MAXITEMS) return s.fail(9);
    if (ITEMTABLE[index]) return s.fail(8);
    auto item = std::make_unique<LDSITEM>();
    item->type = type;
    item->pos1 = p1;
    item->pos2 = p2;
    item->history = history;
    ITEMTABLE[index] = std::move(item);
    if (index > highest) highest = index;
    // A relationship holds item indexes in p1 and p2, so it must not stretch the bounds. The first
    // entity box replaces the cleared zeros, so the origin does not count by itself: p1 of 100 and
    // a width of 341 give 100 to 441.
    if (qa_isentity(type)) {
        std::int32_t x2 = p1 + EDITORCONFIG.entityw, y2 = p2 + EDITORCONFIG.entityh;
        if (DIAGBOUNDS.entities == 0) {
            DIAGBOUNDS = {p1, p2, x2, y2, 0};
        } else {
            extend(p1, p2);
            extend(x2, y2);
        }
        ++DIAGBOUNDS.entities;
    }
    return true;
}

// Hangs the link on the item that rel names. from and to are read over, since the item's pos1 and
// pos2 supply them on writing. The items must already be in the table, which the section order in
// parse ensures.
bool read_link(Scanner& s) {
    LDSLINK link;
    std::int16_t rel, from, to;
    if (!(s.number(link.number) && s.number(rel) && s.number(from) && s.number(to) &&
          s.number(link.kind) && s.number(link.x1) && s.number(link.y1) && s.number(link.x2) &&
          s.number(link.y2)))
        return false;
    LDSITEM* item = existing(rel);
    // A link belongs to a relationship; the writer never puts one on an entity.
    if (!item || qa_isentity(item->type)) return s.fail(9);
    item->links.push_back(link);
    extend(link.x1, link.y1);
    extend(link.x2, link.y2);
    return true;
}

// The kind letter stands last, so the fields are read before it is known what they are for. A "$"
// label uses neither index, link nor style and leaves the bounds alone. A repeated label of one
// kind for one item replaces the earlier one.
bool read_label(Scanner& s) {
    std::int16_t number, x, y, index, link, style;
    std::string text;
    char kind;
    if (!(s.number(number) && s.number(x) && s.number(y) && s.number(index) && s.number(link) &&
          s.number(style) && s.text(text) && s.key(kind)))
        return false;
    if (kind == '$') {
        FREELABEL f;
        f.x = x;
        f.y = y;
        f.text.assign(text);
        FREELABELS.push_back(f); // reversed at the end: each new one heads the list
        return true;
    }
    LDSITEM* item = existing(index);
    if (!item) return s.fail(9);
    bool entity = qa_isentity(item->type);
    // Texts longer than their record holds are cut; a label of the wrong kind for
    // its item (never written) is malformed.
    switch (kind) {
    case 'A':
    case 'B': {
        if (!entity) return s.fail(9);
        NAMELINE l;
        l.x = x;
        l.y = y;
        l.style = style;
        l.text.assign(text);
        (kind == 'A' ? item->line1 : item->line2) = l;
        break;
    }
    case 'C': {
        if (entity) return s.fail(9);
        NAMELABEL l;
        l.x = x;
        l.y = y;
        l.link = link;
        l.style = style;
        l.text.assign(text);
        item->name = l;
        break;
    }
    case 'D':
    case 'E': {
        if (entity) return s.fail(9);
        MARKLABEL m;
        m.x = x;
        m.y = y;
        m.link = link;
        m.style = style;
        // A blank stands in for an empty text, so there is a character to write back; of a longer
        // text the first character is kept.
        m.mark = text.empty() ? ' ' : static_cast<std::uint8_t>(text[0]);
        (kind == 'E' ? item->mmark : item->dmark) = m;
        break;
    }
    default: return s.fail(9);
    }
    // The label counts as a whole names cell of cellw by cellh, whatever the length of its text.
    extend(x, y);
    extend(x + EDITORCONFIG.cellw, y + EDITORCONFIG.cellh);
    return true;
}

// One section: records with key `record` up to the closing "/".
bool read_section(Scanner& s, char record, bool (*body)(Scanner&, std::int16_t&),
                  std::int16_t& highest) {
    // A key that is neither the record letter nor "/" fails with 8, so the three sections cannot
    // change places. A section without records is just its "/".
    for (;;) {
        char k;
        if (!s.key(k)) return false;
        if (k == '/') return true;
        if (k != record) return s.fail(8);
        if (!body(s, highest)) return false;
    }
}

// Expects a cleared diagram and a loaded EDITORCONFIG, which supplies the version text and the box
// size for the bounds. Sections are read in the order items, links, labels because links and
// labels look their item up.
bool parse(Scanner& s) {
    if (!s.line()) return false;
    LDSHEADER.line1.assign(s.current());
    if (!s.line()) return false;
    LDSHEADER.line2.assign(s.current());
    std::string_view version = EDITORCONFIG.version.view();
    std::string_view l2 = s.current();
    if (l2.size() < 5 || l2.substr(5, version.size()) != version) return s.fail(200);
    // Lines 3 and 4 are skipped; H stands on line 5, and the line after it is
    // passed over unread.
    if (!(s.line() && s.line() && s.line())) return false;
    if (!s.number(LDSHEADER.H)) return false;
    // When H ends its line, number() has already pulled in the "/" line, and this call steps past
    // it. Left in place, that "/" would close the item section before its first record.
    if (!s.line()) return false;

    std::int16_t highest = -1;
    // These lambdas capture nothing, so they convert to the function pointer read_section takes;
    // links and labels drop the highest index, which items alone can raise.
    auto item = [](Scanner& sc, std::int16_t& hi) { return read_item(sc, hi); };
    auto link = [](Scanner& sc, std::int16_t&) { return read_link(sc); };
    auto label = [](Scanner& sc, std::int16_t&) { return read_label(sc); };
    if (!(read_section(s, 'I', item, highest) && read_section(s, 'L', link, highest) &&
          read_section(s, 'N', label, highest)))
        return false;
    // A header count below the highest index read (or negative) is raised to fit.
    if (LDSHEADER.H < highest) LDSHEADER.H = highest;
    if (LDSHEADER.H < -1) LDSHEADER.H = -1;
    std::reverse(FREELABELS.begin(), FREELABELS.end());
    // Tested last, so a well-formed file without an entity box gets 99 and not a code for
    // malformed input.
    if (DIAGBOUNDS.entities == 0) return s.fail(99);
    return true;
}

void line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

std::string num(std::int32_t v) {
    return std::to_string(v);
}

// A label's link reference after the links were renumbered: through the map of
// the item's old numbers; -1 and numbers that name no link of the item go to its
// first link; without links it is -1.
std::int16_t relink(std::int16_t ref, const std::map<std::int16_t, std::int32_t>& renumber,
                    std::int32_t first) {
    // If an item's links 5 and 6 were written as 3 and 4, a reference to 6 becomes 4, while -1 and
    // an unknown 9 both become 3.
    if (first < 0) return -1;
    auto it = renumber.find(ref);
    return static_cast<std::int16_t>(ref != -1 && it != renumber.end() ? it->second : first);
}

} // namespace

// Setting DIAGBOUNDS back also zeroes its entity count, which read_item tests to start the bounds
// afresh.
void qa_cleardiagram() {
    for (auto& e : ITEMTABLE)
        e.reset();
    FREELABELS.clear();
    LDSHEADER = {};
    DIAGBOUNDS = {};
}

// The outcome is taken from the scanner's code, so the result of parse itself is not needed. After
// a failure the diagram holds whatever was read up to that point, until the next qa_cleardiagram.
LdsFault qa_parselds(const LdsLineSource& next) {
    qa_cleardiagram();
    Scanner s(next);
    try {
        parse(s);
    } catch (const std::bad_alloc&) {
        s.fail(1);
    }
    return fault(s.code);
}

LdsLineSource qa_textlines(std::string_view text) {
    // std::function copies its target, so text and place are held by shared pointers: copies of
    // the source go on from one common place, and the caller's text need not stay alive.
    auto rest = std::make_shared<std::string>(text);
    auto at = std::make_shared<std::size_t>(0);
    return [rest, at](std::string& l) {
        // A final LF puts the place at the end of the text, so it yields no extra empty line; an
        // empty text gives 6 at once.
        if (*at >= rest->size()) return 6;
        std::size_t end = rest->find('\n', *at);
        if (end == std::string::npos) end = rest->size();
        l = rest->substr(*at, end - *at);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        // The same limit that QA_READLDS passes to read_line.
        if (l.size() > 255) l.resize(255);
        *at = end + 1;
        return 0;
    };
}

std::string_view qa_typetext(std::int16_t type) {
    // The order follows the type number as qa_setrellabels builds it: 2, plus 1 for optional, 2
    // for an exclusive M end and 4 for an exclusive D end, so 9 has all three.
    static constexpr std::string_view kText[] = {"ENTITY",
                                                 "OP MASTER",
                                                 "RELATIONSHIP",
                                                 "OPT RELATIONSHIP",
                                                 "RELATIONSHIP (EXC M)",
                                                 "OPT RELATIONSHIP (EXC M)",
                                                 "RELATIONSHIP (EXC D)",
                                                 "OPT RELATIONSHIP (EXC D)",
                                                 "RELATIONSHIP (EXC M & EXC D)",
                                                 "OPT RELATIONSHIP (EXC M & EXC D)"};
    return type >= 0 && type <= 9 ? kText[type] : std::string_view{};
}

std::string qa_formatlds() {
    std::string out;
    line(out, LDSHEADER.line1.view());
    line(out, LDSHEADER.line2.view());
    // parse skips this line and the next without looking at them, so constants will do.
    line(out, "0,0,0,0");
    line(out, "0,0.0,0.0");
    line(out, num(LDSHEADER.H));
    line(out, "/");

    const std::string size = num(EDITORCONFIG.entityw) + "," + num(EDITORCONFIG.entityh);
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        if (const LDSITEM* it = ITEMTABLE[i].get())
            line(out, "I " + num(i) + "," + num(it->type) + "," + num(it->pos1) + "," +
                          num(it->pos2) + "," + size + "," + num(it->history) + ",<" +
                          std::string(qa_typetext(it->type)) + ">");
    }
    line(out, "/");

    std::int32_t k = 0;
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        LDSITEM* it = ITEMTABLE[i].get();
        if (!it || qa_isentity(it->type)) continue;
        std::map<std::int16_t, std::int32_t> renumber;
        std::int32_t first = -1;
        for (const LDSLINK& l : it->links) {
            if (first < 0) first = k;
            // emplace keeps the first entry for a number. If several links of an item share one,
            // as new links do with 0, a label goes to the first of them.
            renumber.emplace(l.number, k);
            line(out, "L " + num(k) + "," + num(i) + "," + num(it->pos1) + "," + num(it->pos2) +
                          "," + num(l.kind) + "," + num(l.x1) + "," + num(l.y1) + "," + num(l.x2) +
                          "," + num(l.y2));
            ++k;
        }
        if (it->name) it->name->link = relink(it->name->link, renumber, first);
        if (it->mmark) it->mmark->link = relink(it->mmark->link, renumber, first);
        if (it->dmark) it->dmark->link = relink(it->dmark->link, renumber, first);
    }
    line(out, "/");

    // Counts on through the items and the free labels, so the N records are numbered without a
    // gap.
    int n = 0;
    auto label = [&](std::int32_t x, std::int32_t y, std::int32_t index, std::int32_t link,
                     std::int32_t style, std::string_view text, char kind) {
        line(out, "N " + num(n++) + "," + num(x) + "," + num(y) + "," + num(index) + "," +
                      num(link) + "," + num(style) + ",<" + std::string(text) + ">," + kind);
    };
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        const LDSITEM* it = ITEMTABLE[i].get();
        if (!it) continue;
        if (qa_isentity(it->type)) {
            if (const auto& l = it->line1) label(l->x, l->y, i, -1, l->style, l->text, 'A');
            if (const auto& l = it->line2) label(l->x, l->y, i, -1, l->style, l->text, 'B');
        } else {
            if (const auto& l = it->name) label(l->x, l->y, i, l->link, l->style, l->text, 'C');
            // The address tells the loop which mark it holds: mmark comes first and is written as
            // E, dmark as D.
            for (const auto* m : {&it->mmark, &it->dmark}) {
                if (!*m) continue;
                char c = static_cast<char>((*m)->mark);
                label((*m)->x, (*m)->y, i, (*m)->link, (*m)->style, std::string_view(&c, 1),
                      m == &it->mmark ? 'E' : 'D');
            }
        }
    }
    // The reader handles "$" before it looks up an index, so -3 need not name an item.
    for (const FREELABEL& f : FREELABELS)
        label(f.x, f.y, -3, -1, -1, f.text, '$');
    line(out, "/");
    line(out, "*");
    line(out, "");
    return out;
}

void QA_READLDS() {
    plat::rtl::TextFile lds(plat::rtl::OnIoError::SetResult);
    lds.assign(QA_TASK.ldsfile.view());
    if (!lds.reset()) {
        lds.io_result();
        ER_FATAL(4, 0, "Error reading LDS file");
    }
    // An I/O error gives 5 and a plain end of file 6, so a failing disk is not taken for a short
    // file. The lambda refers to lds, which outlives the call.
    LdsFault f = qa_parselds([&lds](std::string& l) {
        if (lds.io_result() != 0) return 5;
        if (lds.eof()) return lds.io_result() != 0 ? 5 : 6;
        if (!lds.read_line(l, 255)) return 5;
        return 0;
    });
    // Closed before a fault is reported, since ER_FATAL does not return.
    lds.close();
    lds.io_result();
    if (f.code != 0) ER_FATAL(f.code, 0, f.text);
}

namespace {

// The folder part of a DOS name, with its separator ("" for none).
std::string dosfolder(std::string_view name) {
    // A colon counts as a separator too: A:PLAN.LDS gives "A:".
    std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

[[noreturn]] void write_failed() {
    ER_FATAL(11, 0, "Error while writing LDS file.");
}

} // namespace

void QA_WRITELDS() {
    // The text is built in memory before any file is opened, so running out of memory here leaves
    // the disk as it was.
    std::string text = qa_formatlds();
    const std::string given(QA_TASK.ldsfile.view());
    const std::string folder = dosfolder(given);
    // The file keeps the name it has on disk, whatever the case of the task's name.
    std::string target = given, real;
    // Just the last part of real is used; the folder stays as the task gave it.
    if (plat::dos::map_path(given, plat::dos::Resolve::Existing, real) == 0)
        target = folder + real.substr(real.find_last_of('/') + 1);
    // The dot is looked for in the base name, so one in a folder name does not count. PLAN.LDS and
    // PLAN both give PLAN.$$$, while PLAN.$$$ gives PLAN.$$Q, because the temporary file must not
    // be the target itself.
    std::string base = target.substr(folder.size());
    std::size_t dot = base.rfind('.');
    std::string ext = dot == std::string::npos ? "" : base.substr(dot + 1);
    std::string temp = folder + base.substr(0, dot) + (ext == "$$$" ? ".$$Q" : ".$$$");

    plat::rtl::TextFile out(plat::rtl::OnIoError::SetResult);
    out.assign(temp);
    if (!out.rewrite()) {
        out.io_result();
        ER_FATAL(4, 0, "Error writing LDS file");
    }
    bool ok = true;
    // Each line in text ends in CR LF, so find hits every time and at moves past the pair. The
    // loop stops at the first failed write.
    for (std::size_t at = 0; ok && at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        ok = out.write_line(std::string_view(text).substr(at, end - at)) && out.io_result() == 0;
        at = end + 2;
    }
    out.close();
    // Buffered output can fail as late as the close, so the result is tested once more before the
    // original is replaced.
    if (out.io_result() != 0) ok = false;
    if (!ok) {
        out.erase();
        out.io_result();
        write_failed();
    }
    // The diagram is complete beside the original; only now does it replace it.
    out.replace(target);
    if (out.io_result() != 0) write_failed(); // the diagram stays in the temporary file
    // Done after a successful replace; qa_formatlds has renumbered the labels' links, so the table
    // no longer matches its own link numbers.
    qa_cleardiagram();
}
