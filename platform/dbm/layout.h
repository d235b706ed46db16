// Data areas of the dictionary's record types: sizes and item offsets, the
// same numbers the schema table is built from. Texts take capacity + 1 bytes
// (length byte first), 16-bit integers 2 bytes little-endian, characters 1.
#pragma once

#include <cstddef>

namespace plat::dbm::layout {

// Capacities shared by several record types.
constexpr std::size_t kRefLen = 5;    // references "    1" ... "99999"
constexpr std::size_t kLdsName = 31;  // names of logical-design objects
constexpr std::size_t kPdName = 33;   // names of physical-design objects
constexpr std::size_t kTextLine = 65; // description lines, default and extension values

// SYSPARAM: system defaults, members of V0300.
constexpr std::size_t kSysParamSize = 72;
constexpr std::size_t kSysKey = 0; // text 5
constexpr std::size_t kSysKeyLen = 5;
constexpr std::size_t kSysVal = 6; // text 65

// DESCLINE: one description line, members of DESCRIPS.
constexpr std::size_t kDescLineSize = 66;
constexpr std::size_t kDescText = 0; // text 65

// PDEXTEN: one extension value, members of PDEXTENS.
constexpr std::size_t kPdExtenSize = 76;
constexpr std::size_t kPdxType = 0; // text 9
constexpr std::size_t kPdxTypeLen = 9;
constexpr std::size_t kPdxValue = 10; // text 65

// LDSDIAG: a logical-data-structure diagram, members of LDSDIAGS.
constexpr std::size_t kLdsDiagSize = 32;
constexpr std::size_t kLdName = 0; // text 31

// ENTITY: members of ENTITIES and ENTREFS.
constexpr std::size_t kEntitySize = 43;
constexpr std::size_t kEnRef = 0;     // text 5
constexpr std::size_t kEnName = 6;    // text 31
constexpr std::size_t kEnOpmas = 38;  // character, "Y" operational master
constexpr std::size_t kEnWork = 39;   // int16
constexpr std::size_t kEnHistry = 41; // int16

// RELSHIP: a relationship, members of RELNAMES, RELREFS, RELFROM, RELTO.
constexpr std::size_t kRelshipSize = 45;
constexpr std::size_t kReRef = 0;     // text 5
constexpr std::size_t kReName = 6;    // text 31
constexpr std::size_t kReXclg = 38;   // byte: exclusivity groups (D end high, M end low)
constexpr std::size_t kReOption = 39; // character
constexpr std::size_t kReSingle = 40; // character
constexpr std::size_t kReWork = 41;   // int16
constexpr std::size_t kReHistry = 43; // int16

// RELATION: members of RLNREFS, RLNTYPE, RLNTO, RLNFROM, RLNSYN.
constexpr std::size_t kRelationSize = 56;
constexpr std::size_t kRlRef = 0;   // text 5
constexpr std::size_t kRlState = 6; // text 2 ("UN", "RW" ...)
constexpr std::size_t kRlStateLen = 2;
constexpr std::size_t kRlnSet = 9;    // character: the relation's set ("R" raw, "O" ...)
constexpr std::size_t kRlFiller = 10; // the filler byte of the RLNTYPE key
constexpr std::size_t kRlName = 11;   // text 31
constexpr std::size_t kRlNormlv = 43; // int16: normal-form level
constexpr std::size_t kRlKeycnt = 45; // int16
constexpr std::size_t kRlFldcnt = 47; // int16
constexpr std::size_t kRlRfref = 49;  // text 5
constexpr std::size_t kRlRfcomp = 55; // character
// The RLNTYPE sort key as callers pass it: RLNSET, a filler byte, RLNAME.
constexpr std::size_t kRlnTypeKeySize = 1 + 1 + kLdsName + 1;

// RFE: up to 30 relation field entries, members of RFEORDER.
constexpr std::size_t kRfeSize = 1442;
constexpr std::size_t kRfeEntries = 30;
constexpr std::size_t kRfItems = 0;    // int16: entries in use
constexpr std::size_t kRfRefs = 2;     // 30 x text 5 (6 bytes each)
constexpr std::size_t kRfNames = 182;  // 30 x text 31 (32 bytes each)
constexpr std::size_t kRfNums = 1142;  // 30 x int16
constexpr std::size_t kRfMark1 = 1202; // 30 x 2-byte slot, character in the first byte
constexpr std::size_t kRfMark2 = 1262;
constexpr std::size_t kRfMark3 = 1322;
constexpr std::size_t kRfMark4 = 1382;

// EDENTRY: an entity data item, members of EDIORDER, EDINUM, EDISYN.
constexpr std::size_t kEdEntrySize = 41;
constexpr std::size_t kEdRef = 0;    // text 5
constexpr std::size_t kEdRole = 6;   // text 31
constexpr std::size_t kEdKey = 38;   // character
constexpr std::size_t kEdComp = 39;  // character
constexpr std::size_t kEdOptnl = 40; // character

// DATASTR: a data structure, members of DSNAMES and DSLINKS.
constexpr std::size_t kDataStrSize = 32;
constexpr std::size_t kDsName = 0; // text 31

// DATAITEM: a data item, members of DIREFS; owns DSLINKS.
constexpr std::size_t kDataItemSize = 6;
constexpr std::size_t kDiRef = 0; // text 5

// PDSCHEMA: a physical-design schema, members of PDSNAMES.
constexpr std::size_t kPdSchemaSize = 48;
constexpr std::size_t kPdscName = 0;  // text 33
constexpr std::size_t kPdscType = 34; // text 3 ("JEV" for IDMS/R)
constexpr std::size_t kPdscTypeLen = 3;
constexpr std::size_t kPdscDate = 38; // 10 characters
constexpr std::size_t kPdscDateLen = 10;

// PDRECORD: a record or table, members of PDRECS and PDRREFS.
constexpr std::size_t kPdRecordSize = 82;
constexpr std::size_t kPdrRef = 0;    // text 5 (the 6-byte key of the diagram files)
constexpr std::size_t kPdrName = 6;   // text 33
constexpr std::size_t kPdrHstry = 40; // int16
constexpr std::size_t kPdrWork = 42;  // int16
constexpr std::size_t kPdrType = 44;  // text 6: "RECORD", "INDEX", "BLOB"
constexpr std::size_t kPdrTypeLen = 6;
constexpr std::size_t kPdrOpmas = 51; // character, "Y" operational master

// PDSET: a set or index, members of PDSETS, PDSREFS, PDRFROM, PDRTO.
constexpr std::size_t kPdSetSize = 44;
constexpr std::size_t kPdsRef = 0;    // text 5
constexpr std::size_t kPdsName = 6;   // text 33
constexpr std::size_t kPdsHstry = 40; // int16
constexpr std::size_t kPdsWork = 42;  // int16

// PDAREA: an area, members of PDARES and PDANAMES.
constexpr std::size_t kPdAreaSize = 58;
constexpr std::size_t kPdfName = 24; // text 33: the area name

// PDGROUP: an element, members of PDGROUPS, PDGNAMES, PDGREFS.
constexpr std::size_t kPdGroupSize = 76;
constexpr std::size_t kPdgRef = 0;   // text 5
constexpr std::size_t kPdgName = 6;  // text 33
constexpr std::size_t kPdgNum1 = 40; // int16
constexpr std::size_t kPdgNum2 = 42; // int16
constexpr std::size_t kPdgText = 44; // text 31

// PDKUSAGE: a key usage, members of PDSK and PDGK.
constexpr std::size_t kPdKusageSize = 2;
constexpr std::size_t kPdkWord = 0; // int16

} // namespace plat::dbm::layout
