// The integrity walk of a dictionary (dictdump --check): every record of a
// known type and size, every membership of a known set between records that
// exist and may stand in it, every sort key matching its record, unique sets
// without duplicates, one-owner sets with one owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbm/dbm_store.h"

namespace plat::dbm {

struct CheckReport {
    std::uint32_t records = 0;
    std::uint32_t memberships = 0;
    std::vector<DBKEY> unconnected; // records in no set (allowed)
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

CheckReport check_dictionary(Store& store);

} // namespace plat::dbm
