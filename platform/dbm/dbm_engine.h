// The database manager stand-in's engine: one run unit (its currency) over one
// dictionary file, every numbered operation. Knows nothing of the DOS machine;
// tests, dictload and dictdump use it directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/dbm/dbm_schema.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dml.h"

namespace plat::dbm {

// The run unit's currency: the current record, and each set's current owner
// and member (0 = none). System-owned sets always have their owner.
struct Currency {
    DBKEY record = 0;
    std::array<DBKEY, 64> owner{};
    std::array<DBKEY, 64> member{};
};

class Engine {
  public:
    // Opens the dictionary; nullptr (and error) when it is not a valid one.
    static std::unique_ptr<Engine> open(const std::string& path, std::string& error,
                                        Store::Mode mode = Store::Mode::ReadWrite);
    explicit Engine(std::unique_ptr<Store> store);

    // The entry: one operation by number.
    DMLSTATUS call(std::uint16_t op, DmlArgs& args);

    const Currency& currency() const { return cur_; }
    Store& store() { return *store_; }
    // What the last storage failure was (for the trace).
    const std::string& last_error() const { return last_error_; }
    // Whether an operation has failed because another program held the dictionary
    // past the wait (status::kBusy).
    bool gave_up_waiting() const { return gave_up_waiting_; }
    // CR and the owner and member of each set named in names, for the trace.
    std::string currency_text(std::string_view names) const;

  private:
    struct Refuse {
        DMLSTATUS status;
    };
    enum class Who { Current, Member, Owner };

    DMLSTATUS dispatch(std::uint16_t op, DmlArgs& a);
    template <class Handler> DMLSTATUS change(Handler&& handler);

    DMLSTATUS find_end(DmlArgs& a, bool first);
    DMLSTATUS find_step(DmlArgs& a, bool next);
    DMLSTATUS find_owner(DmlArgs& a, bool first);
    DMLSTATUS find_key(DmlArgs& a, bool nearest);
    DMLSTATUS find_with(DmlArgs& a, bool first);
    DMLSTATUS find_by_key(DmlArgs& a);
    DMLSTATUS find_member_by_key(DmlArgs& a);
    DMLSTATUS find_owner_of(DmlArgs& a);
    DMLSTATUS owner_via(DmlArgs& a);
    DMLSTATUS first_under(DmlArgs& a, std::uint16_t op);
    DMLSTATUS to_current(DmlArgs& a);
    DMLSTATUS clear(DmlArgs& a);
    DMLSTATUS owner_to(DmlArgs& a);
    DMLSTATUS get_key(DmlArgs& a, Who who);
    DMLSTATUS get_area(DmlArgs& a, Who who);
    DMLSTATUS item_target(const DmlArgs& a, Who who, ItemRef& item, DBKEY& k, DMLSTATUS& none);
    DMLSTATUS get_item(DmlArgs& a, Who who);
    DMLSTATUS put_item(DmlArgs& a, Who who);
    DMLSTATUS count(DmlArgs& a);
    DMLSTATUS create(DmlArgs& a);
    DMLSTATUS erase(DmlArgs& a, bool member);
    DMLSTATUS insert(DmlArgs& a);
    DMLSTATUS insert_as_owner(DmlArgs& a);
    DMLSTATUS remove(DmlArgs& a);
    DMLSTATUS empty(DmlArgs& a);
    DMLSTATUS intersect(DmlArgs& a);
    DMLSTATUS is_current(const DmlArgs& a) const;
    DMLSTATUS has(const DmlArgs& a, bool member) const;

    // Helpers.
    bool owner_of(SetId s, DBKEY& owner) const;
    DBKEY pick_owner(SetId s, const std::vector<DBKEY>& owners) const;
    void set_first_under(SetId s, DBKEY owner);
    DMLSTATUS start_under(SetId s, DBKEY owner, DMLSTATUS vanished);
    void place(SetId s, DBKEY owner, DBKEY member, TypeId t, std::span<const std::uint8_t> data,
               DBKEY after, bool at_end);
    void renumber(SetId s, DBKEY owner);
    bool connected(SetId s, DBKEY owner, DBKEY member);
    void erase_record(DBKEY k, TypeId t);
    void forget(DBKEY k);
    void writable() const;

    // Where each set's current member stood when it was found (a hint; the
    // store checks it).
    struct Place {
        DBKEY key = 0;
        Bytes order;
    };
    void remember(SetId s, const Member& m) { places_[s] = {m.key, m.order}; }
    // A find has reached m in s: it is the set's member and the current record.
    void land(SetId s, const Member& m) {
        cur_.member[s] = m.key;
        cur_.record = m.key;
        remember(s, m);
    }
    // The one set that the operation's name argument names.
    static std::optional<SetId> named_set(const DmlArgs& a);

    std::unique_ptr<Store> store_;
    Currency cur_;
    std::array<Place, 64> places_{};
    std::string last_error_;
    bool gave_up_waiting_ = false;
};

} // namespace plat::dbm
