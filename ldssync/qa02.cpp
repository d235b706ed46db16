// qa02: ties the diagram's items to the dictionary records of its diagram, by
// history number or by name, drops what matches nothing, adds items for what has
// none; writes only ENWORK, ENHISTRY, REWORK and REHISTRY. Also builds the labels.
#include "ldssync/qa02.h"

#include <algorithm>
#include <array>
#include <new>
#include <set>
#include <vector>

#include "base/CO000.h"
#include "base/ER000.h"
#include "base/MS001.h"
#include "ldssync/qa00.h"
#include "ldssync/qa03.h"
#include "ldssync/qantor.h"
#include "platform/rtl/bytes.h"

using plat::rtl::PStr;

// Ties records and items in a fixed order: work items of the diagram's records are set to -1,
// matching writes item indexes into them, items still unmatched go, and records still at -1 get
// new items. Work items therefore hold positions in ITEMTABLE, while history numbers are what ties
// a record to its item in a later run. The database helpers read and write the current record, so
// each get or put relies on the find or step before it. Entities come before relationships in both
// passes, since a relationship needs the indexes of its two end entities.
std::int32_t QA_NEXTHISTORY = 1;

namespace {

const STATUSSET kOk{0};
// Status 255 comes back to the caller as "no such record"; the finds and steps below turn it into
// a plain no.
const STATUSSET kOkNone{0, 255};

// The cast to signed matters: put_int stores -1 as 65535, and only the cast makes it compare equal
// to -1, the mark of a record that no item has taken.
std::int16_t get_int(std::string_view itemset) {
    std::array<std::uint8_t, 2> a{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, a), kOk);
    return static_cast<std::int16_t>(plat::rtl::get16(a, 0));
}

std::int16_t get_owner_int(std::string_view itemset) {
    std::array<std::uint8_t, 2> a{};
    CO_CHECKSTATUS(DML_GETOWNERITEM(itemset, a), kOk);
    return static_cast<std::int16_t>(plat::rtl::get16(a, 0));
}

void put_int(std::string_view itemset, std::int32_t v) {
    std::array<std::uint8_t, 2> a{};
    plat::rtl::put16(a, 0, static_cast<std::uint16_t>(v));
    CO_CHECKSTATUS(DML_PUTMEMBERITEM(itemset, a), kOk);
}

std::uint8_t get_byte(std::string_view itemset) {
    std::array<std::uint8_t, 1> a{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, a), kOk);
    return a[0];
}

PStr<31> get_name(std::string_view itemset) {
    PStr<31> n;
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, n.bytes()), kOk);
    return n;
}

// On success the found record is current, which the get_int and put_int calls after it rely on.
DMLSTATUS find_history(std::string_view itemset, std::int16_t history) {
    std::array<std::uint8_t, 2> a{};
    plat::rtl::put16(a, 0, static_cast<std::uint16_t>(history));
    return CO_CHECKSTATUS(DML_FINDFIRSTWITH(itemset, a), kOkNone);
}

DMLSTATUS find_name(std::string_view set, std::string_view name) {
    PStr<31> key(name);
    return CO_CHECKSTATUS(DML_FINDBYSORTKEY(set, key.bytes()), kOkNone);
}

// The second set named must already stand on the wanted record, here the diagram in LDSDIAGS. An
// empty set gives false, so the do loops of the callers run only with a current member.
bool first_member(std::string_view sets) {
    return CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER(sets), kOkNone) == 0;
}
// Steps on from the set's current member, so a loop body must not find another member of the same
// set.
bool next_member(std::string_view set) {
    return CO_CHECKSTATUS(DML_FINDNEXTMEMBER(set), kOkNone) == 0;
}

std::string underscored(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

std::int16_t entity_type(std::string_view itemset) {
    return get_byte(itemset) == 'Y' ? QA_OPMASTER : QA_ENTITY;
}

// An entity item: by history number (never for 0), else by its name lines. A
// record that an item already took in this run is not taken again.
void match_entity(std::int16_t index, LDSITEM& it) {
    // The work item is read only after the find has made the record current. If two items carry
    // history 7, the first stores its index there, and the second no longer sees -1 and falls
    // through to the name.
    if (it.history != 0 && find_history("ENHISTRY,ENTITIES", it.history) == 0 &&
        get_int("ENWORK,ENTITIES") == -1) {
        PStr<31> name = get_name("ENNAME,ENTITIES");
        put_int("ENWORK,ENTITIES", index);
        // The type comes before the labels, because QA_ENTITYLABELS picks offsets and styles by
        // it.
        it.type = entity_type("ENOPMAS,ENTITIES");
        QA_ENTITYLABELS(it, name.view());
        it.match = QA_MATCHED;
        return;
    }
    if (!it.line1) return;
    std::size_t split = 0;
    std::string name = underscored(qa_linesname(it, split));
    // Two empty name lines are joined by one blank, which becomes "_": no name to search for.
    if (name == "_") return;
    DMLSTATUS s = find_name("ENTITIES", name);
    // The blank between the lines may not belong to the name. A 20-character name without
    // underscores is split 15 and 5, and rejoined with a blank at place 16; erasing that character
    // (index 15) gives the name back.
    if (s != 0 && split != 0) {
        name.erase(split - 1, 1);
        s = find_name("ENTITIES", name);
    }
    // A name ties only a record with history 0 that is still free in this run, so a record tied by
    // number to another item is not taken over.
    if (s != 0 || get_int("ENHISTRY,ENTITIES") != 0 || get_int("ENWORK,ENTITIES") != -1) return;
    // The record takes over the item's number. The name lines stay as read, as they already spell
    // the name.
    put_int("ENHISTRY,ENTITIES", it.history);
    put_int("ENWORK,ENTITIES", index);
    it.type = entity_type("ENOPMAS,ENTITIES");
    it.match = QA_MATCHED;
}

bool matched_end(std::int16_t at) {
    if (at < 0 || at >= QA_MAXITEMS) return false;
    const LDSITEM* e = ITEMTABLE[at].get();
    return e && e->match == QA_MATCHED;
}

void match_relationship(std::int16_t index, LDSITEM& it) {
    // Entities must have been matched by now. A relationship with an unmatched end stays in the
    // read state and is dropped along with that end; its record can get a new item later.
    if (!matched_end(it.pos1) || !matched_end(it.pos2)) return;
    if (it.history != 0 && find_history("REHISTRY,RELNAMES", it.history) == 0 &&
        get_int("REWORK,RELNAMES") == -1) {
        put_int("REWORK,RELNAMES", index);
        PStr<31> name = get_name("RENAME,RELNAMES");
        // Reads further items of the current RELNAMES member, so no other relationship may be
        // found between the match and this call.
        QA_RELLABELS(it, name.view());
        it.match = QA_MATCHED;
        return;
    }
    // Without a name label only the history number can tie a relationship.
    if (!it.name || it.name->text.empty()) return;
    std::string name = underscored(it.name->text.str());
    if (find_name("RELNAMES", name) != 0 || get_int("REHISTRY,RELNAMES") != 0 ||
        get_int("REWORK,RELNAMES") != -1)
        return;
    put_int("REHISTRY,RELNAMES", it.history);
    put_int("REWORK,RELNAMES", index);
    QA_RELLABELS(it, name);
    it.match = QA_MATCHED;
}

std::int16_t take_history() {
    // The counter is 32 bits wide so that it can pass the limit: 32767 is still given out, and the
    // next request is fatal.
    if (QA_NEXTHISTORY > 32767) ER_FATAL(16, 0, "LDSDIAG is too complex");
    return static_cast<std::int16_t>(QA_NEXTHISTORY++);
}

LDSITEM& new_item(std::int16_t index) {
    try {
        ITEMTABLE[index] = std::make_unique<LDSITEM>();
    } catch (const std::bad_alloc&) {
        ER_FATAL(17, 0, "Memory allocation failure");
    }
    // The new state is what the placement and link steps of qa03 select on.
    ITEMTABLE[index]->match = QA_NEW;
    return *ITEMTABLE[index];
}

// The item index of a new relationship's end entity (owner in RELFROM or RELTO),
// or -1 when that owner is not an entity of this diagram: its ENWORK then belongs
// to another diagram and names nothing here.
std::int16_t relationship_end(std::string_view set, const std::set<DBKEY>& ours) {
    std::string s(set);
    CO_CHECKSTATUS(DML_FINDOWNERVIA(s + ",RELNAMES"), kOk);
    DBKEY key = 0;
    CO_CHECKSTATUS(DML_GETOWNERDBKEY(s, key), kOk);
    std::int16_t work = get_owner_int("ENWORK," + s);
    if (!ours.contains(key) || work < 0 || work >= QA_MAXITEMS) return -1;
    const LDSITEM* e = ITEMTABLE[work].get();
    return e && qa_isentity(e->type) ? work : -1;
}

// One record's work and history items as the run found them.
struct KeptItems {
    // The database key finds the record again without depending on any set position.
    DBKEY key;
    bool entity;
    std::int16_t work, history;
};
// Filled by qa_keepitems and emptied by a restore or a drop; while it is empty a restore does
// nothing.
std::vector<KeptItems> kept;

void keep_members(std::string_view sets, std::string_view set, bool entity) {
    if (!first_member(sets)) return;
    const std::string s(set), w = entity ? "ENWORK," : "REWORK,",
                              h = entity ? "ENHISTRY," : "REHISTRY,";
    do {
        KeptItems k{0, entity, 0, 0};
        CO_CHECKSTATUS(DML_GETMEMBERDBKEY(set, k.key), kOk);
        k.work = get_int(w + s);
        k.history = get_int(h + s);
        kept.push_back(k);
    } while (next_member(set));
}

// Writes one kept item back when it differs; statuses are not checked here.
void put_back(std::string_view item, std::int16_t value) {
    std::array<std::uint8_t, 2> now{}, was{};
    plat::rtl::put16(was, 0, static_cast<std::uint16_t>(value));
    // A failed read does not count as equal, so the write is still tried.
    if (DML_GETCURRENTITEM(item, now) == 0 && now == was) return;
    DML_PUTCURRENTITEM(item, was);
}

} // namespace

// The caller must already stand on the diagram's LDSDIAGS record. It is found again before the
// relationships are walked and once more at the end, so that QA_MATCH can go on from it.
void qa_keepitems() {
    kept.clear();
    keep_members("ENTITIES,LDSDIAGS", "ENTITIES", true);
    PStr<31> diagram = QA_TASK.diagram;
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("LDSDIAGS", diagram.bytes()), kOk);
    keep_members("RELNAMES,LDSDIAGS", "RELNAMES", false);
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("LDSDIAGS", diagram.bytes()), kOk);
}

void qa_restoreitems() {
    std::vector<KeptItems> items;
    // The list is taken out first, so a second call finds nothing to do even when this one breaks
    // off.
    items.swap(kept);
    try {
        for (const KeptItems& k : items) {
            if (DML_FINDBYDBKEY(k.key) != 0) continue;
            put_back(k.entity ? "ENWORK" : "REWORK", k.work);
            put_back(k.entity ? "ENHISTRY" : "REHISTRY", k.history);
        }
    } catch (...) {
        // On the way out already: what could not be put back stays as it is.
    }
}

void qa_dropkept() {
    kept.clear();
}

void QA_MERGE() {
    MS_SHOW('S', 246); // Matching the diagram with the dictionary
    QA_MATCH();
    // Dropping comes before adding, so the freed indexes can be used again by QA_FREEINDEX.
    QA_DROPUNMATCHED();
    MS_SHOW('S', 247); // Adding new entities and relationships
    QA_ADDMISSING();
}

void QA_MATCH() {
    // New history numbers start above every number in the file, matched or not,
    // so a run that stops before writing never leaves an old box with a number
    // that a new record now carries.
    std::int32_t highest = 0;
    for (const auto& e : ITEMTABLE)
        if (e) highest = std::max<std::int32_t>(highest, e->history);
    // An empty table gives 1. With 32767 in the file this becomes 32768, which is refused only
    // when a new item asks for a number.
    QA_NEXTHISTORY = highest + 1;

    PStr<31> diagram = QA_TASK.diagram;
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("LDSDIAGS", diagram.bytes()), kOk);
    qa_keepitems();
    // With no entities nothing is matched, relationships included, and the drop step then removes
    // every item that was read.
    if (!first_member("ENTITIES,LDSDIAGS")) return;
    do
        put_int("ENWORK,ENTITIES", -1);
    while (next_member("ENTITIES"));
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        LDSITEM* it = ITEMTABLE[i].get();
        if (it && qa_isentity(it->type)) match_entity(static_cast<std::int16_t>(i), *it);
    }

    if (!first_member("RELNAMES,LDSDIAGS")) return;
    do
        put_int("REWORK,RELNAMES", -1);
    while (next_member("RELNAMES"));
    for (int i = 0; i < QA_MAXITEMS; ++i) {
        LDSITEM* it = ITEMTABLE[i].get();
        if (it && !qa_isentity(it->type)) match_relationship(static_cast<std::int16_t>(i), *it);
    }
}

// No remaining relationship points at a removed entity, since a match required both ends to be
// matched. LDSHEADER.H is not lowered.
void QA_DROPUNMATCHED() {
    for (auto& e : ITEMTABLE)
        if (e && e->match == QA_READ) e.reset();
}

void QA_ADDMISSING() {
    if (!first_member("ENTITIES,LDSDIAGS")) return;
    std::set<DBKEY> ours; // this diagram's entities
    do {
        DBKEY key = 0;
        CO_CHECKSTATUS(DML_GETMEMBERDBKEY("ENTITIES", key), kOk);
        // Entered before the test below, so entities that already have an item count as possible
        // ends too.
        ours.insert(key);
        // In a do loop, continue still evaluates the condition, so the walk moves on to the next
        // member.
        if (get_int("ENWORK,ENTITIES") != -1) continue;
        std::int16_t index = QA_FREEINDEX();
        put_int("ENWORK,ENTITIES", index);
        LDSITEM& it = new_item(index);
        it.type = entity_type("ENOPMAS,ENTITIES");
        it.history = take_history();
        put_int("ENHISTRY,ENTITIES", it.history);
        // The box corner is still 0, 0 here, so the line positions are provisional;
        // qa_placeentities sets them with the box.
        QA_ENTITYLABELS(it, get_name("ENNAME,ENTITIES").view());
    } while (next_member("ENTITIES"));

    if (!first_member("RELNAMES,LDSDIAGS")) return;
    do {
        if (get_int("REWORK,RELNAMES") != -1) continue;
        std::int16_t from = relationship_end("RELFROM", ours);
        std::int16_t to = relationship_end("RELTO", ours);
        if (from < 0 || to < 0) {
            // No box here to link it to: it stays untied, so that a number left
            // from an earlier item cannot tie it to a new item that gets that number.
            if (get_int("REHISTRY,RELNAMES") != 0) put_int("REHISTRY,RELNAMES", 0);
            continue;
        }
        std::int16_t index = QA_FREEINDEX();
        LDSITEM& it = new_item(index);
        // Any type from 2 up marks a relationship; QA_RELLABELS below sets the real one.
        it.type = 2;
        it.pos1 = from;
        it.pos2 = to;
        // Taken only once both ends are known, so a record left untied uses up no number.
        it.history = take_history();
        put_int("REHISTRY,RELNAMES", it.history);
        QA_RELLABELS(it, get_name("RENAME,RELNAMES").view());
    } while (next_member("RELNAMES"));
}

// Gives the lowest gap, else the place after H. With H at 5 and slot 2 dropped it returns 2; with
// 0 to 5 all filled it raises H to 6. The first test also keeps the loop inside the table.
std::int16_t QA_FREEINDEX() {
    std::int16_t& H = LDSHEADER.H;
    if (H > QA_MAXITEMS - 1) ER_FATAL(15, 0, "LDS file too large");
    for (int i = 0; i <= H; ++i)
        if (!ITEMTABLE[i]) return static_cast<std::int16_t>(i);
    ++H;
    if (H > QA_MAXITEMS - 1) ER_FATAL(16, 0, "LDSDIAG is too complex");
    if (ITEMTABLE[H]) ER_FATAL(16, 0, "Serious internal error");
    return H;
}

// ---- Labels -------------------------------------------------------------------

namespace {

std::int16_t to16(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32767, 32767));
}

template <typename T> void make(std::optional<T>& slot) {
    try {
        slot.emplace();
    } catch (const std::bad_alloc&) {
        ER_FATAL(1, 0, "Memory allocation error");
    }
}

void name_line(LDSITEM& item, std::optional<NAMELINE>& line, const std::string& text,
               std::int16_t dx, std::int16_t dy, std::int16_t style) {
    if (text.empty()) {
        line.reset();
        return;
    }
    // An existing line keeps its position and style and only its text changes; a new one is set
    // off from the box corner.
    if (!line) {
        make(line);
        line->x = to16(item.pos1 + dx);
        line->y = to16(item.pos2 + dy);
        line->style = style;
    }
    line->text.assign(text);
}

// A mark for an exclusive end: shown for a group digit, not for "Y".
void end_mark(std::optional<MARKLABEL>& mark, char ch, std::int16_t style) {
    // Callers pass only exclusive ends, so "N" does not arrive here. An existing mark keeps its
    // place, and a new one takes the next cell of the names grid, which must have been set up
    // before.
    if (!mark && ch != 'Y') {
        make(mark);
        mark->link = -1;
        QA_NAMESLOT(mark->x, mark->y);
    } else if (mark && ch == 'Y') {
        mark.reset();
    }
    if (mark) {
        mark->mark = static_cast<std::uint8_t>(ch);
        mark->style = style;
    }
}

} // namespace

void QA_SPLITNAME(std::string_view name, std::string& first, std::string& second) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '_', ' ');
    const std::size_t L = s.size();
    second.clear();
    if (L <= 15) {
        first = s;
        return;
    }
    if (L == 16 && s[15] == ' ') {
        first = s.substr(0, 15);
        return;
    }
    // The last blank at a place (from 1) from L - 15 to 16.
    std::size_t p = 0;
    // Place 16 at most keeps the first line to 15 characters, and L - 15 at least does so for the
    // second. "CUSTOMER_ORDER_HISTORY" has 22, so places 16 down to 7 are tried: the blank at 15
    // gives "CUSTOMER ORDER" and "HISTORY". L is at least 16 here, so L - 15 cannot wrap.
    for (std::size_t at = std::min<std::size_t>(16, L); at >= L - 15 && at >= 1; --at)
        if (s[at - 1] == ' ') {
            p = at;
            break;
        }
    if (p != 0) {
        first = s.substr(0, p - 1);
        second = s.substr(p);
    } else {
        first = s.substr(0, 15);
        second = s.substr(15);
    }
}

void QA_ENTITYLABELS(LDSITEM& item, std::string_view name) {
    std::string first, second;
    QA_SPLITNAME(name, first, second);
    const EditorConfig& c = EDITORCONFIG;
    bool entity = item.type == QA_ENTITY;
    name_line(item, item.line1, first, entity ? c.line1x : c.opline1x,
              entity ? c.line1y : c.opline1y, entity ? 5 : 18);
    name_line(item, item.line2, second, entity ? c.line2x : c.opline2x,
              entity ? c.line2y : c.opline2y, entity ? 6 : 19);
}

// Group 3 gives code 49, "1", and group 11 gives 57, "9".
char qa_groupchar(unsigned group) {
    group &= 15;
    if (group == 0) return 'N';
    if (group == 1) return 'Y';
    return static_cast<char>(group + 46);
}

bool qa_exclusive(char mark) {
    return mark == 'Y' || (mark >= '1' && mark <= '9');
}

void qa_setrellabels(LDSITEM& item, std::string_view name, std::uint8_t rexclg, char reoption) {
    static constexpr std::int16_t kNameStyle[8] = {29, 48, 62, 86, 103, 129, 150, 181};
    // The low four bits hold the M end's group and the high four the D end's. For 0x31, m is "Y"
    // and d is "1"; with reoption "Y" the type is 2 + 1 + 2 + 4 = 9, the M mark is removed and the
    // D mark shows "1" in style 182.
    char m = qa_groupchar(rexclg & 15u), d = qa_groupchar(rexclg >> 4);
    std::int16_t type = static_cast<std::int16_t>(
        2 + (reoption == 'Y' ? 1 : 0) + (qa_exclusive(m) ? 2 : 0) + (qa_exclusive(d) ? 4 : 0));
    item.type = type;
    switch (type) {
    case 2:
    case 3:
        item.mmark.reset();
        item.dmark.reset();
        break;
    case 4:
    case 5:
        item.dmark.reset();
        end_mark(item.mmark, m, type == 5 ? 87 : 63);
        break;
    case 6:
    case 7:
        item.mmark.reset();
        end_mark(item.dmark, d, type == 7 ? 130 : 104);
        break;
    default:
        end_mark(item.mmark, m, type == 9 ? 183 : 152);
        end_mark(item.dmark, d, type == 9 ? 182 : 151);
        break;
    }
    // Names starting with "R_" get no label, and one read from the file is removed.
    if (name.empty() || name.starts_with("R_")) {
        item.name.reset();
    } else if (item.name) {
        // A label already there keeps its position, link and style, even when the type has
        // changed.
        item.name->text.assign(name);
    } else {
        make(item.name);
        item.name->link = -1;
        item.name->style = kNameStyle[type - 2];
        item.name->text.assign(name);
        QA_NAMESLOT(item.name->x, item.name->y);
    }
}

void QA_RELLABELS(LDSITEM& item, std::string_view name) {
    std::uint8_t rexclg = get_byte("REXCLG,RELNAMES");
    char reoption = static_cast<char>(get_byte("REOPTION,RELNAMES"));
    qa_setrellabels(item, name, rexclg, reoption);
}

std::string qa_linesname(const LDSITEM& item, std::size_t& split) {
    split = 0;
    std::string name = item.line1 ? item.line1->text.str() : std::string();
    if (item.line2) {
        const auto& second = item.line2->text;
        // Only two full lines of 15 reach 30; they are joined directly, as a name cut at 15
        // characters had no blank there.
        if (name.size() + second.size() == 30) {
            name += second.view();
        } else {
            split = name.size() + 1;
            name += ' ';
            name += second.view();
        }
    }
    return name;
}
