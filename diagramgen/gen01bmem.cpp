// gen01bmem: the level splitting of vorel2 on an in-memory copy of the schema's
// records. Every record's level, PDROPMAS and set counts are read once in PDRECS
// order, the levels are shifted, split and counted by the rules of gen00 and gen01b,
// and every PDRWORK that changed is written back, so the dictionary ends as
// GEN_SPLITPHASEDML leaves it.
#include <cstdlib>
#include <vector>

#include "base/CO000.h"
#include "diagramgen/gen00.h"
#include "diagramgen/gen00flow.h"
#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/bytes.h"

namespace {

constexpr DMLSTATUS kFound = 0;
namespace lay = plat::dbm::layout;

DMLSTATUS walk(DMLSTATUS status) {
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// The schema's records in PDRECS order: level (PDRWORK), operational master, and
// owned minus membered sets.
class Levels {
  public:
    void load() {
        DMLSTATUS st = CO_CHECKSTATUS(DML_FINDFIRSTMEMBER("PDRECS"), GEN_OK);
        while (st == kFound) {
            std::array<std::uint8_t, lay::kPdRecordSize> area{};
            CO_CHECKSTATUS(DML_GETMEMBER("PDRECS", area), GEN_OK);
            level_.push_back(static_cast<std::int16_t>(plat::rtl::get16(area, lay::kPdrWork)));
            opmas_.push_back(area[lay::kPdrOpmas] == 'Y');
            balance_.push_back(GEN_BALANCE());
            st = walk(DML_FINDNEXTMEMBER("PDRECS"));
        }
        stored_ = level_;
    }

    void store() {
        std::size_t r = 0;
        DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
        while (st == kFound && r < level_.size()) {
            if (level_[r] != stored_[r]) GEN_PUTMEMBER16("PDRWORK,PDRECS", level_[r]);
            ++r;
            st = walk(DML_FINDNEXTMEMBER("PDRECS"));
        }
        stored_ = level_;
    }

    void shift(std::int16_t n) {
        for (std::int16_t& l : level_)
            if (l >= n) l = static_cast<std::int16_t>(l + 1);
    }

    std::int16_t width(std::int16_t level) const {
        std::int16_t c = 0;
        for (std::int16_t l : level_)
            if (l == level) ++c;
        return c;
    }

    // Every level from 1 to levels holds a record.
    bool all_held(std::int16_t levels) const {
        std::vector<bool> held(static_cast<std::size_t>(levels > 0 ? levels : 0) + 1, false);
        for (std::int16_t l : level_)
            if (l >= 1 && l <= levels) held[l] = true;
        for (std::int16_t l = 1; l <= levels; ++l)
            if (!held[l]) return false;
        return true;
    }

    void widest(std::int16_t levels, std::int16_t& level, std::int16_t& width) const {
        std::vector<std::int16_t> count(static_cast<std::size_t>(levels > 0 ? levels : 0) + 1, 0);
        for (std::int16_t l : level_)
            if (l >= 1 && l <= levels) ++count[l];
        genflow::widest_level(
            levels, [&](std::int16_t l) { return count[l]; }, level, width);
    }

    void split(std::int16_t level, std::int16_t width) {
        LevelOnCopy c{*this};
        genflow::split_level(c, level, width);
    }

  private:
    // The records on a level, walked on the copy in PDRECS order.
    struct LevelOnCopy {
        Levels& l;
        std::size_t r = 0;
        bool first_on(std::int16_t level) {
            r = 0;
            return seek(level);
        }
        bool first_held(std::int16_t level) { return first_on(level); }
        bool next_on(std::int16_t level) {
            ++r;
            return seek(level);
        }
        bool seek(std::int16_t level) {
            while (r < l.level_.size() && l.level_[r] != level)
                ++r;
            return r < l.level_.size();
        }
        bool opmas() const { return l.opmas_[r]; }
        int balance() const { return l.balance_[r]; }
        void put_level(std::int16_t to) { l.level_[r] = to; }
    };

    std::vector<std::int16_t> level_, stored_, balance_;
    std::vector<bool> opmas_;
};

} // namespace

void GEN_SPLITPHASE(std::int16_t& levels, std::int16_t& widest, std::int16_t& width,
                    std::int16_t limit) {
    if (width <= limit) return;
    Levels run;
    run.load();
    while (width > limit) {
        run.shift(static_cast<std::int16_t>(widest + 1));
        // An empty level ends the run in the step-by-step splitting (its first find
        // accepts only 0): the levels so far are written and those steps take over.
        if (run.width(widest) == 0) {
            run.store();
            GEN_SPLITLEVEL(widest, width);
            ++levels;
            GEN_WIDESTLEVEL(levels, widest, width);
            GEN_SPLITPHASEDML(levels, widest, width, limit);
            return;
        }
        run.split(widest, width);
        ++levels;
        if (!run.all_held(levels)) {
            run.store();
            GEN_WIDESTLEVEL(levels, widest, width);
            GEN_SPLITPHASEDML(levels, widest, width, limit);
            return;
        }
        run.widest(levels, widest, width);
    }
    run.store();
    // The step-by-step splitting ends on counting the last level to its end.
    DMLSTATUS st = CO_CHECKSTATUS(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(levels)), GEN_OK);
    while (st == kFound)
        st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(levels)));
}
