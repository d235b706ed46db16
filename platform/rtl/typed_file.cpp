// Typed files: fixed-size records read, written and found by record number.
#include <algorithm>
#include <vector>

#include "platform/rtl/files.h"

namespace plat::rtl {

// Moves records of record_size_ bytes between a DOS handle and the caller. Nothing is buffered
// between calls, so the handle's own byte offset is the current record position, and read and
// write advance it. The other methods convert between that offset and record numbers. The file
// must be opened by reset or rewrite before any record operation.
bool TypedFile::reset(dos::Access access) {
    return open_handle(access, false);
}

bool TypedFile::rewrite() {
    return open_handle(dos::Access::ReadWrite, true);
}

bool TypedFile::read(std::span<std::uint8_t> record) {
    if (!begin_open()) return false;
    if (access_ == dos::Access::Write) return fail(kNotForInput);
    // A whole record is read even if the caller's span is shorter, so the position stays on a
    // record boundary.
    std::vector<std::uint8_t> buf(record_size_);
    std::size_t got = 0;
    if (dos::Err e = dos::read(handle_, buf, got)) return fail(e);
    if (got < record_size_) { // past the end, or a partial last record
        std::uint32_t pos = 0;
        // Steps back over a partial record: with 46-byte records in a 100-byte file, reading
        // record 2 gets 8 bytes and returns to offset 92.
        if (got) dos::seek(handle_, -static_cast<std::int32_t>(got), dos::Whence::Current, pos);
        return fail(kReadPastEnd);
    }
    std::size_t n = std::min(record.size(), record_size_);
    std::copy_n(buf.begin(), n, record.begin());
    // A span longer than the record gets zeros in the rest.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), 0);
    return true;
}

bool TypedFile::write(std::span<const std::uint8_t> record) {
    if (!begin_open()) return false;
    if (access_ == dos::Access::Read) return fail(kNotForOutput);
    // Zero-filled, so a short record is padded; a longer one is cut to record_size_.
    std::vector<std::uint8_t> buf(record_size_, 0);
    std::copy_n(record.begin(), std::min(record.size(), record_size_), buf.begin());
    std::size_t put = 0;
    if (dos::Err e = dos::write(handle_, buf, put)) return fail(e);
    if (put < record_size_) return fail(kDiskFull);
    return true;
}

bool TypedFile::seek(std::uint32_t n) {
    if (!begin_open()) return false;
    std::uint32_t records = size();
    // size also returns 0 when it fails, so this tells a failure from an empty file.
    if (!begin()) return false;
    // n equal to the count is allowed: it is the end, where the next write appends.
    if (n > records) return fail(kReadPastEnd);
    std::uint32_t pos = 0;
    if (dos::Err e = dos::seek(handle_, static_cast<std::int32_t>(n * record_size_),
                               dos::Whence::Start, pos))
        return fail(e);
    return true;
}

std::uint32_t TypedFile::size() {
    if (!begin_open()) return 0;
    std::uint32_t here = 0, end = 0;
    dos::Err e = dos::seek(handle_, 0, dos::Whence::Current, here);
    if (!e) e = dos::seek(handle_, 0, dos::Whence::End, end);
    // Puts the position back, so asking for the size does not disturb reading or writing.
    if (!e) e = dos::seek(handle_, static_cast<std::int32_t>(here), dos::Whence::Start, here);
    if (e) {
        fail(e);
        return 0;
    }
    // The division leaves out a partial last record: 100 bytes of 46-byte records count as 2.
    return static_cast<std::uint32_t>(end / record_size_);
}

std::uint32_t TypedFile::position() {
    if (!begin_open()) return 0;
    std::uint32_t here = 0;
    if (dos::Err e = dos::seek(handle_, 0, dos::Whence::Current, here)) {
        fail(e);
        return 0;
    }
    return static_cast<std::uint32_t>(here / record_size_);
}

bool TypedFile::eof() {
    if (!begin_open()) return true;
    std::uint32_t p = position(), s = size();
    // A failure in position or size also counts as the end, so a read loop cannot run on.
    return !begin() || p >= s;
}

bool TypedFile::truncate() {
    if (!begin_open()) return false;
    if (access_ == dos::Access::Read) return fail(kNotForOutput);
    // Cuts at the current position: after seek(2), records 0 and 1 remain.
    if (dos::Err e = dos::truncate(handle_)) return fail(e);
    return true;
}

} // namespace plat::rtl
