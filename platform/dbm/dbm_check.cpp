// The integrity walk of a dictionary file.
#include "platform/dbm/dbm_check.h"

#include <map>
#include <set>

#include "platform/dbm/dbm_keys.h"

namespace plat::dbm {

CheckReport check_dictionary(Store& store) {
    CheckReport rep;
    // Only the first 200 problems are kept, so the list's size is no total on a badly damaged
    // file; ok() is unaffected.
    auto problem = [&](std::string s) {
        if (rep.problems.size() < 200) rep.problems.push_back(std::move(s));
    };
    std::string sq = store.integrity();
    if (sq != "ok") problem("SQLite: " + sq);
    std::vector<Store::RecordRow> recs;
    std::vector<Store::MemberRow> mems;
    // Without both lists there is nothing to compare, so a failed read ends the walk with both
    // counts still 0.
    try {
        recs = store.all_records();
        mems = store.all_members();
    } catch (const StoreError& e) {
        problem(e.what);
        return rep;
    }
    rep.records = static_cast<std::uint32_t>(recs.size());
    rep.memberships = static_cast<std::uint32_t>(mems.size());
    // The pointers lead into recs, which must not change from here on.
    std::map<DBKEY, const Store::RecordRow*> by_key;
    for (const auto& r : recs) {
        // Entered before the type check, so that memberships of a record with an unknown type are
        // not reported as pointing at a missing record.
        by_key[r.key] = &r;
        std::string at = "record " + std::to_string(r.key);
        // Type numbers start at 1 and run up to the table's size; record_def is asked only after
        // this test.
        if (r.type < 1 || static_cast<std::size_t>(r.type) > record_types().size()) {
            problem(at + ": unknown record type " + std::to_string(r.type));
            continue;
        }
        if (r.data.size() != record_def(static_cast<TypeId>(r.type)).size)
            problem(at + ": data area of " + std::to_string(r.data.size()) + " bytes, " +
                    std::string(record_def(static_cast<TypeId>(r.type)).name) + " has " +
                    std::to_string(record_def(static_cast<TypeId>(r.type)).size));
    }
    std::set<DBKEY> connected;
    std::set<std::pair<std::int64_t, DBKEY>> one_owner; // (set, member)
    // The owner is part of the key: the same sort key under two owners of a unique set is no
    // duplicate.
    std::map<std::tuple<std::int64_t, DBKEY, Bytes>, DBKEY> unique_keys;
    for (const auto& m : mems) {
        std::string at = "member " + std::to_string(m.member) + " of set " + std::to_string(m.set) +
                         " under " + std::to_string(m.owner);
        if (m.set < 1 || static_cast<std::size_t>(m.set) > sets().size()) {
            problem(at + ": unknown set");
            continue;
        }
        SetId s = static_cast<SetId>(m.set);
        const SetDef& d = set_def(s);
        at = "member " + std::to_string(m.member) + " of " + std::string(d.name) + " under " +
             std::to_string(m.owner);
        auto mr = by_key.find(m.member);
        if (mr == by_key.end()) {
            problem(at + ": the member does not exist");
            continue;
        }
        // Marked before the remaining checks, so a record whose membership is faulty is not listed
        // as unconnected as well.
        connected.insert(m.member);
        const Store::RecordRow& rec = *mr->second;
        // A mismatch is reported, but the checks go on with the type in the record itself.
        if (rec.type != m.type) problem(at + ": recorded with the wrong record type");
        if (rec.type < 1 || static_cast<std::size_t>(rec.type) > record_types().size()) continue;
        TypeId t = static_cast<TypeId>(rec.type);
        if (!can_be_member(s, t))
            problem(at + ": " + std::string(record_def(t).name) + " may not be a member");
        if (d.system_owned) {
            // Engine stores memberships of system-owned sets under owner 0, which is no record and
            // is not looked up.
            if (m.owner != 0) problem(at + ": a system-owned set with an owner record");
        } else {
            auto orr = by_key.find(m.owner);
            if (orr == by_key.end()) {
                // The type's range is tested before can_own, so an owner of unknown type is
                // refused without asking the tables about it.
                problem(at + ": the owner does not exist");
            } else if (orr->second->type < 1 ||
                       static_cast<std::size_t>(orr->second->type) > record_types().size() ||
                       !can_own(s, static_cast<TypeId>(orr->second->type))) {
                problem(at + ": the owner's type may not own the set");
            }
        }
        // insert reports false when the pair was already there, which means a second membership of
        // this member in the same set.
        if (!d.multi && !one_owner.insert({m.set, m.member}).second)
            problem(at + ": a member of two occurrences of a one-owner set");
        // The wrong size was reported in the record loop; record_key needs the full area, so the
        // order checks are skipped.
        if (rec.data.size() != record_def(t).size) continue;
        if (d.order == SetOrder::Sorted) {
            Bytes key = record_key(s, rec.data);
            // Engine::place writes the sort key followed by an 8-byte number that separates equal
            // keys, so a 12-byte key needs a place of 20 bytes. The size is compared first, which
            // keeps std::equal within m.order.
            if (m.order.size() != key.size() + 8 ||
                !std::equal(key.begin(), key.end(), m.order.begin()))
                problem(at + ": its place does not match its sort key");
            else if (d.unique) {
                // emplace leaves an existing entry alone, so it->second is the member that held
                // the key first.
                auto [it, fresh] =
                    unique_keys.emplace(std::make_tuple(m.set, m.owner, key), m.member);
                if (!fresh)
                    problem(at + ": the same key as member " + std::to_string(it->second) +
                            " in a unique set");
            }
        } else if (m.order.size() != 8) {
            // In a set that is not sorted the place is the 8-byte number alone.
            problem(at + ": a damaged place");
        }
    }
    // These are information only and do not make ok() false.
    for (const auto& r : recs)
        if (!connected.count(r.key)) rep.unconnected.push_back(r.key);
    return rep;
}

} // namespace plat::dbm
