// korvdata: the compiler. Merges the definitions of all sources, refuses duplicates and
// anything outside the records' limits, and lays out ERFILE.DM, MSFILE.DM, MSFILE.KV,
// HELP.DM and HPFILE.DM in their fixed records.
#include "tools/korvdata_compile.h"

#include "platform/rtl/bytes.h"
#include "platform/files/korvdata_layout.h"

#include <algorithm>
#include <map>
#include <optional>

namespace korvdata {

namespace lay = layout;
using plat::rtl::put16;

namespace {

// target_info indexes this table with the value of Target, so the rows must stay in the order of
// that enum. The last two fields say whether the file takes labels and answer operations.
constexpr TargetInfo targets[] = {
    {"MSFILE.DM", lay::msfile::record_size, lay::msfile::max_ops, lay::msfile::text_capacity_dm,
     true, true},
    {"MSFILE.KV", lay::msfile::record_size, lay::msfile::max_ops, lay::msfile::text_capacity_kv,
     false, true},
    {"HPFILE.DM", lay::hpfile::record_size, lay::hpfile::max_ops, lay::hpfile::text_capacity, false,
     false},
};

// Index slots hold record numbers in 16 bits; this limit also keeps them positive for a reader
// that takes them as signed.
constexpr int max_records = 32767;
// layout_scripts uses the slot size of msfile for the help pages too.
static_assert(lay::msfile::slot_size == lay::hpfile::slot_size, "one index layout serves both");
constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr std::size_t label_width = 6; // F1 to F9 at column 8(k - 1) + 1, F10 at 74
constexpr int bar_labels = 10;

bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Checks a named operation against the screen and the attribute range.
bool check_op(const Statement& st, const TargetInfo& t, Diagnostics& diag) {
    const Operation& op = st.op;
    auto bad = [&](const std::string& what) {
        diag.error(st.where, what);
        return false;
    };
    // A generic operation is checked only for fitting its fields: one byte for the code, signed 16
    // bits for the others. A value of -1 passes and is stored as FFFF.
    if (op.generic) {
        if (!in(op.code, 0, 255)) return bad("an operation code runs from 0 to 255");
        for (int v : {op.row, op.column, op.row2, op.column2, op.last})
            if (!in(v, -32768, 32767)) return bad("operation fields are 16-bit numbers");
        return true;
    }
    auto row = [&](int r) { return in(r, 0, screen_rows - 1); };
    auto col = [&](int c) { return in(c, 0, screen_columns - 1); };
    auto attr_ok = in(op.last, 0, lay::script::attr_count - 1);
    switch (op.code) {
    case lay::script::op_clear_window:
        if (!row(op.row) || !row(op.row2) || !col(op.column) || !col(op.column2))
            return bad("rows run from 0 to 24, columns from 0 to 79");
        // Equal corners are allowed and clear a single row, column or cell.
        if (op.row > op.row2 || op.column > op.column2)
            return bad("clear needs the top left corner before the bottom right one");
        break;
    case lay::script::op_clear_line:
        if (!row(op.row)) return bad("rows run from 0 to 24");
        break;
    case lay::script::op_clear_eol:
    case lay::script::op_clear_eop:
    case lay::script::op_goto:
        if (!row(op.row) || !col(op.column))
            return bad("rows run from 0 to 24, columns from 0 to 79");
        break;
    case lay::script::op_answer:
        if (!t.answers) return bad(std::string("answer has no meaning in ") + t.name);
        // Here `last` is a count of letters and not an attribute, so this case returns before the
        // attribute test, which would refuse 18 to 26.
        if (!in(op.last, 0, 26)) return bad("answer takes a count of letters from 0 to 26");
        return true;
    default: break;
    }
    // The codes up to clear screen carry an attribute, and so does clear message. For the others
    // the field is not checked.
    bool has_attr =
        op.code <= lay::script::op_clear_screen || op.code == lay::script::op_clear_message;
    if (has_attr && !attr_ok) return bad("attributes run from 0 to 17");
    return true;
}

// The values must have passed check_op, because the casts cut them to the width of the field
// without notice.
void put_op(Bytes& rec, std::size_t at, const Operation& op) {
    rec[at + lay::script::op_code] = static_cast<std::uint8_t>(op.code);
    put16(rec, at + lay::script::op_row, static_cast<std::uint16_t>(op.row));
    put16(rec, at + lay::script::op_column, static_cast<std::uint16_t>(op.column));
    put16(rec, at + lay::script::op_row2, static_cast<std::uint16_t>(op.row2));
    put16(rec, at + lay::script::op_column2, static_cast<std::uint16_t>(op.column2));
    put16(rec, at + lay::script::op_attr, static_cast<std::uint16_t>(op.last));
}

// Splits a label list at commas into pieces of at most `cap` characters; the reader joins
// consecutive records with a comma again.
bool split_labels(const std::string& text, std::size_t cap, std::vector<std::string>& out) {
    std::size_t from = 0;
    while (text.size() - from > cap) {
        // The search includes the position just past the piece: a comma there leaves exactly `cap`
        // characters before it. Ten labels of 6 characters make 69; with a limit of 47 the last
        // usable comma is at 41, giving pieces of 41 and 27.
        std::size_t cut = text.rfind(',', from + cap);
        // A comma before `from` is the one the previous piece was cut at, so this piece has none
        // of its own.
        if (cut == std::string::npos || cut < from) return false;
        out.push_back(text.substr(from, cut - from));
        // The comma itself is dropped, since the reader puts it back when it joins the records.
        from = cut + 1;
    }
    // The rest is added even when it is empty, so an empty list still gives one piece.
    out.push_back(text.substr(from));
    return true;
}

// Points into the Source given to compile, which must outlive the maps that hold these entries.
struct Entry {
    const Script* script;
    std::string label; // how the definition reads, for messages
};

// Writes a definition as the source does, for example [P 12 alt] or, for type G, [PAGE 12].
std::string label_of(const Script& s) {
    std::string kind = s.type == 'G' ? "PAGE" : std::string(1, s.type);
    return "[" + kind + " " + std::to_string(s.number) + (s.alt ? " alt]" : "]");
}

// Lays out scripts after the index records; `unused` fills the slots of entries that
// have none. Returns the records, or nothing on an error.
std::optional<std::vector<Bytes>> layout_scripts(const std::map<int, Entry>& entries, Target t,
                                                 int index_records, int slots,
                                                 std::size_t slot_base,
                                                 std::pair<int, int> (*unused)(int entry),
                                                 int last_entry, Diagnostics& diag) {
    // The keys of `entries` must lie between 1 and last_entry, since they are turned into index
    // positions without a further check.
    const TargetInfo& info = target_info(t);
    std::vector<Bytes> recs(index_records, Bytes(info.record_size, 0));
    // Gives each slot its unused value first; the entries that exist overwrite theirs in the loop
    // below.
    for (int e = 1; e <= last_entry; ++e) {
        auto [f, l] = unused(e);
        // With 10 slots a record, for example, entry 23 would be slot 2 of index record 2, both
        // counted from 0.
        Bytes& ix = recs[(e - 1) / slots];
        std::size_t at =
            slot_base + lay::msfile::slot_size * static_cast<std::size_t>((e - 1) % slots);
        put16(ix, at, static_cast<std::uint16_t>(f));
        put16(ix, at + 2, static_cast<std::uint16_t>(l));
    }
    bool ok = true;
    int ends_with_labels = -1; // selector of the label record that ends the last script
    for (const auto& [e, entry] : entries) {
        std::vector<Bytes> body;
        // A faulty script is skipped and the loop goes on, so that the faults of later scripts are
        // reported in the same run.
        if (!encode_body(entry.script->body, t, body, diag)) {
            ok = false;
            continue;
        }
        // A reader that joins label records past the end of a script must not run on
        // into the next script's labels: keep an empty record between them.
        if (!body.empty() && body.front()[0] == lay::script::kind_labels &&
            body.front()[lay::script::labels_selector] == ends_with_labels)
            recs.push_back(Bytes(info.record_size, 0));
        // Record numbers count from 1 and include the index. After 4 index records a script of 3
        // records gets first 5 and last 7. An empty script gets a last one below its first, which
        // means nothing to show.
        int first = static_cast<int>(recs.size()) + 1;
        for (auto& r : body)
            recs.push_back(std::move(r));
        int last = static_cast<int>(recs.size());
        // An empty script adds no record, so the label record that may end the file so far still
        // counts.
        if (!body.empty()) {
            const Bytes& end = recs.back();
            ends_with_labels =
                end[0] == lay::script::kind_labels ? end[lay::script::labels_selector] : -1;
        }
        // This reference must be taken after the records are appended, because push_back can move
        // the elements of `recs`.
        Bytes& ix = recs[(e - 1) / slots];
        std::size_t at =
            slot_base + lay::msfile::slot_size * static_cast<std::size_t>((e - 1) % slots);
        put16(ix, at, static_cast<std::uint16_t>(first));
        put16(ix, at + 2, static_cast<std::uint16_t>(last));
        // Returning nothing drops the records, so a slot that was cut to 16 bits just above does
        // not reach a file.
        if (recs.size() > max_records) {
            diag.error(entry.script->where,
                       std::string(info.name) + " would pass 32767 records here");
            return std::nullopt;
        }
    }
    // Scripts that failed have no slot of their own, so the records are given up as a whole.
    if (!ok) return std::nullopt;
    return recs;
}

// All records of a file have the same size, so after joining, record n starts at (n - 1) times
// that size.
Bytes join(const std::vector<Bytes>& recs) {
    Bytes out;
    for (const auto& r : recs)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

} // namespace

// Relies on the enumerators of Target counting from 0 in the order of the table.
const TargetInfo& target_info(Target t) {
    return targets[static_cast<int>(t)];
}

// Turns the statements of one script into records appended to `records`. An empty body succeeds
// and adds none. A faulty statement is reported and the loop goes on; after a false result the
// records may be incomplete and must be dropped.
bool encode_body(const std::vector<Statement>& body, Target t, std::vector<Bytes>& records,
                 Diagnostics& diag) {
    const TargetInfo& info = target_info(t);
    bool ok = true;
    bool ops_open = false; // the last record takes more operations
    int label_run = -1;    // selector of the label records just written
    int run_labels = 0;    // how many labels they hold
    // Appends a zeroed record of the given kind. The pointer holds only until the next call, which
    // can move the records.
    auto fresh = [&](int kind) {
        records.emplace_back(info.record_size, 0);
        records.back()[lay::script::kind] = static_cast<std::uint8_t>(kind);
        return &records.back();
    };
    for (const Statement& st : body) {
        // A run of labels survives a break, because break writes no record and the label records
        // on both sides of it stay neighbours for the reader.
        if (st.kind != Statement::Kind::labels && st.kind != Statement::Kind::brk) label_run = -1;
        switch (st.kind) {
        // Writes nothing itself; the next operation finds no open record and starts one.
        case Statement::Kind::brk: ops_open = false; break;
        case Statement::Kind::op: {
            if (!check_op(st, info, diag)) {
                ok = false;
                break;
            }
            // While ops_open is set, the last record is an operations record: the cases that write
            // another kind clear the flag first.
            Bytes* rec = ops_open ? &records.back() : fresh(lay::script::kind_ops);
            // The count is also the index of the next free place, so the third operation finds 2
            // here and goes behind the first two.
            int n = (*rec)[lay::script::op_count];
            put_op(*rec, lay::script::ops + lay::script::op_size * n, st.op);
            (*rec)[lay::script::op_count] = static_cast<std::uint8_t>(n + 1);
            // A full record is closed at once, so with room for four operations a fifth in a row
            // starts a new record.
            ops_open = n + 1 < info.max_ops;
            break;
        }
        case Statement::Kind::text: {
            ops_open = false;
            if (!in(st.row, 0, screen_rows - 1) || !in(st.column, 0, screen_columns - 1)) {
                diag.error(st.where, "rows run from 0 to 24, columns from 0 to 79");
                ok = false;
            } else if (!in(st.attr, 0, lay::script::attr_count - 1)) {
                diag.error(st.where, "attributes run from 0 to 17");
                ok = false;
            } else if (st.text.size() > info.text_capacity) {
                diag.error(st.where, "the text has " + std::to_string(st.text.size()) +
                                         " characters; a text record of " + info.name + " holds " +
                                         std::to_string(info.text_capacity));
                ok = false;
            }
            // `ok` also remembers earlier statements, so after any error no further text is
            // written; the caller drops the records anyway. It also keeps a text that is too long
            // from being copied past the end of its record.
            if (!ok) break;
            Bytes& rec = *fresh(lay::script::kind_text);
            put16(rec, lay::script::text_row, static_cast<std::uint16_t>(st.row));
            put16(rec, lay::script::text_column, static_cast<std::uint16_t>(st.column));
            put16(rec, lay::script::text_attr, static_cast<std::uint16_t>(st.attr));
            // The length byte comes first and the characters follow it directly.
            rec[lay::script::text] = static_cast<std::uint8_t>(st.text.size());
            std::copy(st.text.begin(), st.text.end(), rec.begin() + lay::script::text + 1);
            break;
        }
        case Statement::Kind::labels: {
            ops_open = false;
            if (!info.labels) {
                diag.error(st.where, std::string("labels have no record in ") + info.name);
                ok = false;
                break;
            }
            if (st.selector < 0x21 || st.selector > 0x7E) {
                diag.error(st.where, "the bar selector is a printable character (A or N)");
                ok = false;
                break;
            }
            // Counts one label more than there are commas, so "a,,b" is three labels with an empty
            // one in the middle.
            int labels = 1;
            bool long_label = false;
            for (std::size_t from = 0;;) {
                std::size_t comma = st.text.find(',', from);
                std::size_t end = comma == std::string::npos ? st.text.size() : comma;
                // The last label has no comma behind it and is measured here too, before the loop
                // ends.
                long_label = long_label || end - from > label_width;
                if (comma == std::string::npos) break;
                ++labels;
                from = comma + 1;
            }
            if (long_label) {
                diag.error(st.where, "a label takes at most 6 characters");
                ok = false;
                break;
            }
            std::vector<std::string> pieces;
            // Needs the width test above: with labels of at most 6 characters there is a comma at
            // least every seventh character, so a place to cut is found.
            if (!split_labels(st.text, lay::msfile::labels_capacity, pieces)) {
                diag.error(st.where, "a label list is split at commas into records of 47 "
                                     "characters; this one has no comma to split at");
                ok = false;
                break;
            }
            // Label statements for the same bar that follow each other add up. Six for A and then
            // five for A make 11 and are refused; six for A and then five for N are two separate
            // bars.
            if (label_run == st.selector)
                run_labels += labels;
            else
                run_labels = labels;
            label_run = st.selector;
            // A long list becomes several records with the same selector, which the reader joins
            // again.
            for (const auto& piece : pieces) {
                Bytes& rec = *fresh(lay::script::kind_labels);
                rec[lay::script::labels_selector] = st.selector;
                rec[lay::script::labels_text] = static_cast<std::uint8_t>(piece.size());
                std::copy(piece.begin(), piece.end(), rec.begin() + lay::script::labels_text + 1);
            }
            // Tested after the records are written, which does no harm since a false result
            // discards them.
            if (run_labels > bar_labels) {
                diag.error(st.where, "the labels for one bar number " + std::to_string(run_labels) +
                                         "; the bar has 10");
                ok = false;
            }
            break;
        }
        case Statement::Kind::raw: {
            ops_open = false;
            if (st.raw.size() > info.record_size) {
                diag.error(st.where, "raw has more bytes than a record of " +
                                         std::string(info.name) + " (" +
                                         std::to_string(info.record_size) + ")");
                ok = false;
                break;
            }
            // The copy covers the kind byte as well, so the record starts with the given bytes and
            // the rest stays zero. Their meaning is not checked, and labels written this way do
            // not count towards the ten of a bar.
            Bytes& rec = *fresh(st.raw[0]);
            std::copy(st.raw.begin(), st.raw.end(), rec.begin());
            break;
        }
        }
    }
    return ok;
}

// Errors and scripts are collected first because the topics refer to both. `out` is not touched
// until every check and layout has succeeded, so after a false result it is as the caller left it.
bool compile(const Source& src, const CompileOptions& options, Files& out, Diagnostics& diag) {
    bool ok = true;
    auto twice = [&](const Where& here, const std::string& what, const Where& first) {
        diag.error(here, what + " is defined twice: here and at " + first.str());
        ok = false;
    };

    // ERFILE.DM
    std::map<int, const ErrorText*> errors;
    for (const auto& e : src.errors) {
        if (!in(e.number, 1, 9999)) {
            diag.error(e.where, "ERFILE messages are numbered from 1 to 9999");
            ok = false;
            continue;
        }
        // emplace keeps the first definition, so the message can name both places and later
        // duplicates are compared with the same one.
        if (auto [it, fresh] = errors.emplace(e.number, &e); !fresh) {
            twice(e.where, "ERFILE message " + std::to_string(e.number), it->second->where);
            continue;
        }
        if (e.text.empty()) {
            diag.error(e.where, "an ERFILE message needs a text");
            ok = false;
        } else if (e.text.size() > lay::erfile::text_size) {
            diag.error(e.where, "the message has " + std::to_string(e.text.size()) +
                                    " characters; ERFILE.DM holds 44");
            ok = false;
        } else if (e.text.find_first_of("\r\n\x1A") != std::string::npos) {
            diag.error(e.where, "ERFILE.DM is also a text file: no CR, LF or Ctrl-Z in a message");
            ok = false;
        }
    }

    // Scripts, keyed by their index entry.
    std::map<int, Entry> dm, kv, hp;
    for (const auto& s : src.scripts) {
        std::map<int, Entry>* into;
        // S and F keep their number as the entry, so [S 5] and [F 5] collide. Prompts are moved up
        // by the base of their set.
        int entry = s.number;
        switch (s.type) {
        case 'M': into = &kv; break;
        case 'G': into = &hp; break;
        case 'P':
            into = &dm;
            entry +=
                s.alt ? lay::msfile::alternative_prompt_base : lay::msfile::primary_prompt_base;
            break;
        default: into = &dm; break;
        }
        Entry en{&s, label_of(s)};
        if (auto [it, fresh] = into->emplace(entry, en); !fresh) {
            // If the two definitions read differently, the message shows the shared entry, as in
            // "[F 5] (entry 5, as [S 5])".
            std::string what = en.label;
            if (it->second.label != en.label)
                what += " (entry " + std::to_string(entry) + ", as " + it->second.label + ")";
            twice(s.where, what, it->second.script->where);
        }
    }
    // Turns the entry of an alternative back into its number and looks for the primary prompt with
    // that number.
    for (const auto& [e, entry] : dm)
        if (entry.script->alt && !dm.count(e - lay::msfile::alternative_prompt_base +
                                           lay::msfile::primary_prompt_base)) {
            diag.error(entry.script->where, entry.label + " has no primary prompt [P " +
                                                std::to_string(entry.script->number) + "]");
            ok = false;
        }

    // Help topics.
    std::vector<const Topic*> topics;
    std::map<std::pair<int, int>, const Topic*> seen;
    for (const auto& t : src.topics) {
        std::string name = "topic " + std::to_string(t.prompt) + " " + std::to_string(t.error);
        if (auto [it, fresh] = seen.emplace(std::pair(t.prompt, t.error), &t); !fresh) {
            twice(t.where, name, it->second->where);
            continue;
        }
        topics.push_back(&t);
        auto bad = [&](const std::string& what) {
            diag.error(t.where, what);
            ok = false;
        };
        // The tests form one chain, so a topic gets the message for its first bad field, and the
        // pages are looked up only when the numbers are in range.
        if (!in(t.prompt, 0, lay::msfile::script_entries)) {
            bad("a topic's prompt runs from 0 (none) to 300");
        } else if (!in(t.error, 0, 9999)) {
            bad("a topic's error runs from 0 (none) to 9999");
        } else if (t.count < 1 || !in(t.first, lay::hpfile::frame_pages + 1, 32767) ||
                   t.first + t.count - 1 > 32767) {
            bad("a topic shows one page or more, from page 10 on (1 to 9 are the frame)");
        } else {
            // FIRST 10 with COUNT 3 needs pages 10, 11 and 12, and each missing one is reported.
            // This holds even when `complete` is off.
            for (int p = t.first; p < t.first + t.count; ++p)
                if (!hp.count(p))
                    bad(name + " shows page " + std::to_string(p) + ", which no [PAGE] defines");
            // References to prompts and messages are tested only for a complete set; a partial set
            // may name some that its sources do not define.
            if (options.complete && t.prompt != 0 &&
                !dm.count(t.prompt + lay::msfile::primary_prompt_base))
                bad(name + " is for prompt " + std::to_string(t.prompt) + ", which no [P] defines");
            if (options.complete && t.error != 0 && !errors.count(t.error))
                bad(name + " is for ERFILE message " + std::to_string(t.error) +
                    ", which no error line defines");
        }
    }
    // A complete set also needs the nine frame pages, which no topic may list, and the topic used
    // when neither prompt nor message has one.
    if (options.complete) {
        for (int p = 1; p <= lay::hpfile::frame_pages; ++p)
            if (!hp.count(p)) {
                diag.error("help frame page " + std::to_string(p) + " is missing ([PAGE " +
                           std::to_string(p) + "])");
                ok = false;
            }
        if (!seen.count({0, 0})) {
            diag.error("the general help topic is missing (topic 0 0 ...)");
            ok = false;
        }
    }

    // Layouts.
    auto dm_unused = [](int e) {
        // A missing alternative gets a mark of its own, so that the reader can tell it from an
        // empty script and show the primary prompt instead.
        return e > lay::msfile::alternative_prompt_base ? std::pair(lay::msfile::no_alternative, 0)
                                                        : std::pair(0, 0);
    };
    auto none = [](int) { return std::pair(1, 0); }; // last before first: nothing to show
    auto dm_recs = layout_scripts(dm, Target::msfile, lay::msfile::index_records,
                                  lay::msfile::slots_per_record, lay::msfile::slot_base, dm_unused,
                                  lay::msfile::entries, diag);
    auto kv_recs = layout_scripts(kv, Target::kvfile, lay::msfile::index_records,
                                  lay::msfile::slots_per_record, lay::msfile::slot_base, none,
                                  lay::msfile::entries, diag);
    // Without any page the file still gets one index record.
    int max_page = hp.empty() ? 1 : hp.rbegin()->first;
    // Rounds up. With 100 slots a record, for example, page 101 would need (101 + 99) / 100 = 2
    // index records.
    int hp_index = (max_page + lay::hpfile::slots_per_record - 1) / lay::hpfile::slots_per_record;
    auto hp_recs = layout_scripts(hp, Target::hpfile, hp_index, lay::hpfile::slots_per_record,
                                  lay::hpfile::slot_base, none,
                                  hp_index * lay::hpfile::slots_per_record, diag);
    // `ok` is tested only now, so the layouts have run and reported their faults even when an
    // earlier check failed.
    if (!dm_recs || !kv_recs || !hp_recs || !ok) return false;

    out.msfile = join(*dm_recs);
    out.kvfile = join(*kv_recs);
    out.hpfile = join(*hp_recs);

    out.erfile.clear();
    int last_error = errors.empty() ? 0 : errors.rbegin()->first;
    // A message is found by its position, so gaps must be filled: messages 1 and 3 give three
    // records, the second one blank. Without messages the file is empty.
    for (int n = 1; n <= last_error; ++n) {
        Bytes rec(lay::erfile::record_size, ' ');
        if (auto it = errors.find(n); it != errors.end())
            std::copy(it->second->text.begin(), it->second->text.end(), rec.begin());
        // The line end makes each fixed record a line of text as well.
        rec[lay::erfile::line_end] = '\r';
        rec[lay::erfile::line_end + 1] = '\n';
        out.erfile.insert(out.erfile.end(), rec.begin(), rec.end());
    }

    // The pairs are unique because `seen` has refused duplicates, so the order does not depend on
    // the order of the sources.
    std::sort(topics.begin(), topics.end(), [](const Topic* a, const Topic* b) {
        return std::pair(a->prompt, a->error) < std::pair(b->prompt, b->error);
    });
    // Rounds up and keeps at least one record. Places behind the last topic stay zero.
    std::size_t help_records = std::max<std::size_t>(
        1, (topics.size() + lay::helpdm::topics_per_record - 1) / lay::helpdm::topics_per_record);
    out.helpdm.assign(help_records * lay::helpdm::record_size, 0);
    for (std::size_t k = 0; k < topics.size(); ++k) {
        // Topics are placed one after another across record borders, which relies on a record
        // being filled exactly by its topics.
        std::size_t at = k * lay::helpdm::topic_size;
        put16(out.helpdm, at + lay::helpdm::topic_prompt,
              static_cast<std::uint16_t>(topics[k]->prompt));
        put16(out.helpdm, at + lay::helpdm::topic_error,
              static_cast<std::uint16_t>(topics[k]->error));
        put16(out.helpdm, at + lay::helpdm::topic_first,
              static_cast<std::uint16_t>(topics[k]->first));
        put16(out.helpdm, at + lay::helpdm::topic_count,
              static_cast<std::uint16_t>(topics[k]->count));
    }
    return true;
}

} // namespace korvdata
