// The file variable: name, handle, the choice between error exit and I/O
// result, and the rule that a waiting result blocks later operations.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/machine/machine.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"

namespace plat::rtl {

namespace {

// The file variables that have a handle, for the flushes before EXEC and at exit.
// Never destroyed: static file variables leave it when they are destroyed at exit.
std::vector<FileVar*>& open_files() {
    static auto* v = new std::vector<FileVar*>;
    return *v;
}

void on_handover(machine::Handover why) {
    // Key polls and waits leave the buffers alone. The ways out need nothing here either, because
    // run() calls flush_open_files(false) itself after the handover.
    if (why == machine::Handover::Exec) flush_open_files(true);
}

} // namespace

void flush_open_files(bool before_exec) {
    const std::vector<FileVar*> files = open_files(); // a failure may end the run
    for (FileVar* f : files) {
        // A variable with a waiting result is passed over, so its buffered bytes are not written
        // while that result is unread.
        if (!f->is_open() || !f->begin()) continue;
        if (std::uint16_t e = before_exec ? f->hand_over() : f->flush_buffer()) f->fail(e);
    }
}

FileVar::~FileVar() {
    // The derived part is already gone here, so a virtual flush_buffer() would reach only the
    // empty base version. Buffered bytes have to be written by the derived destructor.
    drop_temporary();
}

void FileVar::drop_temporary() {
    release();
    if (!temp_path_.empty()) korv::files::discard(temp_path_);
    temp_dos_.clear();
    temp_path_.clear();
}

void FileVar::assign(std::string_view dos_name) {
    if (is_open()) {
        // With a result waiting, the buffered bytes are dropped unwritten. The result itself
        // survives the new name, since only io_result() clears it.
        if (begin()) flush_buffer();
        drop_buffer();
        release();
    }
    drop_temporary();
    name_ = std::string(dos_name);
    assigned_ = true;
    whole_ = false;
}

void FileVar::assign_whole(std::string_view dos_name) {
    assign(dos_name);
    // Set after assign(), which clears the flag.
    whole_ = true;
    std::string target;
    if (dos::map_path(name_, dos::Resolve::New, target) == dos::kOk)
        korv::files::discard_left_behind(target);
}

void FileVar::put_in_place() {
    // Closing first writes the last bytes. If that fails in SetResult mode, the result stops the
    // next line and the named file stays as it was.
    if (is_open()) close();
    if (!begin() || temp_path_.empty()) return;
    std::string target;
    if (dos::Err e = dos::map_path(name_, dos::Resolve::New, target)) {
        fail(e);
        return;
    }
    if (int e = korv::files::put_in_place(temp_path_, target)) {
        // The Linux error becomes a run-time code: no space, quota or size limit gives 101,
        // everything else 5. The temporary's names are kept, so drop_temporary() still removes it
        // later.
        fail(e == ENOSPC || e == EDQUOT || e == EFBIG ? kDiskFull : dos::kAccessDenied);
        return;
    }
    // The temporary has become the named file; forgetting its names keeps the destructor from
    // trying to remove it.
    temp_dos_.clear();
    temp_path_.clear();
}

void FileVar::discard() {
    if (is_open()) close();
    if (!begin() || temp_dos_.empty()) return;
    // Unlike drop_temporary(), this reports a failed removal, and keeps the names so that the
    // removal is tried again later.
    if (dos::Err e = dos::remove(temp_dos_)) {
        fail(e);
        return;
    }
    temp_dos_.clear();
    temp_path_.clear();
}

std::uint16_t FileVar::io_result() {
    std::uint16_t r = result_;
    result_ = 0;
    return r;
}

bool FileVar::begin() {
    return result_ == 0;
}

bool FileVar::begin_open() {
    if (!begin()) return false;
    // Reached only with no result waiting, so an earlier failure is not covered by "not open".
    if (!is_open()) return fail(kNotOpen);
    return true;
}

bool FileVar::fail(std::uint16_t code) {
    // error_exit() throws and does not return, so callers must have their handle and list in order
    // before they call fail().
    if (mode_ == OnIoError::ErrorExit) error_exit("I/O error on " + name_, code, 0);
    // The first failure wins: after 101, a later 103 leaves 101 to be read.
    if (result_ == 0) result_ = code;
    return false;
}

void FileVar::release() {
    if (handle_ != 0) dos::close(handle_);
    handle_ = 0;
    // Once off the list, flush_open_files() no longer reaches this variable. A second release()
    // finds handle 0 and does nothing.
    std::erase(open_files(), this);
}

bool FileVar::open_handle(dos::Access access, bool create) {
    if (!begin()) return false;
    if (!assigned_) return fail(kNotAssigned);
    if (is_open()) { // re-opening closes first
        // The code is held until the old handle is given back, because fail() may throw.
        std::uint16_t e = flush_buffer();
        release();
        if (e) return fail(e);
    }
    drop_buffer();
    // Another variable may have this file open with bytes still buffered.
    flush_open_files(false);
    if (!begin()) return false;
    // A file written whole is opened as its temporary once that exists.
    if (whole_ && create && temp_dos_.empty()) {
        std::uint16_t attributes = 0;
        // A failed query is no error here: the named file need not exist yet.
        if (dos::get_attributes(name_, attributes) == dos::kOk &&
            (attributes & (dos::kAttrDirectory | dos::kAttrReadOnly)))
            return fail(dos::kAccessDenied);
        temp_dos_ = korv::files::temporary_for(name_);
    }
    // After a rewrite, a reset of a file written whole reads the temporary back; before one, it
    // opens the named file.
    const std::string& opened = temp_dos_.empty() ? name_ : temp_dos_;
    std::uint16_t h = 0;
    dos::Err e = create ? dos::create(opened, 0, h) : dos::open(opened, access, h);
    if (e) return fail(e);
    // The Linux path can be looked up as an existing file only now that the temporary has been
    // created.
    if (!temp_dos_.empty() && temp_path_.empty())
        dos::map_path(temp_dos_, dos::Resolve::Existing, temp_path_);
    handle_ = h;
    access_ = access;
    open_files().push_back(this);
    machine::add_handover_hook(on_handover);
    return true;
}

void FileVar::close() {
    if (!is_open()) {
        if (begin()) fail(kNotOpen);
        return;
    }
    if (!begin()) { // a result waits: give the handle back, write nothing more
        drop_buffer();
        release();
        return;
    }
    std::uint16_t e = flush_buffer();
    // Closed here and not through release(), which ignores the code that DOS returns.
    dos::Err c = dos::close(handle_);
    handle_ = 0;
    std::erase(open_files(), this);
    // A write error outranks a close error: 101 from the flush and 5 from the close report 101.
    if (e == 0) e = c;
    if (e) fail(e);
}

void FileVar::erase() {
    if (!begin()) return;
    if (!assigned_) {
        fail(kNotAssigned);
        return;
    }
    if (dos::Err e = dos::remove(name_)) fail(e);
}

void FileVar::rename(std::string_view new_name) {
    if (!begin()) return;
    if (!assigned_) {
        fail(kNotAssigned);
        return;
    }
    if (dos::Err e = dos::rename(name_, new_name))
        fail(e);
    else
        name_ = std::string(new_name);
}

void FileVar::replace(std::string_view target) {
    if (!begin()) return;
    if (!assigned_) {
        fail(kNotAssigned);
        return;
    }
    if (dos::Err e = dos::replace(name_, target))
        fail(e);
    else
        name_ = std::string(target);
}

} // namespace plat::rtl
