// The manager's entry: dml_call runs one operation by number on this process's
// run unit; the DML_ functions are its callers as the programs name them.
#include <cstdlib>
#include <memory>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_trace.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"
#include "platform/settings/settings.h"

namespace plat::dbm {

namespace detail {
void note_machine_activity(); // dbm_locate.cpp
} // namespace detail

namespace {

std::unique_ptr<Engine>& unit() {
    static std::unique_ptr<Engine> e;
    return e;
}

// Before EXEC and at a wait for a key the read transaction ends: the parent
// sees the child's changes when EXEC returns, and another process's from the
// first read after the wait.
void end_read_at_handover(machine::Handover) {
    if (Engine* e = unit().get()) e->store().end_read();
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

Engine* run_unit() {
    return unit().get();
}

bool open_run_unit(const std::string& path, std::string& error, Store::Mode mode) {
    unit().reset();
    unit() = Engine::open(path, error, mode);
    machine::add_handover_hook(end_read_at_handover);
    return unit() != nullptr;
}

void close_run_unit() {
    unit().reset();
}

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
