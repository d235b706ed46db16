// The operation trace of the database manager stand-in: with the setting
// KORVELDIN_DMLTRACE=FILE every operation is appended to FILE as one line with
// its arguments, its status and the currency it leaves.
#pragma once

#include <cstdint>

#include "platform/dbm/dbm_engine.h"
#include "platform/dbm/dml.h"

namespace plat::dbm {

bool trace_on();
// Reads the setting again (tests change it within one process).
void trace_reset();
void trace_call(std::uint16_t op, const DmlArgs& a, DMLSTATUS st, const Engine* e);
void trace_locate(std::uint16_t slot, DMLSTATUS st, const char* why);

} // namespace plat::dbm
