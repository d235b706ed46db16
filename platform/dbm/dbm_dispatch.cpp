// The manager's entry: dml_call runs one operation by number on this process's
// run unit; the DML_ functions are its callers as the programs name them.
#include <cstdlib>
#include <memory>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_trace.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"
#include "platform/rtl/program_exit.h"
#include "platform/settings/settings.h"

namespace plat::dbm {

namespace detail {
// Routes every DML_ function through dml_call, which hands the operation number and a DmlArgs to
// the one Engine this process holds. The DML_ functions differ only in which argument fields they
// fill and which results they copy back, and the small helpers below them cover the common shapes.
// open_run_unit has to succeed before any operation can reach an engine; until then, and after
// close_run_unit, each call answers kNotLocated. Statuses pass back unchanged, with 0 meaning
// success.
void note_machine_activity(); // dbm_locate.cpp
} // namespace detail

namespace {

// Holds the process's only Engine. The pointer is created empty on first use and is handed out by
// reference, so that opening and closing can replace it in place.
std::unique_ptr<Engine>& unit() {
    static std::unique_ptr<Engine> e;
    return e;
}

constexpr const char* kInUse = "The dictionary is in use by another program";

// The program's changes since the last keyboard read or poll are one group: it
// commits at the next read or poll (before the screen is drawn at a wait),
// before EXEC and at the normal end, and is rolled back when the program stops
// through a fatal report or the error exit. Before EXEC and at a wait for a key
// the read transaction ends too: the child sees all its parent wrote, and this
// process sees another's changes from the first read after the wait. A commit
// that fails has no operation to report to: it ends the program.
void at_handover(machine::Handover why) {
    Engine* e = unit().get();
    if (!e) return;
    Store& st = e->store();
    if (why == machine::Handover::Stop) {
        st.rollback_group();
        return;
    }
    try {
        st.commit_group();
    } catch (const StoreError& err) {
        rtl::error_exit("The dictionary could not be written (" + err.what + ")", 0, err.status);
    }
    if (why != machine::Handover::KeyPoll) st.end_read();
}

} // namespace

const char* operation_name(std::uint16_t o) {
    for (const DmlOperation& d : kDmlOperations)
        if (d.op == o) return d.name;
    return "";
}

std::string dictionary_path() {
    return settings::dictionary_path();
}

// The pointer is borrowed and null when no unit is open. It dangles after close_run_unit or
// another open_run_unit, so it should not be kept across them.
Engine* run_unit() {
    return unit().get();
}

bool open_run_unit(const std::string& path, std::string& error, Store::Mode mode) {
    unit().reset();
    unit() = Engine::open(path, error, mode);
    if (!unit()) return false;
    // A program on the DOS machine groups its changes; tools and tests without
    // one, and a read-only dictionary, have one transaction per change.
    unit()->store().set_grouping(machine::attached());
    machine::add_handover_hook(at_handover);
    return true;
}

void close_run_unit() {
    at_handover(machine::Handover::End);
    unit().reset();
}

const char* status_cause(int dbcode) {
    Engine* e = unit().get();
    return dbcode == status::kBusy && e && e->gave_up_waiting() ? kInUse : nullptr;
}

// Without an open unit the call is still noted and traced, with a null engine and kNotLocated. The
// trace runs after the operation, so it gets the final status and whatever the operation wrote
// into args.
DMLSTATUS dml_call(std::uint16_t o, DmlArgs& args) {
    detail::note_machine_activity();
    Engine* e = unit().get();
    DMLSTATUS st = e ? e->call(o, args) : status::kNotLocated;
    trace_call(o, args, st, e);
    return st;
}

} // namespace plat::dbm

// The DML_ functions, one a row of the table.
#define DML_DEFINE_FN_(NAME, K, PARAMS, ARGS)                                                      \
    DMLSTATUS DML_##NAME PARAMS {                                                                  \
        return plat::dbm::dml_invoke(plat::dbm::dml_call, plat::dbm::op::K DML_ARGS_ ARGS);        \
    }
#define DML_ARGS_(...) __VA_OPT__(, ) __VA_ARGS__
#define DML_DEFINE_ROW_(NAME, K, NUM, SHAPE, KIND, HANDLER)                                        \
    DML_SHAPE_##SHAPE(DML_DEFINE_FN_, NAME, K)
DML_OPERATIONS(DML_DEFINE_ROW_)
#undef DML_DEFINE_ROW_
#undef DML_ARGS_
#undef DML_DEFINE_FN_
