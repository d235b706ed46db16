// The database manager stand-in's operations and the run unit's currency.
// Every changing operation is one change of the store (its own transaction, or
// a savepoint of the run unit's group); consecutive reads share one read
// transaction (dbm_store.h).
//
// clang-format off
// Currency. CR: the run unit's current record; O(S), M(S): the current owner and
// member of set S. "Its owner in S" of a record in a many-owner set is O(S) when
// that is one of its owners, else its lowest-keyed owner.
//
// | op  | operation          | on success                          | on 255 or failure            |
// |-----|--------------------|-------------------------------------|------------------------------|
// | 20  | FINDFIRSTMEMBER S  | M(S),CR := first                    | empty: M(S) := none; 21      |
// | 23  | FINDLASTMEMBER S   | M(S),CR := last                     | as 20                        |
// | 27  | FINDNEXTMEMBER S   | M(S),CR := next after M(S); as 20   | end: nothing changes         |
// |     |                    | when M(S) is none or not under O(S) |                              |
// | 36  | FINDPRIORMEMBER S  | mirror of 27                        | as 27                        |
// | 21  | FINDFIRSTOWNER S   | O(S),CR := first owner of M(S)      | 22 no M(S); 255 in no owner  |
// | 30  | FINDNEXTOWNER S    | O(S),CR := next owner of M(S)       | end: nothing changes         |
// | 26  | FINDBYSORTKEY S,k  | M(S),CR := first member with key k  | miss: M(S) := first member   |
// |     |                    |                                     | after k, or none; CR stays   |
// | 107 | FINDNEAREST S,k    | M(S),CR := first member, key >= k   | none: M(S) := none           |
// | 25  | FINDFIRSTWITH I,S  | M(S),CR := first whose I equals v   | nothing changes              |
// | 28  | FINDNEXTWITH I,S   | the same, searching after M(S)      | nothing changes              |
// | 72  | FINDBYDBKEY k      | CR := k (no set moves)              | nothing changes              |
// | 79  | FINDMEMBERBYDBKEY  | M(S),CR := k; O(S) := its owner     | k not in S: nothing changes  |
// | 74  | FINDOWNEROFCURRENT | M(S) := CR; O(S) := its owner;      | 22 no CR; 255 CR not in S    |
// |     |                    | CR := O(S) (system-owned S: stays)  |                              |
// | 76  | FINDOWNERVIA S1,S2 | M(S1) := M(S2); O(S1) := its owner; | 22 no M(S2); 255 not in S1:  |
// |     |                    | CR := O(S1) (system-owned: M(S1))   | M(S1) set, O(S1) and CR stay |
// | 80  | FIRSTUNDERCURRENT  | O(S) := CR; M(S),CR := first        | empty: M(S) := none, O stays |
// | 82  | FIRSTUNDERMEMBER   | O(S1) := M(S2); then as 80          | as 80; 22 no M(S2)           |
// | 84  | FIRSTUNDEROWNER    | O(S1) := O(S2); then as 80          | as 80; 21 no O(S2)           |
// | 85  | FIRSTUNDERDBKEY    | O(S) := k; then as 80               | as 80                        |
// | 69  | MEMBERTOCURRENT S  | CR := M(S)                          | 22 no M(S)                   |
// | 77  | CLEARMEMBER S      | M(S) := none                        |                              |
// | 78  | OWNERTOMEMBER S1,S2| M(S1),CR := O(S2); O(S1) := owner   | 21 no O(S2); 255 not in S1   |
// | 6   | ISCURRENT k        | 0 when CR = k                       | 255                          |
// | 108 | HASMEMBER S        | 0 when M(S) is set                  | 255                          |
// | 109 | HASOWNER S         | 0 when O(S) is set (system: always) | 255                          |
// | 86  | GETCURRENTDBKEY    | the key of CR                       | 22                           |
// | 87  | GETMEMBERDBKEY S   | the key of M(S)                     | 22                           |
// | 89  | GETOWNERDBKEY S    | the key of O(S)                     | 21; system-owned: misuse     |
// | 39  | GETCURRENT         | CR's area, at most the area's size  | 22                           |
// | 40  | GETMEMBER S        | M(S)'s area                         | 22                           |
// | 42  | GETCURRENTITEM I   | item of CR                          | 2 unknown, 22, 4 other type  |
// | 43  | GETMEMBERITEM I,S  | item of M(S)                        | 2, 22, 4                     |
// | 44  | GETOWNERITEM I,S   | item of O(S)                        | 2, 21, 4 (also the system)   |
// | 58+ | PUT...ITEM         | as the GETs; a sort item re-sorts   | currency never moves         |
// | 45  | COUNTMEMBERS S     | members under O(S)                  | 21                           |
// | 8   | CREATERECORD T     | CR := new; joins each automatic set | 21 an automatic set without  |
// |     |                    | of T under O(S): by key, or after   | owner, 17 no key free:       |
// |     |                    | M(S) (first when none); M(S) := new | nothing is stored            |
// | 50  | INSERTMEMBER S     | CR joins under O(S) (by key, or     | 22 no CR, 21 no O(S)         |
// |     |                    | after M(S), first when none); M:=CR |                              |
// | 51  | INSERTOWNER S      | M(S) joins under CR (by key, or     | 22 no M(S) or no CR          |
// |     |                    | last); O(S) := CR                   |                              |
// | 65  | REMOVEMEMBER S     | M(S) leaves S; M(S),CR := successor | none after it: 255,          |
// |     |                    |                                     | M(S) := none, CR stays       |
// | 17  | DELETEMEMBER S     | M(S) erased; M(S),CR := successor   | none after it: 255, both none|
// | 16  | DELETECURRENT      | CR erased; CR := none               | 22                           |
// | 67  | EMPTYSET S         | all under O(S) leave S; M(S) := none| 255 when it was empty        |
// | 1   | INTERSECT S1,S2,S3 | S3 := members under O(S1) in S1 also| 255 when there are none      |
// |     |                    | under O(S2) in S2, in S1's order;   |                              |
// |     |                    | M(S3) := none                       |                              |
// | 9   | ERRORSTOP, 11 mode | nothing                             |                              |
//
// An erased record leaves every set it was in; its members leave the sets it
// owned and survive. Every currency pointing at it, or at an occurrence it
// owned, becomes none. Statuses above 200 (dml.h) refuse misuse and change
// nothing.
// clang-format on
#include "platform/dbm/dbm_engine.h"

#include <algorithm>
#include <cstring>

namespace plat::dbm {

namespace {

// Carries out the database operations on a Store and keeps the currency (cur_) that later
// operations start from. A request enters through call, which turns exceptions into statuses, and
// dispatch picks the method by number; the named methods at the end only pack their arguments and
// go the same way. Finds move the currency and read the store. Most changes check names, currency
// and write access first, then work between begin and commit, and move the currency after the
// commit, so that a refused change leaves it where it was.
constexpr std::size_t kMaxNames = 3;

// The parts are views into the caller's text and own nothing; only the first n are filled by the
// last split.
struct Names {
    std::array<std::string_view, kMaxNames> part{};
    std::size_t n = 0;
};

// Strips spaces and tabs at both ends only, so "A , B" gives the names A and B while a blank
// inside a name stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Splits "A,B,C"; false when the number of names is not n.
bool split(std::string_view text, std::size_t n, Names& out) {
    // An empty text still counts as one empty name, and "A," as two, the second of them empty.
    // With n = 2, "S1, S2" succeeds, while "S1" and "S1,S2,S3" fail on the count.
    out.n = 0;
    for (;;) {
        std::size_t comma = text.find(',');
        // Tested before the write, so a fourth name is refused and never lands beyond the array.
        if (out.n == kMaxNames) return false;
        // Without a comma, substr gets npos as its length and takes the rest of the text.
        out.part[out.n++] = trim(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out.n == n;
}

// A sorted place holds the sort key and then a number, so comparing just the leading key bytes
// finds a member whatever its number is.
bool prefix_equal(const Bytes& order, const Bytes& key) {
    return order.size() >= key.size() && std::equal(key.begin(), key.end(), order.begin());
}

// Finds an order number strictly between two neighbours, where an empty side means there is none.
// Between 10 and 20 it gives 15; between 10 and 11 nothing fits and the result is empty, which
// makes place renumber. With no neighbour at all, numbering starts at kOrderBase.
std::optional<std::uint64_t> between(std::optional<std::uint64_t> a,
                                     std::optional<std::uint64_t> b) {
    if (!a && !b) return kOrderBase;
    if (a && !b) return *a + kOrderStep;
    // Before the first member the number drops by kOrderStep, but by no more than half of b, so it
    // stays at 1 or above: for b = 8 it cannot fall below 4. With b at 0 or 1 there is no room.
    if (!a)
        return *b >= 2 ? std::optional(*b - std::min<std::uint64_t>(kOrderStep, *b / 2))
                       : std::nullopt;
    if (*b > *a + 1) return *a + (*b - *a) / 2;
    return std::nullopt;
}

} // namespace

std::unique_ptr<Engine> Engine::open(const std::string& path, std::string& error,
                                     Store::Mode mode) {
    // When the store cannot be opened, no engine is made and the caller gets null; error is filled
    // in by Store::open.
    auto st = Store::open(path, mode, error);
    if (!st) return nullptr;
    return std::make_unique<Engine>(std::move(st));
}

Engine::Engine(std::unique_ptr<Store> store) : store_(std::move(store)) {}

DMLSTATUS Engine::call(std::uint16_t op, DmlArgs& a) {
    try {
        return dispatch(op, a);
    } catch (const Refuse& r) {
        store_->rollback();
        return r.status;
    } catch (const StoreError& e) {
        store_->rollback();
        last_error_ = e.what;
        if (e.status == status::kBusy) gave_up_waiting_ = true;
        return e.status;
    }
}

// A changing operation is one change of the store, opened here for every
// handler alike; a refusal (Refuse, StoreError) is rolled back by call. On a
// read-only dictionary the handler refuses by itself.
template <class Handler> DMLSTATUS Engine::change(Handler&& handler) {
    if (store_->read_only()) {
        store_->end_read();
        return handler();
    }
    store_->begin();
    const DMLSTATUS st = handler();
    store_->commit();
    return st;
}

DMLSTATUS Engine::dispatch(std::uint16_t o, DmlArgs& a) {
    switch (o) {
// A read runs in the run unit's read transaction (or its group); a change is
// one change of the store.
#define DBM_KIND_Read(H) (store_->hold_read(), H)
#define DBM_KIND_Change(H) change([&] { return H; })
#define DBM_CASE_(NAME, K, NUM, SHAPE, KIND, HANDLER)                                              \
    case op::K: return DBM_KIND_##KIND(HANDLER);
        DML_OPERATIONS(DBM_CASE_)
#undef DBM_CASE_
#undef DBM_KIND_Change
#undef DBM_KIND_Read
    default: return status::kBadOperation;
    }
}

DMLSTATUS Engine::is_current(const DmlArgs& a) const {
    return cur_.record != 0 && cur_.record == a.key ? 0 : status::kNone;
}

DMLSTATUS Engine::has(const DmlArgs& a, bool member) const {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY k = 0;
    bool yes = member ? cur_.member[*s] != 0 : owner_of(*s, k);
    return yes ? status::kOk : status::kNone;
}

// --- helpers ------------------------------------------------------------------

bool Engine::owner_of(SetId s, DBKEY& owner) const {
    // A system-owned set has one occurrence, stored under owner 0, and needs no current owner. For
    // other sets 0 means that none is current. So a caller has to go by the returned bool and not
    // by the key.
    if (set_def(s).system_owned) {
        owner = 0;
        return true;
    }
    owner = cur_.owner[s];
    return owner != 0;
}

// Keeps the current owner when it is among the record's owners, so that moving inside a many-owner
// set does not jump to another occurrence. With owners 5 and 9, a current owner of 9 is kept,
// while 7 gives 5. The list must not be empty unless the set is system-owned, and the lowest-key
// rule rests on owners coming in ascending order.
DBKEY Engine::pick_owner(SetId s, const std::vector<DBKEY>& owners) const {
    if (set_def(s).system_owned) return 0;
    for (DBKEY o : owners)
        if (o == cur_.owner[s]) return o;
    return owners.front();
}

// In a many-owner set only the pair of this owner and this member counts. In a one-owner set
// membership under anybody counts, which stops a record from being connected a second time under
// another owner.
bool Engine::connected(SetId s, DBKEY owner, DBKEY member) {
    if (set_def(s).multi) return store_->order_of(s, owner, member).has_value();
    return !store_->owners(s, member).empty();
}

// Throws instead of returning, so a method can call it as a plain statement before its first
// write; call turns it into kReadOnly.
void Engine::writable() const {
    if (store_->read_only()) throw Refuse{status::kReadOnly};
}

// Makes owner the current owner of s and its first member current.
DMLSTATUS Engine::start_under(SetId s, DBKEY owner, DMLSTATUS vanished) {
    if (set_def(s).system_owned) return status::kOwnerType;
    TypeId t = 0;
    std::optional<Member> m;
    // The owner's type and its first member come from one store call. False means that the owner
    // record is gone, and the caller says which status fits, since the key may have come from CR,
    // a member, an owner or the arguments.
    if (!store_->owner_first(s, owner, t, m)) return vanished;
    if (!can_own(s, t)) return status::kOwnerType;
    // The owner becomes current before the test for an empty occurrence, so a 255 still leaves
    // O(S) on the new owner, ready for an INSERTMEMBER, while CR stays.
    cur_.owner[s] = owner;
    if (!m) {
        cur_.member[s] = 0;
        return status::kNone;
    }
    land(s, *m);
    return status::kOk;
}

// Spreads the members out again with gaps of kOrderStep, in the order the store lists them. The
// list has to be read before the occurrence is deleted. It belongs inside a transaction, since the
// occurrence is missing until the last insert, and is meant for unsorted sets only: the new places
// hold just a number and no sort key.
void Engine::renumber(SetId s, DBKEY owner) {
    std::vector<Member> all = store_->members(s, owner);
    store_->delete_occurrence(s, owner);
    std::uint64_t n = kOrderBase;
    for (const Member& m : all) {
        n += kOrderStep;
        Bytes order;
        append_order(n, order);
        store_->insert_member(s, owner, order, m.key, m.type);
    }
}

// Connects member under owner in s: by key in a sorted set, else after the
// member `after` (first when it is 0 or not in the occurrence), or last.
void Engine::place(SetId s, DBKEY owner, DBKEY member, TypeId t, std::span<const std::uint8_t> data,
                   DBKEY after, bool at_end) {
    const SetDef& d = set_def(s);
    if (d.order == SetOrder::Sorted) {
        Bytes key = record_key(s, data);
        Bytes lo = key, hi = key;
        append_order(0, lo);
        append_order(~std::uint64_t{0}, hi);
        auto last = store_->last_in_range(s, owner, lo, hi);
        if (last && d.unique) throw Refuse{status::kDuplicate};
        Bytes order = key;
        append_order(last ? order_number(last->order) + 1 : 0, order);
        store_->insert_member(s, owner, order, member, t);
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<std::uint64_t> lo, hi;
        if (at_end) {
            if (auto l = store_->last(s, owner)) lo = order_number(l->order);
        } else {
            Store::Gap g = store_->gap_after(s, owner, after);
            if (g.lo) lo = order_number(*g.lo);
            if (g.hi) hi = order_number(*g.hi);
        }
        if (auto x = between(lo, hi)) {
            Bytes order;
            append_order(*x, order);
            store_->insert_member(s, owner, order, member, t);
            return;
        }
        renumber(s, owner);
    }
    throw StoreError{status::kStorage, "no room to order the set"};
}

// Takes the record out of the sets it is a member of, then drops the occurrences it owns, and
// erases the record itself last, so no membership is left that names it. The members it owned stay
// as records. It does not commit or touch the currency; the caller does both.
void Engine::erase_record(DBKEY k, TypeId t) {
    store_->delete_memberships(k);
    for (std::size_t s = 1; s <= sets().size(); ++s)
        if (can_own(static_cast<SetId>(s), t)) store_->delete_occurrence(static_cast<SetId>(s), k);
    store_->delete_record(k);
}

// Clears each currency that names k. Where k was a current owner the set's member goes as well,
// because it was a position inside an occurrence that has no owner any more. Set ids start at 1,
// hence the loop bounds.
void Engine::forget(DBKEY k) {
    if (cur_.record == k) cur_.record = 0;
    for (std::size_t s = 1; s <= sets().size(); ++s) {
        if (cur_.member[s] == k) cur_.member[s] = 0;
        if (cur_.owner[s] == k) {
            cur_.owner[s] = 0;
            cur_.member[s] = 0;
        }
    }
}

// --- finds --------------------------------------------------------------------

DMLSTATUS Engine::find_end(DmlArgs& a, bool first) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    auto m = first ? store_->first(*s, o) : store_->last(*s, o);
    if (!m) {
        // An empty occurrence clears the set's member but leaves CR as it was.
        cur_.member[*s] = 0;
        return status::kNone;
    }
    land(*s, *m);
    return status::kOk;
}

DMLSTATUS Engine::find_step(DmlArgs& a, bool next) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    DBKEY from = cur_.member[*s];
    // With no current member, next starts at the first and prior at the last, so a loop can begin
    // with FINDNEXTMEMBER after a CLEARMEMBER.
    if (!from) return find_end(a, next);
    bool stale = true;
    // Shortcut: places_ remembers the stored place of one member per set, which lets the store
    // step from that place directly. It may be used only when it belongs to the current member;
    // after a find that set another member, the slower search by key below is taken.
    if (places_[*s].key == from) {
        Place& p = places_[*s];
        DBKEY to = from;
        if (store_->step_from(*s, o, p.order, next, to, stale)) {
            // The remembered key has to move along with the currency, or the next step would fail
            // the test above and lose the shortcut.
            p.key = to;
            cur_.member[*s] = to;
            cur_.record = to;
            return status::kOk;
        }
        // A place that is not stale and has no neighbour is the real end, so nothing moves. A
        // stale one says nothing about the end, and the search by key decides.
        if (!stale) return status::kNone;
    }
    std::optional<Member> m = next ? store_->next(*s, o, from) : store_->prior(*s, o, from);
    if (!m) {
        // No neighbour can mean the end of the occurrence or a member that is not under this owner
        // at all. order_of tells them apart: in the second case the walk starts over from its
        // first or last member.
        if (!store_->order_of(*s, o, from)) return find_end(a, next);
        return status::kNone;
    }
    land(*s, *m);
    return status::kOk;
}

DMLSTATUS Engine::find_owner(DmlArgs& a, bool first) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY m = cur_.member[*s];
    if (!m) return status::kNoMember;
    std::vector<DBKEY> owners = store_->owners(*s, m);
    if (owners.empty()) return status::kNone;
    // The system is the only owner and has no record to move to, so the first find succeeds
    // without changing anything and a further one finds no more.
    if (set_def(*s).system_owned) return first ? status::kOk : status::kNone;
    std::size_t i = 0;
    if (!first) {
        // Goes on from the current owner if it is one of the member's owners, otherwise from the
        // start. With owners 3 and 7: from 3 the next is 7, from 7 there is none, and from 5 it
        // begins at 3.
        auto at = std::find(owners.begin(), owners.end(), cur_.owner[*s]);
        if (at != owners.end()) {
            i = static_cast<std::size_t>(at - owners.begin()) + 1;
            if (i == owners.size()) return status::kNone;
        }
    }
    cur_.owner[*s] = owners[i];
    cur_.record = owners[i];
    return status::kOk;
}

DMLSTATUS Engine::find_key(DmlArgs& a, bool nearest) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    if (set_def(*s).order != SetOrder::Sorted) return status::kNotSorted;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    // The search value is brought into the form of the stored sort key, so that the store can
    // compare bytes.
    Bytes key = search_key(*s, a.in);
    auto m = store_->at_or_after(*s, o, key);
    // at_or_after may return a member with a greater key. FINDNEAREST accepts it, while
    // FINDBYSORTKEY needs the place to begin with the whole key.
    if (m && (nearest || prefix_equal(m->order, key))) {
        land(*s, *m);
        return status::kOk;
    }
    // A miss leaves the set on the first member after the key (none: no member).
    cur_.member[*s] = m && !nearest ? m->key : 0;
    return status::kNone;
}

DMLSTATUS Engine::find_with(DmlArgs& a, bool first) {
    Names n;
    if (!split(a.names, 2, n)) return status::kUnknownName;
    auto item = find_item(n.part[0]);
    auto s = find_set(n.part[1]);
    if (!item || !s) return status::kUnknownName;
    const SetDef& d = set_def(*s);
    if (!d.any_member && !can_be_member(*s, item->type)) return status::kItemNotInType;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    Bytes want;
    append_value_key(*item->item, a.in, want);
    DBKEY after = first ? 0 : cur_.member[*s];
    const DBKEY found = store_->find_value(*s, o, after, item->type, record_def(item->type).size,
                                           *item->item, want);
    if (!found) return status::kNone;
    cur_.member[*s] = found;
    cur_.record = found;
    return status::kOk;
}

DMLSTATUS Engine::find_by_key(DmlArgs& a) {
    // The record must exist before CR may point at it. No set's currency moves, so a later
    // FINDNEXTMEMBER goes on from where that set stood.
    if (!a.key || !store_->record_type(a.key)) return status::kNone;
    cur_.record = a.key;
    return status::kOk;
}

DMLSTATUS Engine::find_member_by_key(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    std::vector<DBKEY> owners = store_->owners(*s, a.key);
    // This covers both a key that does not exist and a record outside the set, and is tested
    // before any currency moves.
    if (owners.empty()) return status::kNone;
    if (!set_def(*s).system_owned) cur_.owner[*s] = pick_owner(*s, owners);
    cur_.member[*s] = a.key;
    cur_.record = a.key;
    return status::kOk;
}

DMLSTATUS Engine::find_owner_of(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY k = cur_.record;
    if (!k) return status::kNoMember;
    std::vector<DBKEY> owners = store_->owners(*s, k);
    if (owners.empty()) return status::kNone;
    // k was taken from CR beforehand; it becomes the set's member here, before CR moves up to the
    // owner.
    cur_.member[*s] = k;
    if (!set_def(*s).system_owned) {
        cur_.owner[*s] = pick_owner(*s, owners);
        cur_.record = cur_.owner[*s];
    }
    return status::kOk;
}

DMLSTATUS Engine::owner_via(DmlArgs& a) {
    Names n;
    if (!split(a.names, 2, n)) return status::kUnknownName;
    auto s1 = find_set(n.part[0]), s2 = find_set(n.part[1]);
    if (!s1 || !s2) return status::kUnknownName;
    DBKEY k = cur_.member[*s2];
    if (!k) return status::kNoMember;
    // Set before the owners are looked at, so even a 255 leaves M(S1) on the record, while O(S1)
    // and CR stay.
    cur_.member[*s1] = k;
    std::vector<DBKEY> owners = store_->owners(*s1, k);
    if (owners.empty()) return status::kNone;
    if (set_def(*s1).system_owned) {
        cur_.record = k;
    } else {
        cur_.owner[*s1] = pick_owner(*s1, owners);
        cur_.record = cur_.owner[*s1];
    }
    return status::kOk;
}

DMLSTATUS Engine::first_under(DmlArgs& a, std::uint16_t o) {
    Names n;
    // These two read their starting record from the currency of a second set, so they need
    // "S1,S2"; the other two take one name.
    bool two = o == op::kFirstUnderMember || o == op::kFirstUnderOwner;
    if (!split(a.names, two ? 2 : 1, n)) return status::kUnknownName;
    auto s = find_set(n.part[0]);
    if (!s) return status::kUnknownName;
    std::optional<SetId> s2;
    if (two && !(s2 = find_set(n.part[1]))) return status::kUnknownName;
    switch (o) {
    case op::kFirstUnderCurrent:
        if (!cur_.record) return status::kNoMember;
        // The last argument is the status for an owner record that has vanished, so the caller
        // gets the same answer as when no record was current.
        return start_under(*s, cur_.record, status::kNoMember);
    case op::kFirstUnderMember:
        if (!cur_.member[*s2]) return status::kNoMember;
        return start_under(*s, cur_.member[*s2], status::kNoMember);
    case op::kFirstUnderOwner: {
        // The system has no record that could serve as an owner in another set.
        if (set_def(*s2).system_owned) return status::kOwnerType;
        if (!cur_.owner[*s2]) return status::kNoOwner;
        return start_under(*s, cur_.owner[*s2], status::kNoOwner);
    }
    default:
        if (!a.key) return status::kNoSuchKey;
        return start_under(*s, a.key, status::kNoSuchKey);
    }
}

DMLSTATUS Engine::to_current(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY k = cur_.member[*s];
    if (!k) return status::kNoMember;
    // The current member may have been erased from the store since it was found. It is then
    // dropped, so that CR is not set to a record that is gone.
    if (!store_->record_type(k)) {
        cur_.member[*s] = 0;
        return status::kNoMember;
    }
    cur_.record = k;
    return status::kOk;
}

DMLSTATUS Engine::clear(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    cur_.member[*s] = 0;
    return status::kOk;
}

DMLSTATUS Engine::owner_to(DmlArgs& a) {
    Names n;
    if (!split(a.names, 2, n)) return status::kUnknownName;
    auto s1 = find_set(n.part[0]), s2 = find_set(n.part[1]);
    if (!s1 || !s2) return status::kUnknownName;
    if (set_def(*s2).system_owned) return status::kOwnerType;
    DBKEY k = cur_.owner[*s2];
    if (!k) return status::kNoOwner;
    // M(S1) and CR move before the membership is checked, so a 255 means that the record is
    // current but is not in S1; O(S1) then keeps its old value.
    cur_.member[*s1] = k;
    cur_.record = k;
    std::vector<DBKEY> owners = store_->owners(*s1, k);
    if (owners.empty()) return status::kNone;
    if (!set_def(*s1).system_owned) cur_.owner[*s1] = pick_owner(*s1, owners);
    return status::kOk;
}

// --- reads ----------------------------------------------------------------------

DMLSTATUS Engine::get_key(DmlArgs& a, Who who) {
    // Answers from the currency alone without a look at the store, so the key may belong to a
    // record that has since gone. No set name is read for the current record.
    if (who == Who::Current) {
        if (!cur_.record) return status::kNoMember;
        a.key = cur_.record;
        return status::kOk;
    }
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    if (who == Who::Member) {
        if (!cur_.member[*s]) return status::kNoMember;
        a.key = cur_.member[*s];
        return status::kOk;
    }
    // The owner key of 0 used for such sets is not a record's key, so it is not handed out.
    if (set_def(*s).system_owned) return status::kOwnerType;
    if (!cur_.owner[*s]) return status::kNoOwner;
    a.key = cur_.owner[*s];
    return status::kOk;
}

DMLSTATUS Engine::get_area(DmlArgs& a, Who who) {
    DBKEY k = cur_.record;
    std::optional<SetId> s;
    if (who == Who::Member) {
        Names n;
        if (!split(a.names, 1, n)) return status::kUnknownName;
        if (!(s = find_set(n.part[0]))) return status::kUnknownName;
        k = cur_.member[*s];
    }
    if (!k) return status::kNoMember;
    bool found = store_->read(k, [&](TypeId, std::span<const std::uint8_t> data) {
        // Copies no more than either side holds: a 100-byte buffer with a 64-byte record gets 64
        // bytes, and its last 36 are left as they were.
        std::memcpy(a.out.data(), data.data(), std::min(a.out.size(), data.size()));
    });
    if (!found) {
        // The record vanished after it became current, so every currency that still names it is
        // cleared.
        forget(k);
        return status::kNoMember;
    }
    return status::kOk;
}

// The item and the record that ITEM (current record) or ITEM,SET (the set's
std::optional<SetId> Engine::named_set(const DmlArgs& a) {
    // A wrong number of names and an unknown set both come back empty, and callers answer both
    // with kUnknownName.
    Names n;
    if (!split(a.names, 1, n)) return std::nullopt;
    return find_set(n.part[0]);
}

// member or owner) names; a status other than 0 when there is none.
DMLSTATUS Engine::item_target(const DmlArgs& a, Who who, ItemRef& item, DBKEY& k, DMLSTATUS& none) {
    // Resolves names and currency only and does not read the record. Besides the key it returns in
    // none the status that fits a missing record, which callers use again when the key turns out
    // to be gone from the store: kNoOwner for an owner, kNoMember otherwise.
    Names n;
    if (!split(a.names, who == Who::Current ? 1 : 2, n)) return status::kUnknownName;
    auto found = find_item(n.part[0]);
    if (!found) return status::kUnknownName;
    item = *found;
    k = cur_.record;
    none = status::kNoMember;
    if (who != Who::Current) {
        auto s = find_set(n.part[1]);
        if (!s) return status::kUnknownName;
        if (who == Who::Member) {
            k = cur_.member[*s];
        } else {
            // The owner here is the system, which has no record and so no items.
            if (set_def(*s).system_owned) return status::kItemNotInType;
            k = cur_.owner[*s];
            none = status::kNoOwner;
        }
    }
    return k ? status::kOk : none;
}

DMLSTATUS Engine::get_item(DmlArgs& a, Who who) {
    ItemRef item_ref{};
    DBKEY k = 0;
    DMLSTATUS none = status::kNoMember;
    if (DMLSTATUS st = item_target(a, who, item_ref, k, none)) return st;
    const ItemRef* item = &item_ref;
    DMLSTATUS st = status::kOk;
    // The type and size are checked inside the callback, where the data is at hand, and st carries
    // the result out of it. The item is decoded only if the record has the item's type; otherwise
    // the output buffer is left alone.
    bool found = store_->read(k, [&](TypeId t, std::span<const std::uint8_t> data) {
        if (t != item->type || data.size() < record_def(t).size)
            st = status::kItemNotInType;
        else
            plat::dbm::get_item(*item->item, data, a.out);
    });
    if (!found) {
        forget(k);
        return none;
    }
    return st;
}

DMLSTATUS Engine::count(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    // Counts under the current owner, whether or not the set has a current member.
    a.count = store_->count(*s, o);
    return status::kOk;
}

// --- changes --------------------------------------------------------------------

DMLSTATUS Engine::put_item(DmlArgs& a, Who who) {
    ItemRef item_ref{};
    DBKEY k = 0;
    DMLSTATUS none = status::kNoMember;
    if (DMLSTATUS st = item_target(a, who, item_ref, k, none)) return st;
    const ItemRef* item = &item_ref;
    writable();
    // Sorted sets of this record type whose key holds the item.
    std::vector<SetId> keyed;
    for (std::size_t s = 1; s <= sets().size(); ++s) {
        auto sid = static_cast<SetId>(s);
        if (set_def(sid).order == SetOrder::Sorted && can_be_member(sid, item->type) &&
            key_uses(sid, item->item))
            keyed.push_back(sid);
    }
    if (keyed.empty()) {
        // One statement: the item's bytes written into the stored area.
        const RecordDef& rd = record_def(item->type);
        Bytes area(rd.size, 0);
        if (plat::dbm::put_item(*item->item, a.in, area) &&
            store_->splice_record(k, item->type, rd.size, item->item->offset,
                                  std::span(area).subspan(item->item->offset, item->item->span())))
            return status::kOk;
        // No such record, another type or a bad value: find out which.
        for (int attempt = 0; attempt < 8; ++attempt) {
            auto r = store_->record(k);
            if (!r) {
                forget(k);
                return none;
            }
            if (r->type != item->type || r->data.size() < rd.size) return status::kItemNotInType;
            Bytes data = r->data;
            if (!plat::dbm::put_item(*item->item, a.in, data)) return status::kAreaTooSmall;
            if (data == r->data || store_->swap_record(k, r->data, data)) return status::kOk;
        }
        throw StoreError{status::kStorage, "record kept changing under the update"};
    }
    auto r = store_->record(k);
    if (!r) {
        forget(k);
        return none;
    }
    if (r->type != item->type || r->data.size() < record_def(r->type).size)
        throw Refuse{status::kItemNotInType};
    Bytes data = r->data;
    if (!plat::dbm::put_item(*item->item, a.in, data)) throw Refuse{status::kAreaTooSmall};
    if (data == r->data) return status::kOk;
    store_->update_record(k, data);
    for (auto [s, owner] : store_->memberships(k)) {
        if (std::find(keyed.begin(), keyed.end(), s) == keyed.end()) continue;
        if (record_key(s, data) == record_key(s, r->data)) continue;
        store_->delete_member(s, owner, k);
        place(s, owner, k, r->type, data, 0, false);
    }
    return status::kOk;
}

DMLSTATUS Engine::create(DmlArgs& a) {
    Names n;
    if (!split(a.names, 1, n)) return status::kUnknownName;
    auto t = find_type(n.part[0]);
    if (!t) return status::kUnknownName;
    const RecordDef& rd = record_def(*t);
    if (a.in.size() < rd.size) return status::kAreaTooSmall;
    writable();
    std::vector<std::pair<SetId, DBKEY>> joins;
    for (std::size_t s = 1; s <= sets().size(); ++s) {
        auto sid = static_cast<SetId>(s);
        if (!set_def(sid).automatic || !can_be_member(sid, *t)) continue;
        DBKEY o;
        if (!owner_of(sid, o)) return status::kNoOwner;
        joins.emplace_back(sid, o);
    }
    Bytes data(a.in.begin(), a.in.begin() + rd.size);
    normalise_area(*t, data);
    auto k = store_->free_key();
    if (!k) return status::kFull;
    store_->insert_record(*k, *t, data);
    for (auto [s, o] : joins)
        place(s, o, *k, *t, data, cur_.member[s], false);
    for (auto [s, o] : joins)
        cur_.member[s] = *k;
    cur_.record = *k;
    return status::kOk;
}

DMLSTATUS Engine::erase(DmlArgs& a, bool member) {
    std::optional<SetId> s;
    DBKEY k = cur_.record;
    if (member) {
        Names n;
        if (!split(a.names, 1, n)) return status::kUnknownName;
        if (!(s = find_set(n.part[0]))) return status::kUnknownName;
        k = cur_.member[*s];
    }
    if (!k) return status::kNoMember;
    writable();
    auto t = store_->record_type(k);
    if (!t) {
        forget(k);
        return status::kNoMember;
    }
    std::optional<Member> next;
    DBKEY o;
    if (member && owner_of(*s, o)) next = store_->next(*s, o, k);
    erase_record(k, *t);
    forget(k);
    if (!member) return status::kOk;
    if (!next) return status::kNone;
    cur_.member[*s] = next->key;
    cur_.record = next->key;
    return status::kOk;
}

DMLSTATUS Engine::insert(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY k = cur_.record;
    if (!k) return status::kNoMember;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    writable();
    auto r = store_->record(k);
    if (!r) {
        forget(k);
        return status::kNoMember;
    }
    if (!can_be_member(*s, r->type)) throw Refuse{status::kMemberType};
    if (connected(*s, o, k)) throw Refuse{status::kConnected};
    place(*s, o, k, r->type, r->data, cur_.member[*s], false);
    cur_.member[*s] = k;
    return status::kOk;
}

DMLSTATUS Engine::insert_as_owner(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    if (set_def(*s).system_owned) return status::kOwnerType;
    DBKEY m = cur_.member[*s], o = cur_.record;
    if (!m || !o) return status::kNoMember;
    writable();
    auto ot = store_->record_type(o);
    auto r = store_->record(m);
    if (!ot || !r) return status::kNoMember;
    if (!can_own(*s, *ot)) throw Refuse{status::kOwnerType};
    if (!can_be_member(*s, r->type)) throw Refuse{status::kMemberType};
    if (connected(*s, o, m)) throw Refuse{status::kConnected};
    place(*s, o, m, r->type, r->data, 0, true);
    cur_.owner[*s] = o;
    return status::kOk;
}

DMLSTATUS Engine::remove(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY k = cur_.member[*s];
    if (!k) return status::kNoMember;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    writable();
    if (!store_->order_of(*s, o, k)) throw Refuse{status::kNotConnected};
    auto next = store_->next(*s, o, k);
    store_->delete_member(*s, o, k);
    if (!next) {
        cur_.member[*s] = 0;
        return status::kNone;
    }
    cur_.member[*s] = next->key;
    cur_.record = next->key;
    return status::kOk;
}

DMLSTATUS Engine::empty(DmlArgs& a) {
    auto s = named_set(a);
    if (!s) return status::kUnknownName;
    DBKEY o;
    if (!owner_of(*s, o)) return status::kNoOwner;
    cur_.member[*s] = 0;
    // Asked before the write check, so an empty occurrence answers 255 even in a read-only store.
    if (store_->count(*s, o) == 0) return status::kNone;
    writable();
    // Only the memberships go; the records themselves stay and keep their places in other sets.
    store_->delete_occurrence(*s, o);
    return status::kOk;
}

DMLSTATUS Engine::intersect(DmlArgs& a) {
    Names n;
    if (!split(a.names, 3, n)) return status::kUnknownName;
    auto s1 = find_set(n.part[0]), s2 = find_set(n.part[1]), s3 = find_set(n.part[2]);
    if (!s1 || !s2 || !s3) return status::kUnknownName;
    DBKEY o1, o2, o3;
    if (!owner_of(*s1, o1) || !owner_of(*s2, o2) || !owner_of(*s3, o3)) return status::kNoOwner;
    writable();
    std::vector<Member> common;
    for (const Member& m : store_->members(*s1, o1))
        if (store_->order_of(*s2, o2, m.key)) common.push_back(m);
    store_->delete_occurrence(*s3, o3);
    for (const Member& m : common) {
        if (!can_be_member(*s3, m.type)) throw Refuse{status::kMemberType};
        if (connected(*s3, o3, m.key)) throw Refuse{status::kConnected};
        auto r = store_->record(m.key);
        place(*s3, o3, m.key, m.type, r->data, 0, true);
    }
    cur_.member[*s3] = 0;
    return common.empty() ? status::kNone : status::kOk;
}

// Gives the currency as one line of text without changing it. With record 12 current, and owner 5
// and member 7 in a set A, the names "A" give "CR=12 A:O=5,M=7". A 0 means that nothing is
// current, and system-owned sets show SYS as their owner.
std::string Engine::currency_text(std::string_view names) const {
    std::string out = "CR=" + std::to_string(cur_.record);
    while (!names.empty()) {
        std::size_t comma = names.find(',');
        std::string_view part = trim(names.substr(0, comma));
        // Names that are not sets, such as the item in "ITEM,SET", are left out silently, so the
        // names of an operation can be passed as they are.
        if (auto s = find_set(part)) {
            out += " " + std::string(part) + ":O=";
            out += set_def(*s).system_owned ? "SYS" : std::to_string(cur_.owner[*s]);
            out += ",M=" + std::to_string(cur_.member[*s]);
        }
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace plat::dbm
