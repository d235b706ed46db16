// The dictionary text form of the database manager stand-in: the loader that
// builds a dictionary file from it and the canonical dumper.
#include "platform/dbm/dbm_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437/quoted.h"
#include "platform/dbm/dbm_keys.h"
#include "platform/dbm/dbm_lock.h"

namespace plat::dbm::text {

namespace {

constexpr std::string_view kHeader = "dictionary";
constexpr long kFormat = 1;

// --- tokens -------------------------------------------------------------------

struct Token {
    // Set from how the token was written: quoted text is a String, so "12" in quotes is no Number,
    // while a bare 12 is.
    enum Kind { Word, String, Number } kind;
    std::string text; // words and numbers as written; strings decoded to CP437
    // Meaningful for a Number; the other kinds carry 0. The text of a number is kept as well, so a
    // record label such as 12 can still be used as a name.
    long long num = 0;
};

using cp437::hex_digit;

// The shared lexer's words and texts, with the words that are whole numbers as numbers.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& err) {
    std::vector<cp437::Token> raw;
    out.clear();
    if (!cp437::tokenize(line, raw, err)) return false;
    for (cp437::Token& r : raw) {
        if (r.is_string) {
            out.push_back({Token::String, std::move(r.text), 0});
            continue;
        }
        // The word is first copied whole into a Word token and turned into a Number afterwards if
        // it qualifies, so its spelling survives either way.
        const std::string& w = r.text;
        Token t{Token::Word, w, 0};
        // A leading minus is left out of the digit test, and the k < w.size() check below keeps a
        // lone "-" a word. With at most 18 digits the value fits a long long, so stoll cannot
        // overflow; a run of 19 digits or more stays a word and is refused wherever a number is
        // expected.
        std::size_t k = w[0] == '-' ? 1 : 0;
        if (k < w.size() && w.size() - k <= 18 &&
            std::all_of(w.begin() + static_cast<std::ptrdiff_t>(k), w.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            t.kind = Token::Number;
            t.num = std::stoll(w);
        }
        out.push_back(std::move(t));
    }
    return true;
}

// --- the parsed file ------------------------------------------------------------

struct Membership {
    // One "in" line as read. The owner is kept as a label and looked up in Loader::resolve, so it
    // may name a record that comes later in the text.
    SetId set;
    std::string owner;
    bool has_owner = false;
    // Place asked for with "at N", counted from 1; -1 means none was given, which sorts behind all
    // numbered places.
    long long at = -1;
    int line;
};

// One record being collected. The lines that follow a "record" line fill in the last of these, and
// the area starts as zeros, so an item that is not mentioned stays zero.
struct RecordText {
    TypeId type;
    std::string label;
    int line;
    // 0 means no key yet; Loader::assign_keys relies on this to find the records it must still
    // number.
    DBKEY key = 0;
    Bytes data;
    bool raw = false;
    int entries = 0;
    // Names of the items given so far, kept to refuse a second line for the same item.
    std::set<std::string> items;
    std::vector<Membership> mems;
};

bool is_label(const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// Digits alone, without a sign. A label "-5" is therefore an ordinary name, although tokenize
// makes it a Number, and its record gets a free key.
bool numeric(const std::string& w) {
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Puts one value into element e of an item; false with err set when it does not fit.
bool set_value(const ItemDef& item, std::uint16_t e, const Token& v, Bytes& data,
               std::string& err) {
    // Elements of a repeated item lie stride bytes apart, so with offset 10 and stride 4, element
    // 2 starts at byte 18. The caller must keep e below the item's count, as nothing here checks
    // it. Each case tests the value before writing, so a refused value leaves the area unchanged.
    std::uint8_t* p = data.data() + item.offset + e * item.stride;
    switch (item.kind) {
    case ItemKind::Text:
        if (v.kind != Token::String) {
            err = std::string(item.name) + " takes a quoted text";
            return false;
        }
        if (v.text.size() > item.width) {
            err = std::string(item.name) + " holds at most " + std::to_string(item.width) +
                  " characters, not " + std::to_string(v.text.size());
            return false;
        }
        // A length byte comes first, then the characters, then zeros up to the width: "AB" in an
        // item of width 4 becomes 02 41 42 00 00. The zero tail matters to the dumper, where
        // rebuild expects it before it will write item lines.
        p[0] = static_cast<std::uint8_t>(v.text.size());
        std::memcpy(p + 1, v.text.data(), v.text.size());
        std::memset(p + 1 + v.text.size(), 0, item.width - v.text.size());
        return true;
    case ItemKind::Int16:
        if (v.kind != Token::Number || v.num < -32768 || v.num > 32767) {
            err = std::string(item.name) + " takes a number from -32768 to 32767";
            return false;
        }
        // Low byte first, in two's complement whatever the host's byte order: 300 is stored as 2C
        // 01 and -2 as FE FF.
        p[0] = static_cast<std::uint8_t>(v.num & 0xFF);
        p[1] = static_cast<std::uint8_t>((v.num >> 8) & 0xFF);
        return true;
    case ItemKind::Chars:
        if (v.kind != Token::String) {
            err = std::string(item.name) + " takes quoted characters";
            return false;
        }
        if (v.text.size() > item.width) {
            err = std::string(item.name) + " holds " + std::to_string(item.width) +
                  " characters, not " + std::to_string(v.text.size());
            return false;
        }
        // No length is stored, so a shorter text is filled up with zero bytes, which value()
        // strips again when dumping.
        std::memset(p, 0, item.width);
        std::memcpy(p, v.text.data(), v.text.size());
        return true;
    }
    return false;
}

// Turns one text into records and memberships in two phases. parse() checks lines and collects
// them without touching a store; build() then gives out keys, resolves labels and writes. Call
// parse() first and build() once after it succeeds, as a second build() would append the
// membership rows again. After a false return, error holds the message.
class Loader {
  public:
    Loader(std::string_view source) : source_(source) {}

    bool parse(std::string_view text) {
        int lineno = 0;
        bool header = false;
        std::vector<Token> tok;
        while (!text.empty()) {
            std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            // Without a final newline, find gives npos: substr has then taken the rest of the text
            // and the view is emptied here, which ends the loop.
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            ++lineno;
            line_ = lineno;
            std::string err;
            if (!tokenize(line, tok, err)) return fail(err);
            // A line without tokens is skipped but has been counted, so line numbers in messages
            // match the text. It may also stand before the header.
            if (tok.empty()) continue;
            const Token& t0 = tok[0];
            if (!header) {
                if (t0.kind != Token::Word || t0.text != kHeader || tok.size() != 2 ||
                    tok[1].kind != Token::Number)
                    return fail("the file must begin with \"dictionary 1\"");
                if (tok[1].num != kFormat)
                    return fail("text form version " + tok[1].text + " is not known (this is 1)");
                header = true;
                continue;
            }
            // "record" is tested before the check for an empty list, so the handlers below can
            // rely on recs_.back() existing. The keywords win over item names: an item called in,
            // entry or raw could not be set by name.
            if (t0.kind == Token::Word && t0.text == "record") {
                if (!record(tok)) return false;
            } else if (recs_.empty()) {
                return fail("\"" + t0.text + "\" outside a record");
            } else if (t0.kind == Token::Word && t0.text == "in") {
                if (!member(tok)) return false;
            } else if (t0.kind == Token::Word && t0.text == "entry") {
                if (!entry(tok)) return false;
            } else if (t0.kind == Token::Word && t0.text == "raw") {
                if (!raw(tok)) return false;
            } else if (t0.kind == Token::Word) {
                if (!item(tok)) return false;
            } else {
                return fail("a line begins with an item name, record, in, entry or raw");
            }
        }
        if (!header) {
            line_ = lineno;
            return fail("the file must begin with \"dictionary 1\"");
        }
        return true;
    }

    bool build(Store& store) {
        // Keys must come first, because resolve() files memberships under the owner's and member's
        // keys. Both run before the transaction starts, so an error in the text leaves the store
        // untouched.
        if (!assign_keys() || !resolve()) return false;
        try {
            store.begin();
            // Records go in before the memberships that refer to their keys, all in one
            // transaction: a StoreError on the way rolls everything back and the message carries
            // the source name without a line.
            for (const RecordText& r : recs_)
                store.insert_record(r.key, r.type, r.data);
            for (auto& [occ, rows] : occurrences_)
                for (const Row& row : rows)
                    store.insert_member(occ.first, occ.second, row.order, row.member, row.type);
            store.commit();
        } catch (const StoreError& e) {
            store.rollback();
            error = source_ + ": " + e.what;
            return false;
        }
        return true;
    }

    std::string error;

    // Maps labels to database keys; records without a label do not appear. The keys are 0 until
    // build() has run assign_keys().
    std::map<std::string, DBKEY> keys() const {
        std::map<std::string, DBKEY> out;
        for (const auto& [label, i] : labels_)
            out[label] = recs_[i].key;
        return out;
    }

  private:
    // A membership ready to be stored: the order bytes are final and place the member within its
    // occurrence, which is one set together with one owner key.
    struct Row {
        DBKEY member;
        TypeId type;
        Bytes order;
    };
    using Occ = std::pair<SetId, DBKEY>;

    // Prefixes the source and the current line_, and returns false so that callers can write
    // "return fail(...)". Checks that run after parsing must first set line_ back to the line they
    // are about.
    bool fail(const std::string& msg) {
        error = source_ + ":" + std::to_string(line_) + ": " + msg;
        return false;
    }

    bool record(const std::vector<Token>& tok) {
        if (tok.size() < 2 || tok.size() > 3 || tok[1].kind != Token::Word)
            return fail("record TYPE [LABEL]");
        auto t = find_type(tok[1].text);
        if (!t) return fail("no record type " + tok[1].text);
        RecordText r{*t, "", line_, 0, Bytes(record_def(*t).size, 0), false, 0, {}, {}};
        if (tok.size() == 3) {
            if (!is_label(tok[2].text)) return fail("a label is letters, digits, _ - and .");
            r.label = tok[2].text;
            if (labels_.count(r.label)) return fail("label " + r.label + " used twice");
            // The index the record is about to get in recs_. An index stays valid while the vector
            // grows, which a pointer would not.
            labels_[r.label] = recs_.size();
        }
        recs_.push_back(std::move(r));
        return true;
    }

    bool item(const std::vector<Token>& tok) {
        RecordText& r = recs_.back();
        const RecordDef& rd = record_def(r.type);
        const ItemDef* it = find_item_in(r.type, tok[0].text);
        if (!it) return fail(std::string(rd.name) + " has no item " + tok[0].text);
        // The entry count is refused along with the table columns, since entry() keeps it in step
        // with the number of entry lines.
        if (it->count != 1 || it->name == rd.table_count)
            return fail(tok[0].text + " is written as entry lines");
        if (tok.size() != 2) return fail(tok[0].text + " takes one value");
        // Recording the name and testing for a repeat are one step, done before the value is
        // written, so a second line cannot overwrite the first.
        if (!r.items.insert(tok[0].text).second) return fail(tok[0].text + " given twice");
        std::string err;
        if (!set_value(*it, 0, tok[1], r.data, err)) return fail(err);
        return true;
    }

    bool entry(const std::vector<Token>& tok) {
        RecordText& r = recs_.back();
        const RecordDef& rd = record_def(r.type);
        if (rd.table_count.empty()) return fail(std::string(rd.name) + " has no entries");
        std::vector<const ItemDef*> cols;
        // The columns are the repeated items in the order of the record definition. Values on an
        // entry line are matched by position alone, and dump() writes them in this same order.
        for (const ItemDef& it : rd.items)
            if (it.count > 1) cols.push_back(&it);
        if (tok.size() != cols.size() + 1)
            return fail("an entry has " + std::to_string(cols.size()) + " values");
        // Tested before anything is written, so r.entries stays a valid element index: with room
        // for 10 entries the indexes run from 0 to 9 and an eleventh line is refused.
        if (r.entries == cols[0]->count)
            return fail("at most " + std::to_string(cols[0]->count) + " entries");
        for (std::size_t c = 0; c < cols.size(); ++c) {
            std::string err;
            if (!set_value(*cols[c], static_cast<std::uint16_t>(r.entries), tok[c + 1], r.data,
                           err))
                return fail(err);
        }
        ++r.entries;
        const ItemDef* count = find_item_in(r.type, rd.table_count);
        // The count is stored anew after each complete entry, low byte first. A record without
        // entry lines keeps the 0 of its cleared area.
        r.data[count->offset] = static_cast<std::uint8_t>(r.entries);
        r.data[count->offset + 1] = 0;
        return true;
    }

    bool raw(const std::vector<Token>& tok) {
        RecordText& r = recs_.back();
        std::string hex;
        // The digits may be split over several words, since the words are joined before their
        // length is compared with the record's size. "0a ff" and "0aff" both give the bytes 10 and
        // 255.
        for (std::size_t i = 1; i < tok.size(); ++i)
            hex += tok[i].text;
        if (hex.size() != 2 * r.data.size())
            return fail("raw needs " + std::to_string(r.data.size()) + " bytes in hex");
        for (std::size_t i = 0; i < r.data.size(); ++i) {
            int h = hex_digit(hex[2 * i]), l = hex_digit(hex[2 * i + 1]);
            if (h < 0 || l < 0) return fail("raw holds hex digits only");
            r.data[i] = static_cast<std::uint8_t>(h * 16 + l);
        }
        // Makes resolve() leave out normalise_area for this record, so that the bytes are stored
        // exactly as given.
        r.raw = true;
        return true;
    }

    bool member(const std::vector<Token>& tok) {
        RecordText& r = recs_.back();
        if (tok.size() < 2) return fail("in SET [OWNER] [at N]");
        auto s = find_set(tok[1].text);
        if (!s) return fail("no set " + tok[1].text);
        Membership m{*s, "", false, -1, line_};
        std::size_t i = 2;
        // A bare "at" in this position is read as the keyword, never as an owner. An owner
        // labelled at has to be quoted, because a quoted token is not a Word.
        if (i < tok.size() && !(tok[i].kind == Token::Word && tok[i].text == "at")) {
            m.owner = tok[i].text;
            m.has_owner = true;
            ++i;
        }
        if (i < tok.size()) {
            if (!(tok[i].text == "at" && i + 2 == tok.size() && tok[i + 1].kind == Token::Number &&
                  tok[i + 1].num >= 1))
                return fail("in SET [OWNER] [at N], N from 1");
            m.at = tok[i + 1].num;
        }
        const SetDef& d = set_def(*s);
        // The owner must be present exactly when the set is not system-owned. resolve() depends on
        // this when it takes a missing owner to mean owner key 0.
        if (d.system_owned && m.has_owner) return fail(std::string(d.name) + " is system-owned");
        if (!d.system_owned && !m.has_owner) return fail(std::string(d.name) + " needs its owner");
        if (!can_be_member(*s, r.type))
            return fail(std::string(record_def(r.type).name) + " is not a member type of " +
                        std::string(d.name));
        r.mems.push_back(m);
        return true;
    }

    bool assign_keys() {
        std::set<DBKEY> used;
        // Numeric labels claim their keys in a first pass, so that a free number handed out below
        // cannot take a key that a later record asks for. The length test comes before stol, so a
        // long run of digits is refused without being converted.
        for (RecordText& r : recs_) {
            if (!numeric(r.label)) continue;
            line_ = r.line;
            if (r.label.size() > 5 || std::stol(r.label) < 1 || std::stol(r.label) > 65535)
                return fail("a numeric label is a database key from 1 to 65535");
            r.key = static_cast<DBKEY>(std::stol(r.label));
            used.insert(r.key);
        }
        DBKEY next = 1;
        for (RecordText& r : recs_) {
            if (r.key) continue;
            // Moves to the lowest unused key. With labels 1 and 3 in the text, the first two other
            // records get 2 and 4. next is not advanced after use; the next search finds it taken
            // and steps on. The limit is tested before the increment, so next never passes 65535.
            while (used.count(next)) {
                if (next == 65535) {
                    line_ = r.line;
                    return fail("more than 65535 records");
                }
                ++next;
            }
            r.key = next;
            used.insert(next);
        }
        return true;
    }

    // Replaces owner labels by keys, checks the memberships, and sorts the members of each
    // occurrence to produce their order bytes. It needs the keys from assign_keys().
    bool resolve() {
        struct Pending {
            DBKEY member;
            TypeId type;
            Bytes key;
            long long at;
            std::size_t file;
        };
        std::map<Occ, std::vector<Pending>> pend;
        std::set<std::pair<SetId, DBKEY>> single; // (set, member) of one-owner sets
        std::set<std::tuple<SetId, DBKEY, DBKEY>> seen;
        std::size_t file = 0;
        for (RecordText& r : recs_) {
            // Must happen before record_key below, so that the sort key is taken from the same
            // bytes that build() stores.
            if (!r.raw) normalise_area(r.type, r.data);
            for (const Membership& m : r.mems) {
                line_ = m.line;
                const SetDef& d = set_def(m.set);
                DBKEY owner = 0;
                if (m.has_owner) {
                    auto it = labels_.find(m.owner);
                    if (it == labels_.end()) return fail("no record labelled " + m.owner);
                    const RecordText& o = recs_[it->second];
                    if (!can_own(m.set, o.type))
                        return fail(std::string(record_def(o.type).name) + " cannot own " +
                                    std::string(d.name));
                    owner = o.key;
                }
                // A set that is not multi takes a member once, whatever the owner: the same record
                // under owners 5 and 6 is refused here. In a multi set that is allowed, and the
                // next check refuses just a repeat under the same owner.
                if (!d.multi && !single.insert({m.set, r.key}).second)
                    return fail("already a member of " + std::string(d.name));
                if (!seen.insert({m.set, owner, r.key}).second)
                    return fail("already a member of " + std::string(d.name) + " under " + m.owner);
                Bytes key;
                // Other orders leave the key empty, so the sort below finds all keys equal and
                // goes on to the "at" places.
                if (d.order == SetOrder::Sorted) key = record_key(m.set, r.data);
                pend[{m.set, owner}].push_back({r.key, r.type, key, m.at, file++});
            }
        }
        const long long last = std::numeric_limits<long long>::max();
        for (auto& [occ, list] : pend) {
            const SetDef& d = set_def(occ.first);
            std::stable_sort(list.begin(), list.end(), [&](const Pending& a, const Pending& b) {
                // Key first, then place, then position in the text. Members written as "at 2",
                // none, "at 1" end up as "at 1", "at 2", none. The places are only compared with
                // each other, so gaps and repeats are accepted and repeats keep text order.
                if (a.key != b.key) return a.key < b.key;
                long long aa = a.at < 0 ? last : a.at, bb = b.at < 0 ? last : b.at;
                if (aa != bb) return aa < bb;
                return a.file < b.file;
            });
            std::vector<Row>& rows = occurrences_[occ];
            std::uint64_t n = kOrderBase, dup = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                Bytes order = list[i].key;
                if (d.order == SetOrder::Sorted) {
                    // Equal keys are neighbours after the sort, so comparing with the one before
                    // finds them all. In a set that allows them, dup counts up within the run:
                    // keys A, B, B, B get 0, 0, 1, 2 behind the key, which keeps their order.
                    if (i > 0 && list[i].key == list[i - 1].key) {
                        if (d.unique) {
                            error = source_ + ": two members of " + std::string(d.name) +
                                    " with the same key in a unique set";
                            return false;
                        }
                        ++dup;
                    } else {
                        dup = 0;
                    }
                    append_order(dup, order);
                } else {
                    // Unsorted members get evenly spaced numbers, the first one step above
                    // kOrderBase, and these alone make up the order bytes.
                    n += kOrderStep;
                    append_order(n, order);
                }
                rows.push_back({list[i].member, list[i].type, std::move(order)});
            }
        }
        return true;
    }

    std::string source_;
    int line_ = 0;
    std::vector<RecordText> recs_;
    std::map<std::string, std::size_t> labels_;
    std::map<Occ, std::vector<Row>> occurrences_;
};

// --- dump ---------------------------------------------------------------------

void quote(std::string& out, const std::uint8_t* p, std::size_t n) {
    out += cp437::quote(std::string_view(reinterpret_cast<const char*>(p), n),
                        cp437::Escapes::Controls);
}

bool all_zero(const std::uint8_t* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::uint8_t c) { return c == 0; });
}

void value(std::string& out, const ItemDef& item, const std::uint8_t* p) {
    switch (item.kind) {
    // The stored length byte is capped at the item's width, so a bad length cannot make this read
    // beyond the item.
    case ItemKind::Text: quote(out, p + 1, std::min<std::size_t>(p[0], item.width)); break;
    case ItemKind::Int16:
        // The cast to 16 bits restores the sign: FE FF is read as 65534 and comes out as -2.
        out += std::to_string(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
        break;
    case ItemKind::Chars: {
        std::size_t n = item.width;
        // Strips just the zeros at the end; a zero between characters is kept. The loader puts the
        // stripped ones back when it fills up the width.
        while (n > 0 && p[n - 1] == 0)
            --n;
        quote(out, p, n);
        break;
    }
    }
}

// The area the dumped item lines stand for; equal to data when they say it all.
Bytes rebuild(TypeId t, const Bytes& data) {
    const RecordDef& rd = record_def(t);
    Bytes out(rd.size, 0);
    // A cleared area of the defined size can never equal data of another size, so the caller falls
    // back to raw.
    if (data.size() != rd.size) return out;
    int rows = 0;
    if (!rd.table_count.empty()) {
        const ItemDef* c = find_item_in(t, rd.table_count);
        int n = static_cast<std::int16_t>(data[c->offset] | (data[c->offset + 1] << 8));
        rows = n;
        std::memcpy(out.data() + c->offset, data.data() + c->offset, 2);
    }
    for (const ItemDef& it : rd.items) {
        if (it.name == rd.table_count) continue;
        int elements = it.count == 1 ? 1 : rows;
        // A count that is negative or too large cannot be shown as entry lines. The cleared area
        // returned here differs from the data, whose count is not zero, and this again leads to
        // raw.
        if (elements < 0 || elements > it.count) return Bytes(rd.size, 0);
        for (int e = 0; e < elements; ++e) {
            const std::uint8_t* src = data.data() + it.offset + e * it.stride;
            std::uint8_t* dst = out.data() + it.offset + e * it.stride;
            // Only the length and the characters in use are copied. Leftover bytes behind a text,
            // or a length above the width, therefore make the result differ from the data.
            if (it.kind == ItemKind::Text) {
                std::size_t len = std::min<std::size_t>(src[0], it.width);
                dst[0] = static_cast<std::uint8_t>(len);
                std::memcpy(dst + 1, src + 1, len);
            } else {
                std::memcpy(dst, src, it.size());
            }
        }
    }
    return out;
}

} // namespace

// Loads the text into a store the caller already has open. labels may be null, and is left alone
// on failure.
bool load_into(Store& store, std::string_view text, std::string_view source, std::string& error,
               std::map<std::string, DBKEY>* labels) {
    Loader l(source);
    if (!l.parse(text) || !l.build(store)) {
        error = l.error;
        return false;
    }
    if (labels) *labels = l.keys();
    return true;
}

bool load(std::string_view text, std::string_view source, const std::string& path, bool replace,
          std::string& error) {
    struct stat sb {};
    bool exists = ::stat(path.c_str(), &sb) == 0;
    if (exists && !replace) {
        error = path + " exists (replace it with --replace)";
        return false;
    }
    // The text is parsed before any file is locked, created or removed, so a syntax error has no
    // effect on disk.
    Loader l(source);
    if (!l.parse(text)) {
        error = l.error;
        return false;
    }
    // Programs that have the old file open keep it until they end: replacing it
    // then would send their later changes into a file nobody sees again.
    FileLock old;
    if (exists) {
        // The lock object lives until the function returns, so it spans the whole build and the
        // rename.
        old = FileLock::exclusive(path);
        if (!old.held()) {
            error = errno == EWOULDBLOCK
                        ? path + " is in use by a running program; a dictionary in use "
                                 "cannot be replaced"
                        : "cannot open " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    remove_stale_loads(path);
    // The dictionary is built under a temporary name and renamed at the end, so path never names a
    // half-written one.
    std::string tmp = load_file_name(path);
    auto clean = [&](const std::string& p) {
        ::unlink(p.c_str());
        ::unlink((p + "-wal").c_str());
        ::unlink((p + "-shm").c_str());
    };
    clean(tmp);
    FileLock building = FileLock::create(tmp);
    if (!building.held()) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    {
        // The inner block ends the store's life before the rename. On failure reset() comes before
        // clean() for the same reason: the store is gone before its files are unlinked. If there
        // is no store, error was handed to Store::create and is not overwritten with the loader's.
        auto st = Store::create(tmp, error);
        if (!st || !l.build(*st)) {
            if (st) error = l.error;
            st.reset();
            clean(tmp);
            return false;
        }
    }
    // A stale log of an earlier file must not be replayed onto the new one.
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    // rename replaces an existing file in one step, so whoever opens path finds either the old or
    // the new dictionary.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot put the dictionary in place as " + path + ": " + std::strerror(errno);
        clean(tmp);
        return false;
    }
    return true;
}

bool dump(Store& store, std::string& out, std::string& error) {
    std::vector<Store::RecordRow> recs;
    std::vector<Store::MemberRow> mems;
    try {
        recs = store.all_records();
        mems = store.all_members();
    } catch (const StoreError& e) {
        error = e.what;
        return false;
    }
    // Each membership line of each member, with its place in the occurrence.
    struct Line {
        std::int64_t set;
        DBKEY owner;
        std::size_t at;
        bool show_at;
    };
    // Gathered by member, because the store's rows come by occurrence while the text lists
    // memberships beneath the member's record.
    std::map<DBKEY, std::vector<Line>> lines;
    for (std::size_t i = 0; i < mems.size();) {
        std::size_t j = i;
        // Finds the run [i, j) of one occurrence. This relies on all_members() returning the rows
        // of an occurrence together and in order, since places are counted from the start of the
        // run.
        while (j < mems.size() && mems[j].set == mems[i].set && mems[j].owner == mems[i].owner)
            ++j;
        bool known = mems[i].set >= 1 && static_cast<std::size_t>(mems[i].set) <= sets().size();
        bool sorted = known && set_def(static_cast<SetId>(mems[i].set)).order == SetOrder::Sorted;
        auto prefix = [&](std::size_t k) {
            const Bytes& o = mems[k].order;
            // Drops the trailing 8 bytes that tell equal keys apart, leaving the key itself; min
            // guards against order bytes shorter than that.
            return Bytes(o.begin(), o.end() - std::min<std::ptrdiff_t>(8, std::ssize(o)));
        };
        for (std::size_t k = i; k < j; ++k) {
            // In a sorted set the key already fixes the place, so "at" is written just for members
            // that share a key with a neighbour. Keys A, B, B give no place for the first and "at
            // 2" and "at 3" for the others. Unsorted members always show theirs.
            bool dup = sorted && ((k > i && prefix(k) == prefix(k - 1)) ||
                                  (k + 1 < j && prefix(k) == prefix(k + 1)));
            lines[mems[k].member].push_back(
                {mems[k].set, mems[k].owner, k - i + 1, !sorted || dup});
        }
        i = j;
    }
    out = "dictionary 1\n";
    for (const Store::RecordRow& r : recs) {
        bool known = r.type >= 1 && static_cast<std::size_t>(r.type) <= record_types().size();
        out += "\nrecord ";
        out += known ? std::string(record_def(static_cast<TypeId>(r.type)).name)
                     : "?" + std::to_string(r.type);
        // The key is written as a numeric label, so loading the dump gives each record its old
        // key, and the owner numbers on the "in" lines find their records.
        out += " " + std::to_string(r.key) + "\n";
        TypeId t = known ? static_cast<TypeId>(r.type) : 0;
        // Item lines are used only if they reproduce the area byte for byte; otherwise, or when
        // the type is unknown, the record is written as raw hex and nothing is lost.
        if (t && rebuild(t, r.data) == r.data) {
            const RecordDef& rd = record_def(t);
            for (const ItemDef& it : rd.items) {
                if (it.count != 1 || it.name == rd.table_count) continue;
                const std::uint8_t* p = r.data.data() + it.offset;
                // May be left out because the loader starts from a cleared area.
                if (all_zero(p, it.size())) continue;
                out += "  " + std::string(it.name) + " ";
                value(out, it, p);
                out += "\n";
            }
            if (!rd.table_count.empty()) {
                const ItemDef* c = find_item_in(t, rd.table_count);
                // No sign handling is needed here, since rebuild has already turned away counts
                // outside the table.
                int rows = r.data[c->offset] | (r.data[c->offset + 1] << 8);
                for (int e = 0; e < rows; ++e) {
                    out += "  entry";
                    for (const ItemDef& it : rd.items) {
                        if (it.count == 1) continue;
                        out += " ";
                        value(out, it, r.data.data() + it.offset + e * it.stride);
                    }
                    out += "\n";
                }
            }
        } else {
            out += "  raw ";
            char hex[4];
            for (std::uint8_t b : r.data) {
                std::snprintf(hex, sizeof hex, "%02x", b);
                out += hex;
            }
            out += "\n";
        }
        // A record without memberships gets an empty list from the map and prints no "in" line.
        for (const Line& l : lines[r.key]) {
            bool known_set = l.set >= 1 && static_cast<std::size_t>(l.set) <= sets().size();
            out += "  in ";
            out += known_set ? std::string(set_def(static_cast<SetId>(l.set)).name)
                             : "?" + std::to_string(l.set);
            if (!known_set || !set_def(static_cast<SetId>(l.set)).system_owned)
                out += " " + std::to_string(l.owner);
            if (l.show_at) out += " at " + std::to_string(l.at);
            out += "\n";
        }
    }
    return true;
}

} // namespace plat::dbm::text
