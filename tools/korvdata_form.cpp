// korvdata: form-definition files are read with the form engine's own line parser and
// checked against the dictionary schema table, so neither can drift from the check.
#include "tools/korvdata_form.h"

#include "pdeditor/kefu02_format.h"
#include "platform/dbm/dbm_schema.h"

#include <map>
#include <string_view>

namespace korvdata {

namespace {

namespace dbm = plat::dbm;

// System defaults that other parts of the system keep under these keys: the global
// options and the default physical-design schema.
constexpr std::string_view reserved_keys[] = {"DGLOB", "QXPDS"};

// A description window fits when its column plus fdf::kDescWidth stays within this: 15 + 65 = 80
// passes, 16 + 65 = 81 does not.
constexpr int kScreenColumns = 80;

// Drops blanks only, tabs stay. The result is a view into the caller's text and must not outlive
// it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The item of an ITEM,SET path that the owner (owner true) or a member of SET has, or
// nullptr with the reason in why.
const dbm::ItemDef* path_item(std::string_view path, bool owner, std::string& why) {
    std::size_t comma = path.find(',');
    if (comma == std::string_view::npos) {
        why = "'" + std::string(path) + "' is not an ITEM,SET path";
        return nullptr;
    }
    // Blanks around either half are dropped, so 'PDGNAME , PDGROUPS' names the same path as
    // 'PDGNAME,PDGROUPS'.
    std::string_view item = trim(path.substr(0, comma)), set = trim(path.substr(comma + 1));
    auto s = dbm::find_set(set);
    if (!s) {
        why = "the dictionary has no set " + std::string(set);
        return nullptr;
    }
    // Type ids run from 1 up to and including the table size. The first record type on the wanted
    // side of the set that has the item decides, so with several member types the kind and width
    // come from the one with the lowest id.
    for (dbm::TypeId t = 1; t <= dbm::record_types().size(); ++t) {
        if (owner ? !dbm::can_own(*s, t) : !dbm::can_be_member(*s, t)) continue;
        if (const dbm::ItemDef* it = dbm::find_item_in(t, item)) return it;
    }
    why = "no " + std::string(owner ? "owner" : "member") + " of set " + std::string(set) +
          " has an item " + std::string(item);
    return nullptr;
}

// What check_form remembers of the block it is in. A header replaces the whole struct, so input
// counts and keys never carry over from one block to the next.
struct Block {
    int line = 0; // of its header
    char screen = 0, kind = 0;
    int inputs = 0;
    std::map<std::string, int> keys; // screen 1: first 5 characters to their line
};

// Checks one input line of an entry form. The field type picks the rules: description and
// name-item fields return early, so only the remaining types reach the value length and key
// checks. A line that does not parse is reported and not counted in b.inputs.
void check_input(const std::string& line, Block& b, const Where& at, Diagnostics& diag) {
    FORMFIELD f;
    if (!fdf::parse_input(line, f)) {
        diag.error(at, "the input line ends before its fields");
        return;
    }
    // Tested for equality, not for greater, so a block with far too many inputs is reported once,
    // at the first line over the limit.
    if (++b.inputs == fdf::kMaxFields + 1)
        diag.error(at, "more than " + std::to_string(fdf::kMaxFields) +
                           " input lines in the block of line " + std::to_string(b.line));
    if (f.type == fdf::type::kDescription) {
        if (f.column + fdf::kDescWidth > kScreenColumns || f.row >= fdf::kDescBottom)
            diag.error(at, "a description field needs a column of at most 15 and a row "
                           "above 20 (its window runs to row 20 and 65 columns wide)");
        return;
    }
    // The text of this type is an ITEM,SET path, not a key. The item is looked up in the members
    // of the set, and the field may not be longer than the item: 34 is refused for an item of
    // width 33.
    if (f.type == fdf::type::kNameItem) {
        std::string why;
        const dbm::ItemDef* it = path_item(f.text.view(), false, why);
        if (!it)
            diag.error(at, why);
        else if (it->kind != dbm::ItemKind::Text)
            diag.error(at, "item " + std::string(it->name) + " is not a name");
        else if (f.length > it->width)
            diag.error(at, "the field is " + std::to_string(f.length) + " long; " +
                               std::string(it->name) + " holds " + std::to_string(it->width));
        return;
    }
    if (f.length > fdf::kValueCapacity)
        diag.error(at, "the field is " + std::to_string(f.length) + " long; a value holds " +
                           std::to_string(fdf::kValueCapacity));
    // The key rules below concern screen 1 alone; on other screens, and without a key, a line is
    // done here.
    if (b.screen != '1' || f.key.empty()) return;
    std::string key = f.key.str();
    if (key.size() > 5)
        diag.error(at, "the key " + key + " is longer than 5: a system default keeps 5");
    // A key that is too long is still compared by its first 5 characters, so KUSCHX after KUSCH
    // gets two errors: its length and the clash.
    std::string first5 = key.substr(0, 5);
    for (std::string_view r : reserved_keys)
        if (first5 == r)
            diag.error(at, "the key " + key + " is the system default " + std::string(r) +
                               " of another part of the system");
    // emplace keeps the entry that is already there, so a third line with the same key also names
    // the first one.
    auto [where, fresh] = b.keys.emplace(first5, at.line);
    if (!fresh)
        diag.error(at, "the key " + key + " equals the key of line " +
                           std::to_string(where->second) + " in its first 5 characters");
}

} // namespace

// Compares the last four characters with ASCII letters raised to upper case, so .fdf and .FDF both
// match. A name shorter than four characters is never a form.
bool is_form_file(const std::string& name) {
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    for (char& c : ext)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return ext == ".FDF";
}

// One pass over the lines with two pieces of state: whether a block is open, and the Block itself.
// Lines before the first header and between an E line and the next header are skipped unchecked.
void check_form(const std::vector<std::string>& lines, const std::string& name, Diagnostics& diag) {
    bool open = false;
    Block b;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        Where at{name, static_cast<int>(n) + 1};
        // Looked at before the open test, so a header inside an unfinished block is reported and
        // then starts a block of its own; the lines after it are checked against the new header.
        if (fdf::is_header(line)) {
            if (open)
                diag.error(at, "a header inside the block of line " + std::to_string(b.line) +
                                   ": that block has no E line and would take in this one");
            open = true;
            // In "R   1 E" index 4 is the screen '1' and index 6 the kind 'E'. Both reads rely on
            // is_header accepting only lines that reach that far.
            b = Block{at.line, line[4], line[6]};
            continue;
        }
        if (!open) continue;
        fdf::Line kind = fdf::line_kind(line);
        if (kind == fdf::Line::End) {
            open = false;
            continue;
        }
        if (kind == fdf::Line::Comment) continue;
        // Must come before the position and field checks, or input lines of a help form would be
        // refused for contents that are skipped there.
        if (kind == fdf::Line::Input && b.kind != 'E') continue; // help forms skip them
        // Indexes 1 and 2 are positions 2 and 3. In "I 10 18" the '1' of 10 stands at index 2 and
        // would be lost. The break gives one error a line, and the line's other checks still
        // follow.
        for (std::size_t p = 1; p < 3 && p < line.size(); ++p)
            if (line[p] != ' ' && line[p] != '\t') {
                diag.error(at, "a field before position 4: positions 2 and 3 are skipped");
                break;
            }
        if (kind == fdf::Line::Text) {
            fdf::TextLine t;
            if (!fdf::parse_text(line, t)) diag.error(at, "the text line ends before its text");
        } else if (kind == fdf::Line::Display) {
            // Only sources O (owner) and M (member) carry a path that is looked up in the
            // dictionary; for any other source it is enough that the line parses.
            fdf::DisplayLine d;
            std::string why;
            if (!fdf::parse_display(line, d))
                diag.error(at, "the display line ends before its path");
            else if ((d.source == 'O' || d.source == 'M') &&
                     !path_item(d.path, d.source == 'O', why))
                diag.error(at, why);
        } else {
            check_input(line, b, at, diag);
        }
    }
}

} // namespace korvdata
