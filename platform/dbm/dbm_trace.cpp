// The operation trace (KORVELDIN_DMLTRACE=FILE): one line per operation,
// appended with a single write so that the processes of one DOS machine can
// share the file.
#include "platform/dbm/dbm_trace.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/dbm/dbm_runit.h"
#include "platform/settings/settings.h"

namespace plat::dbm {

namespace {

int open_trace() {
    const std::string path = settings::text(settings::Id::DmlTrace);
    if (path.empty()) return -1;
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// The file is opened on the first call and then kept. The reference lets trace_reset replace the
// descriptor in place.
int& trace_slot() {
    static int fd = open_trace();
    return fd;
}

int trace_fd() {
    return trace_slot();
}

// Appends at most 48 bytes in quotes. Quotes, backslashes and bytes outside printable ASCII become
// \xNN, so 41 22 00 gives "A\x22\x00" and a value can't break the line. Dots after the closing
// quote mark a cut value.
void bytes_text(std::string& out, std::span<const std::uint8_t> b) {
    std::size_t n = std::min<std::size_t>(b.size(), 48);
    out += '"';
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t c = b[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += '"';
    if (n < b.size()) out += "...";
}

// The line must arrive complete with its newline, as it goes out in one write. The result is
// dropped: a failed write loses trace text but doesn't disturb the traced operation.
void emit(const std::string& line) {
    int fd = trace_fd();
    if (fd < 0) return;
    ssize_t w = ::write(fd, line.data(), line.size());
    (void)w;
}

DmlShape shape_of(std::uint16_t op) {
    for (const DmlOperation& d : kDmlOperations)
        if (d.op == op) return d.shape;
    return DmlShape::None;
}

bool uses_key(std::uint16_t op) {
    const DmlShape s = shape_of(op);
    return s == DmlShape::Key || s == DmlShape::NamesKey;
}

bool returns_key(std::uint16_t op) {
    const DmlShape s = shape_of(op);
    return s == DmlShape::KeyOut || s == DmlShape::NamesKeyOut;
}

} // namespace

bool trace_on() {
    return trace_fd() >= 0;
}

void trace_reset() {
    int& fd = trace_slot();
    if (fd >= 0) ::close(fd);
    fd = open_trace();
}

void trace_call(std::uint16_t op, const DmlArgs& a, DMLSTATUS st, const Engine* e) {
    if (trace_fd() < 0) return;
    std::string line =
        "[" + std::to_string(::getpid()) + "] " + std::to_string(op) + " " + operation_name(op);
    if (!a.names.empty()) line += " \"" + std::string(a.names) + "\"";
    if (uses_key(op)) line += " key=" + std::to_string(a.key);
    if (!a.in.empty()) {
        line += " in=";
        bytes_text(line, a.in);
    }
    if (op == op::kMode) line += " mode=" + std::to_string(a.mode);
    line += " -> " + std::to_string(st);
    if (st == status::kOk) {
        if (returns_key(op)) line += " key=" + std::to_string(a.key);
        if (shape_of(op) == DmlShape::NamesCount) line += " count=" + std::to_string(a.count);
        if (!a.out.empty()) {
            line += " out=";
            bytes_text(line, a.out);
        }
    }
    if (e) {
        line += " | " + e->currency_text(a.names);
        if (st == status::kStorage) line += " (" + e->last_error() + ")";
    }
    line += '\n';
    emit(line);
}

void trace_locate(std::uint16_t slot, DMLSTATUS st, const char* why) {
    if (trace_fd() < 0) return;
    std::string line = "[" + std::to_string(::getpid()) + "] LOCATE slot=" + std::to_string(slot) +
                       " -> " + std::to_string(st);
    if (why && *why) line += std::string(" (") + why + ")";
    line += '\n';
    emit(line);
}

} // namespace plat::dbm
