// This process's run unit of the database manager stand-in: the engine that
// the DML_ operations reach through dml_call once DML_LOCATE succeeded.
#pragma once

#include <string>

#include "platform/dbm/dbm_engine.h"

namespace plat::dbm {

// The dictionary a program uses: KORVELDIN_DICTIONARY, else
// $XDG_DATA_HOME/korveldin/dictionary.db, else ~/.local/share/korveldin/dictionary.db.
std::string dictionary_path();

// The run unit, nullptr before a successful DML_LOCATE (or open_run_unit).
Engine* run_unit();

// Opens the run unit on a dictionary without the DOS machine (tests and tools,
// or a program that only reads, before DML_LOCATE); a run unit already open is
// closed first, its currency lost.
bool open_run_unit(const std::string& path, std::string& error,
                   Store::Mode mode = Store::Mode::ReadWrite);
// Closes the run unit as a program's normal end does: its open changes are committed.
void close_run_unit();

// The name of an operation number, for the trace ("" when unknown).
const char* operation_name(std::uint16_t op);

} // namespace plat::dbm
