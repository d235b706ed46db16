// MDBS: the dictionary names that the first-generation pick lists and report pass
// to the database manager (MDBSNAMES), filled once by the unit initialisation
// without any database call. Composite names are built with CO_JOINNAMES.
#pragma once

#include <array>
#include <cstddef>

#include "platform/rtl/pstr.h"

inline constexpr std::size_t MDBS_COUNT = 45;

struct MDBSNAMES_T {
    // Items.
    plat::rtl::PStr<8> DSNAME, DIREF, DESCTEXT, EDCOMP, EDKEY;
    plat::rtl::PStr<8> EDREF, EDROLE, ENREF, ENNAME, REREF;
    plat::rtl::PStr<8> RENAME, RLNAME, RLREF, RLSTATE, RLNORMLV;
    plat::rtl::PStr<8> RLKEYCNT, RLFLDCNT, RLNSET, RLRFREF, RLRFCOMP;
    // Sets ($SYSSET as SYSSET).
    plat::rtl::PStr<8> DESCRIPS, DIREFS, DSLINKS, DSNAMES, EDINUM;
    plat::rtl::PStr<8> EDIORDER, EDISYN, ENTITIES, ENTDERIV, ENTREFS;
    plat::rtl::PStr<8> LDSDIAGS, RAWSYN, RELFROM, RELNAMES, RELREFS;
    plat::rtl::PStr<8> RELTO, RFCOMS, RFEORDER, RLNBACK, RLNFROM;
    plat::rtl::PStr<8> RLNREFS, RLNSYN, RLNTO, RLNTYPE, SYSSET;

    // Name i (0..44) in the order above.
    const plat::rtl::PStr<8>& at(std::size_t i) const;
};

extern MDBSNAMES_T MDBSNAMES;

// Unit initialisation: fills MDBSNAMES.
void MDBS_INIT();
