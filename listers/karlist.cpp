// KAR's dictionary lists. The owner is found from the request's keys alone (the
// caller's currency is not ours): the first key in its system-owned set, each
// further one among the members of the record found so far. A set given as
// owner of a list of record contents stands for its member record (PDRTO).
#include "listers/karlist.h"

#include <algorithm>
#include <sstream>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_schema.h"
#include "platform/dbm/dml.h"

namespace karlist {
namespace {

namespace db = plat::dbm;

// The value of an item or sort key in its stored form.
std::vector<std::uint8_t> encode(const db::ItemDef& item, const std::string& value) {
    std::vector<std::uint8_t> out(item.size(), 0);
    switch (item.kind) {
    case db::ItemKind::Text: {
        const std::size_t n = std::min<std::size_t>(value.size(), item.width);
        out[0] = static_cast<std::uint8_t>(n);
        std::copy_n(value.begin(), n, out.begin() + 1);
        break;
    }
    case db::ItemKind::Int16: {
        const auto v = static_cast<std::uint16_t>(std::atoi(value.c_str()));
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        break;
    }
    case db::ItemKind::Chars:
        std::fill(out.begin(), out.end(), ' ');
        std::copy_n(value.begin(), std::min<std::size_t>(value.size(), out.size()), out.begin());
        break;
    }
    return out;
}

std::string decode(const db::ItemDef& item, const std::vector<std::uint8_t>& b) {
    switch (item.kind) {
    case db::ItemKind::Text:
        return std::string(reinterpret_cast<const char*>(b.data() + 1),
                           std::min<std::size_t>(b[0], item.width));
    case db::ItemKind::Int16: return std::to_string(static_cast<std::int16_t>(b[0] | (b[1] << 8)));
    case db::ItemKind::Chars: {
        std::string s(b.begin(), b.end());
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
            s.pop_back();
        return s;
    }
    }
    return {};
}

// The sort key of a set from a text; empty when the set has no one-item key.
std::vector<std::uint8_t> sort_key(const std::string& set, const std::string& value) {
    auto s = db::find_set(set);
    if (!s) return {};
    const db::SetDef& d = db::set_def(*s);
    if (d.key.empty() || d.key[0].item.empty()) return {};
    auto item = db::find_item(d.key[0].item);
    if (!item) return {};
    return encode(*item->item, value);
}

bool found(DMLSTATUS st) {
    return st == db::status::kOk;
}

// The member type of a set when it has exactly one.
std::string member_type(const std::string& set) {
    auto s = db::find_set(set);
    if (!s || db::set_def(*s).members.size() != 1) return {};
    return std::string(db::set_def(*s).members[0]);
}

bool can_own(const std::string& set, const std::string& type) {
    auto s = db::find_set(set);
    auto t = db::find_type(type);
    return s && t && db::can_own(*s, *t);
}

// Makes the owner named by the keys current; false when one is not there.
bool find_owner(const lister::Request& r, std::string& type) {
    std::string previous;
    for (const lister::OwnerKey& k : r.keys) {
        auto s = db::find_set(k.name);
        if (!s) return false;
        const std::vector<std::uint8_t> key = sort_key(k.name, k.value);
        if (key.empty()) return false;
        if (!previous.empty()) {
            if (!can_own(k.name, type)) return false;
            if (!found(DML_FIRSTUNDERCURRENT(k.name))) return false;
        } else if (!db::set_def(*s).system_owned) {
            return false;
        }
        if (!found(DML_FINDBYSORTKEY(k.name, key))) return false;
        previous = k.name;
        type = member_type(k.name);
    }
    return true;
}

// The database keys of the listed records, in set order.
std::vector<DBKEY> members(const lister::Request& r) {
    std::vector<DBKEY> out;
    auto s = db::find_set(r.source);
    if (!s) return out;
    DMLSTATUS st;
    if (r.keys.empty()) {
        if (!db::set_def(*s).system_owned) return out;
        st = DML_FINDFIRSTMEMBER(r.source);
    } else {
        std::string type;
        if (!find_owner(r, type)) return out;
        if (!can_own(r.source, type)) {
            // A set's member record owns what the list shows.
            if (type != "PDSET" || !can_own(r.source, "PDRECORD")) return out;
            if (!found(DML_FINDOWNEROFCURRENT("PDRTO"))) return out;
        }
        st = DML_FIRSTUNDERCURRENT(r.source);
    }
    while (found(st)) {
        DBKEY k = 0;
        if (!found(DML_GETCURRENTDBKEY(k))) break;
        out.push_back(k);
        st = DML_FINDNEXTMEMBER(r.source);
    }
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// One path expression from the current record: "#" the ordinal, "{text" the
// text, ">SET" the owner in SET, "<SET" the first member in SET, "*KEY" the
// member of the last "<SET" with that sort key, and the last word the item.
// Empty when a step finds nothing.
std::string evaluate(const std::string& path, int ordinal) {
    if (!path.empty() && path[0] == '{') return path.substr(1);
    const std::vector<std::string> w = words(path);
    if (w.empty()) return {};
    std::string inside; // the set of the last "<"
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const std::string& t = w[i];
        const std::string name = t.substr(1);
        if (t.size() < 2) return {};
        if (t[0] == '>') {
            if (!found(DML_FINDOWNEROFCURRENT(name))) return {};
        } else if (t[0] == '<') {
            if (!found(DML_FIRSTUNDERCURRENT(name))) return {};
            inside = name;
        } else if (t[0] == '*') {
            const std::vector<std::uint8_t> key = sort_key(inside, name);
            if (key.empty() || !found(DML_FINDBYSORTKEY(inside, key))) return {};
        } else {
            return {};
        }
    }
    const std::string& last = w.back();
    if (last == "#") return std::to_string(ordinal);
    auto item = db::find_item(last);
    if (!item) return {};
    std::vector<std::uint8_t> area(item->item->size(), 0);
    if (!found(DML_GETCURRENTITEM(last, area))) return {};
    return decode(*item->item, area);
}

} // namespace

bool open_dictionary() {
    std::string why;
    if (!db::open_run_unit(db::dictionary_path(), why, db::Store::Mode::ReadOnly)) return false;
    return DML_LOCATE(0) == db::status::kOk;
}

std::vector<lister::Entry> entries(const lister::Request& r) {
    std::vector<lister::Entry> out;
    const std::vector<DBKEY> keys = members(r);
    const int width = r.inner_width();
    int lines = 1;
    for (const lister::Column& c : r.columns)
        lines = std::max(lines, std::min(c.line, 4));
    int ordinal = 0;
    for (DBKEY k : keys) {
        ++ordinal;
        lister::Entry e;
        e.lines.assign(static_cast<std::size_t>(lines), std::string(width, ' '));
        for (const lister::Column& c : r.columns) {
            if (!found(DML_FINDBYDBKEY(k))) break;
            const std::string text = evaluate(c.path, ordinal);
            if (c.flag && e.values.size() < 4) e.values.push_back(text);
            if (c.line < 1 || c.column < 1 || c.width <= 0) continue;
            std::string& line = e.lines[static_cast<std::size_t>(std::min(c.line, 4) - 1)];
            const int from = c.column - 1;
            for (int i = 0; i < c.width && i < static_cast<int>(text.size()); ++i)
                if (from + i < width) line[static_cast<std::size_t>(from + i)] = text[i];
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace karlist
