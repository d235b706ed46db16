// SYSDEF: the system defaults (SYSPARAM records in the sorted set V0300) and the
// reference increment, shared by both library generations; each caller raises
// its own fatal error from the status or the overflow.
#pragma once

#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

// Found: value := SYSVAL, 0. Not set: value empty, 255. Another status otherwise.
DMLSTATUS SYSDEF_GET(const plat::rtl::PStr<5>& key, plat::rtl::PStr<65>& value);
// An empty value deletes the record, a new key creates one. 0 or 255 when done.
DMLSTATUS SYSDEF_SET(const plat::rtl::PStr<65>& value, const plat::rtl::PStr<5>& key);
// Adds 1 to a 5-character reference (a blank counts as "0" while a carry is
// pending); false for a carry out of position 1.
bool SYSDEF_INCREF(plat::rtl::PStr<5>& ref);
