// korvdata: the decompiler. Each record is decoded into statements and encoded again;
// only when that gives the same bytes is the statement form printed, else the record
// is printed as raw bytes, so the printed source always compiles back to the file.
#include "tools/korvdata_decompile.h"

#include "platform/cp437/cp437.h"
#include "platform/rtl/bytes.h"
#include "platform/files/korvdata_layout.h"
#include "tools/korvdata_parse.h"
#include "tools/korvdata_read.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace korvdata {

namespace lay = layout;

namespace {

// Sign-extends the 16-bit field, so the bytes FF FF come back as -1 and not 65535, and negative
// positions or attributes print as signed decimals.
int s16(const Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(b, at));
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 7F can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Every kind but op returns inside the switch, so the code after it deals with operations alone.
std::string format(const Statement& st) {
    switch (st.kind) {
    case Statement::Kind::brk: return "break";
    case Statement::Kind::text:
        return "text " + std::to_string(st.row) + " " + std::to_string(st.column) + " " +
               std::to_string(st.attr) + " " + quote(st.text);
    case Statement::Kind::labels:
        return std::string("labels ") + static_cast<char>(st.selector) + " " + quote(st.text);
    case Statement::Kind::raw: {
        std::size_t n = st.raw.size();
        // Only trailing zeros are dropped: 05 00 07 00 00 prints as "raw 05 00 07". One byte
        // always stays, so an all-zero record still prints as "raw 00".
        while (n > 1 && st.raw[n - 1] == 0)
            --n;
        std::string out = "raw";
        for (std::size_t k = 0; k < n; ++k) {
            char buf[4];
            std::snprintf(buf, sizeof buf, " %02X", st.raw[k]);
            out += buf;
        }
        return out;
    }
    case Statement::Kind::op: break;
    }
    const Operation& op = st.op;
    // The generic form prints all five operands whether or not the code uses them, so a stray
    // value in an unused field survives.
    if (op.generic)
        return "op " + std::to_string(op.code) + " " + std::to_string(op.row) + " " +
               std::to_string(op.column) + " " + std::to_string(op.row2) + " " +
               std::to_string(op.column2) + " " + std::to_string(op.last);
    // The result is not tested for null: decode_op clears `generic` only after find_op has found
    // the same code. Another source of operations would have to keep that rule.
    const OpSyntax* syn = find_op(op.code);
    std::string out = syn->keyword;
    // The syntax string sets which operands are printed and in what order. Fields "rca" give row,
    // column and last; any letter other than r, c, R and C stands for last.
    for (const char* f = syn->fields; *f; ++f) {
        int v = *f == 'r'   ? op.row
                : *f == 'c' ? op.column
                : *f == 'R' ? op.row2
                : *f == 'C' ? op.column2
                            : op.last;
        out += " " + std::to_string(v);
    }
    return out;
}

// Whether the statements encode to exactly this one record.
bool reproduces(const std::vector<Statement>& stmts, Target t, const Bytes& rec) {
    // Statements that spill into a second record fail just as a differing byte does. Encoding
    // errors go into a local Diagnostics and are dropped, since here a failure is only the answer
    // "no" and not something to report.
    std::vector<Bytes> out;
    Diagnostics quiet;
    return encode_body(stmts, t, out, quiet) && out.size() == 1 && out[0] == rec;
}

// One operation of a record, by name when its unused fields are zero and it keeps to
// the limits, else in the generic form.
Operation decode_op(const Bytes& rec, std::size_t at, Target t) {
    Operation op;
    op.code = rec[at + lay::script::op_code];
    op.row = s16(rec, at + lay::script::op_row);
    op.column = s16(rec, at + lay::script::op_column);
    op.row2 = s16(rec, at + lay::script::op_row2);
    op.column2 = s16(rec, at + lay::script::op_column2);
    op.last = s16(rec, at + lay::script::op_attr);
    // Starts as generic so that both early returns below, for an unknown code and for a value in
    // an unused field, keep every operand.
    op.generic = true;
    const OpSyntax* syn = find_op(op.code);
    if (!syn) return op;
    std::string_view f = syn->fields;
    auto used = [&](char c) { return f.find(c) != std::string_view::npos; };
    // The named form prints only the fields its syntax lists, so a nonzero value elsewhere would
    // be lost. With fields "rc" and a row2 of 5, the operation stays generic. The letters a and n
    // both refer to last.
    bool unused_zero = (used('r') || op.row == 0) && (used('c') || op.column == 0) &&
                       (used('R') || op.row2 == 0) && (used('C') || op.column2 == 0) &&
                       (used('a') || used('n') || op.last == 0);
    if (!unused_zero) return op;
    Statement st;
    // The named form is tried on a copy and encoded on its own, so one operation outside the
    // limits turns generic without forcing its neighbours to. The bytes are not compared here;
    // decode_record does that for the whole record.
    st.op = op;
    st.op.generic = false;
    std::vector<Bytes> out;
    Diagnostics quiet;
    if (encode_body({st}, t, out, quiet)) op.generic = false;
    return op;
}

// A record as statements; `ops` tells whether it is an operations record.
std::vector<Statement> decode_record(const Bytes& rec, Target t, bool& ops) {
    const TargetInfo& info = target_info(t);
    std::vector<Statement> stmts;
    ops = false;
    int kind = rec[lay::script::kind];
    if (kind == lay::script::kind_ops) {
        // The count is read as a signed byte: FF is -1, not 255. Zero, negative and too large
        // counts leave stmts empty, and the record ends up raw.
        int count = static_cast<std::int8_t>(rec[lay::script::op_count]);
        if (count >= 1 && count <= info.max_ops) {
            for (int k = 0; k < count; ++k) {
                Statement st;
                st.op = decode_op(rec, lay::script::ops + lay::script::op_size * k, t);
                stmts.push_back(st);
            }
            // Provisional: it is set back to false below if the record does not reproduce.
            ops = true;
        }
    } else if (kind == lay::script::kind_text) {
        // The text is stored as a length byte followed by its characters, so 03 41 42 43 gives
        // "ABC". A length above the capacity is not decoded and leads to the raw form.
        std::size_t len = rec[lay::script::text];
        if (len <= info.text_capacity) {
            Statement st;
            st.kind = Statement::Kind::text;
            st.row = s16(rec, lay::script::text_row);
            st.column = s16(rec, lay::script::text_column);
            st.attr = s16(rec, lay::script::text_attr);
            st.text.assign(rec.begin() + lay::script::text + 1,
                           rec.begin() + lay::script::text + 1 + static_cast<std::ptrdiff_t>(len));
            stmts.push_back(st);
        }
    } else if (kind == lay::script::kind_labels && info.labels) {
        std::size_t len = rec[lay::script::labels_text];
        if (len <= lay::msfile::labels_capacity) {
            Statement st;
            st.kind = Statement::Kind::labels;
            st.selector = rec[lay::script::labels_selector];
            st.text.assign(rec.begin() + lay::script::labels_text + 1,
                           rec.begin() + lay::script::labels_text + 1 +
                               static_cast<std::ptrdiff_t>(len));
            stmts.push_back(st);
        }
    }
    // The whole record is compared, so bytes outside the decoded fields count too, such as
    // leftovers behind a short text. stmts is empty when the kind is unknown, not allowed for this
    // target, or has a count or length out of range.
    if (!stmts.empty() && reproduces(stmts, t, rec)) return stmts;
    // A raw record must not count as an operations record, or script() would take it as open and
    // print a needless break after it.
    ops = false;
    Statement raw;
    raw.kind = Statement::Kind::raw;
    raw.raw = rec;
    return {raw};
}

// Collects the source text of the script sections in `out`; the callers mix in their own note
// lines and put the file heading in front at the end. It keeps a reference to the file bytes,
// which must outlive it.
class Printer {
  public:
    Printer(const Bytes& file, Target t) : file_(file), t_(t) {}

    std::string out;

    void line(const std::string& s) { out += s + "\n"; }

    // Prints one index entry as a section: header, then the statements of records first to last,
    // both included. Record numbers count from 1.
    void script(const std::string& header, const Slot& s) {
        if (!out.empty()) out += "\n";
        line(header);
        const std::size_t size = target_info(t_).record_size;
        // Whole records only; a partial one at the end of the file is not counted.
        int total = static_cast<int>(file_.size() / size);
        bool open = false; // the previous record takes more operations
        for (int r = s.first; r <= s.last; ++r) {
            // For a slot of 9 to 12 in a file of 10 records, records 9 and 10 are printed, then
            // one note names 11 to 12 and the loop ends.
            if (r > total) {
                line("# records " + std::to_string(r) + " to " + std::to_string(s.last) +
                     " lie past the end of the file");
                break;
            }
            Bytes rec = record(file_, size, r);
            bool ops;
            auto stmts = decode_record(rec, t_, ops);
            // Without the break the encoder would pack both records' operations together. With a
            // max_ops of 4, a record of 2 followed by one of 3 needs it; after a full record of 4
            // the next operation starts a new record anyway.
            if (ops && open) line("break");
            open = ops && static_cast<int>(stmts.size()) < target_info(t_).max_ops;
            for (const auto& st : stmts)
                line(format(st));
        }
    }

  private:
    const Bytes& file_;
    Target t_;
};

// The heading of each binary file's source. A file of 1000 bytes with records of 128 is noted as 7
// records and 104 bytes more.
std::string records_note(const char* name, const Bytes& file, std::size_t size) {
    std::string s = std::string("# ") + name + ": " + std::to_string(file.size() / size) +
                    " records of " + std::to_string(size) + " bytes";
    if (file.size() % size) s += ", and " + std::to_string(file.size() % size) + " bytes more";
    return s + " (korvdata --decompile)\n";
}

std::string slot_note(const std::string& what, const Slot& s) {
    return "# " + what + ": first record " + std::to_string(s.first) + ", last " +
           std::to_string(s.last) + ", inside the index";
}

std::string decompile_scripts(const Bytes& file, Target t) {
    Printer p(file, t);
    const int ix = lay::msfile::index_records;
    auto idx = msfile_index(file);
    // Unused entries: first record 0 (MSFILE.DM), 1 for an alternative prompt that has
    // none, last before first (MSFILE.KV). Anything else that points into the index is
    // named.
    auto one = [&](int e, const std::string& header, bool alt) {
        // Entries are numbered from 1, while the index vector starts at 0.
        const Slot& s = idx[e - 1];
        if (defined(s, ix)) {
            p.script(header, s);
        } else if (t == Target::kvfile) {
            if (s.last >= s.first) p.line(slot_note(header, s));
        } else if (alt && s.first == 0) {
            p.line("# " + header + ": entry " + std::to_string(e) +
                   " is empty; with option 6 off this prompt ends the program");
        } else if (s.first != (alt ? lay::msfile::no_alternative : 0)) {
            p.line(slot_note(header, s));
        }
    };
    if (t == Target::kvfile) {
        for (int n = 1; n <= lay::msfile::entries; ++n)
            one(n, "[M " + std::to_string(n) + "]", false);
    } else {
        for (int n = 1; n <= lay::msfile::script_entries; ++n)
            one(n, "[S " + std::to_string(n) + "]", false);
        // Each prompt's alternative is printed right after its primary, although the two come from
        // separate ranges of the index, each with its own base.
        for (int n = 1; n <= lay::msfile::script_entries; ++n) {
            one(n + lay::msfile::primary_prompt_base, "[P " + std::to_string(n) + "]", false);
            one(n + lay::msfile::alternative_prompt_base, "[P " + std::to_string(n) + " alt]",
                true);
        }
    }
    return records_note(target_info(t).name, file, lay::msfile::record_size) + p.out;
}

std::string decompile_hpfile(const Bytes& file) {
    Printer p(file, Target::hpfile);
    int k = hpfile_index_records(file);
    for (const auto& [n, s] : hpfile_index(file)) {
        std::string header = "[PAGE " + std::to_string(n) + "]";
        if (defined(s, k))
            p.script(header, s);
        else if (s.first >= 2)
            p.line(slot_note(header, s));
    }
    return records_note("HPFILE.DM", file, lay::hpfile::record_size) + "# " + std::to_string(k) +
           " index records\n" + p.out;
}

std::string decompile_helpdm(const Bytes& file) {
    std::string out = records_note("HELP.DM", file, lay::helpdm::record_size);
    auto topics = helpdm_topics(file);
    for (std::size_t k = 0; k < topics.size(); ++k) {
        const Topic& t = topics[k].topic;
        // The topic's position in the file, counting empty slots as well, with record and slot
        // numbered from 1. At 10 topics per record, record 3 slot 2 is place 22. It equals k + 1
        // as long as no slot before it was left out.
        int place = (topics[k].record - 1) * lay::helpdm::topics_per_record + topics[k].slot;
        if (place != static_cast<int>(k) + 1)
            out += "# the next topic follows an empty slot (record " +
                   std::to_string(topics[k].record) + ", slot " + std::to_string(topics[k].slot) +
                   ")\n";
        // Compares by prompt first, then by error. After (5, 1), both (4, 9) and a second (5, 1)
        // get the note, while (6, 0) does not.
        if (k > 0 && std::pair(t.prompt, t.error) <=
                         std::pair(topics[k - 1].topic.prompt, topics[k - 1].topic.error))
            out += "# the next topic is out of order: the search may not find it\n";
        out += "topic " + std::to_string(t.prompt) + " " + std::to_string(t.error) + " " +
               std::to_string(t.first) + " " + std::to_string(t.count) + "\n";
    }
    return out;
}

std::string decompile_erfile(const Bytes& file) {
    std::string out = records_note("ERFILE.DM", file, lay::erfile::record_size);
    int records = static_cast<int>(file.size() / lay::erfile::record_size);
    for (int n = 1; n <= records; ++n) {
        // The record number is the error number, so the loop counts from 1.
        Bytes r = record(file, lay::erfile::record_size, n);
        if (r[lay::erfile::line_end] != '\r' || r[lay::erfile::line_end + 1] != '\n')
            out += "# record " + std::to_string(n) + " does not end with CR LF\n";
        std::string text(r.begin(), r.begin() + lay::erfile::text_size);
        // For an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // whole string is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        // A blank last record is kept, or the file would come back shorter.
        if (text.empty() && n == records) text = " ";
        // Blank records in the middle print nothing; the explicit numbers keep the others in
        // place, so error 6 may directly follow error 4.
        if (!text.empty()) out += "error " + std::to_string(n) + " " + quote(text) + "\n";
    }
    return out;
}

// Converts plain text from code page 437 to UTF-8 line by line, turning CR LF into LF.
std::string decompile_text(const Bytes& file) {
    std::string out;
    std::string_view all(reinterpret_cast<const char*>(file.data()), file.size());
    while (!all.empty()) {
        std::size_t nl = all.find('\n');
        std::string_view line = all.substr(0, nl);
        // Takes off one CR at most; a CR elsewhere in the line goes on to the conversion.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += plat::cp437::to_utf8(line);
        // A last line without a line feed gets none added, so "A\r\nB" becomes "A\nB".
        if (nl == std::string_view::npos) break;
        out += "\n";
        all.remove_prefix(nl + 1);
    }
    return out;
}

} // namespace

FileKind kind_of(const std::string& file_name) {
    // Cuts off the directory at the last slash or backslash. With neither, npos + 1 wraps to 0 and
    // the whole name is kept. Case does not matter: "data/help.dm" is FileKind::helpdm, and an
    // unlisted name is treated as text.
    std::string base = file_name.substr(file_name.find_last_of("/\\") + 1);
    base = upper(base);
    if (base == "ERFILE.DM") return FileKind::erfile;
    if (base == "MSFILE.DM") return FileKind::msfile;
    if (base == "MSFILE.KV") return FileKind::kvfile;
    if (base == "HELP.DM") return FileKind::helpdm;
    if (base == "HPFILE.DM") return FileKind::hpfile;
    return FileKind::text;
}

std::string decompile(const Bytes& file, FileKind kind) {
    switch (kind) {
    case FileKind::erfile: return decompile_erfile(file);
    case FileKind::msfile: return decompile_scripts(file, Target::msfile);
    case FileKind::kvfile: return decompile_scripts(file, Target::kvfile);
    case FileKind::helpdm: return decompile_helpdm(file);
    case FileKind::hpfile: return decompile_hpfile(file);
    case FileKind::text: break;
    }
    return decompile_text(file);
}

} // namespace korvdata
