// Typed files: fixed-size records read, written and found by record number,
// through one window of whole records per open file.
#include <algorithm>
#include <vector>

#include "platform/rtl/files.h"

namespace plat::rtl {
namespace {

// Serves record reads and writes from one in-memory window, so that the disk is touched in large
// pieces. win_at_ is the window's offset in the file, pos_ the program's position, os_pos_ where
// the handle stands, and dirty_lo_ to dirty_hi_ the window bytes still to be written. read()
// refills through load(), write() adds to the window, and both flush the unwritten bytes before
// the window moves. end_ also counts records still waiting in the window, so the size is right
// before they reach the disk.
constexpr std::size_t kWindowBytes = 32768;

} // namespace

TypedFile::~TypedFile() {
    if (is_open() && begin()) flush_buffer(); // quietly: nothing may throw here
    release();
}

std::size_t TypedFile::window_size() const {
    // Whole records, and at least one: 100-byte records give 327 of them, 32700 bytes, while a
    // 40000-byte record gets a window of 40000.
    return std::max<std::size_t>(1, kWindowBytes / record_size_) * record_size_;
}

// Unwritten bytes are forgotten here, not flushed.
void TypedFile::drop_buffer() {
    win_.clear();
    win_at_ = 0;
    dirty_lo_ = dirty_hi_ = 0;
    pos_ = end_ = os_pos_ = 0;
    end_known_ = true;
}

std::uint16_t TypedFile::seek_os(std::uint32_t at) {
    // Sequential access finds the handle already in place and skips the call, which is why os_pos_
    // must follow each transfer and seek.
    if (os_pos_ == at) return 0;
    std::uint32_t pos = 0;
    if (dos::Err e = dos::seek(handle_, static_cast<std::int32_t>(at), dos::Whence::Start, pos))
        return e;
    os_pos_ = pos;
    return 0;
}

// The file's size as the disk has it; the handle stands at the end then.
std::uint16_t TypedFile::learn_end() {
    std::uint32_t end = 0;
    if (dos::Err e = dos::seek(handle_, 0, dos::Whence::End, end)) return e;
    end_ = os_pos_ = end;
    end_known_ = true;
    return 0;
}

std::uint16_t TypedFile::flush_buffer() {
    if (dirty_hi_ <= dirty_lo_ || !is_open()) return 0;
    const std::size_t lo = dirty_lo_, n = dirty_hi_ - dirty_lo_;
    // Cleared before the write, so a later flush does not try a failed range again.
    dirty_lo_ = dirty_hi_ = 0;
    std::uint16_t e = seek_os(win_at_ + static_cast<std::uint32_t>(lo));
    std::size_t put = 0;
    if (!e) e = dos::write(handle_, std::span(win_).subspan(lo, n), put);
    if (!e) os_pos_ += static_cast<std::uint32_t>(put);
    // A short write without an error code means the disk had no room for the rest.
    if (!e && put < n) e = kDiskFull;
    if (e) { // what the disk holds is not known now: read it again
        win_.clear();
        // Marks the handle's place as unknown, so that seek_os() makes a real seek unless
        // learn_end() succeeds and sets it.
        os_pos_ = ~std::uint32_t{0};
        learn_end();
    }
    return e;
}

// The child may change the file: its size is learnt again at the next use.
std::uint16_t TypedFile::hand_over() {
    std::uint16_t e = flush_buffer();
    win_.clear();
    win_at_ = 0;
    end_known_ = false;
    return e;
}

bool TypedFile::know_end() {
    if (end_known_) return true;
    if (std::uint16_t e = learn_end()) return fail(e);
    return true;
}

bool TypedFile::opened(bool ok) {
    if (!ok) return false;
    // This leaves the handle at the end; os_pos_ records that, so the first load() seeks back to
    // pos_.
    if (std::uint16_t e = learn_end()) return fail(e);
    return true;
}

bool TypedFile::reset(dos::Access access) {
    return opened(open_handle(access, false));
}

bool TypedFile::rewrite() {
    return opened(open_handle(dos::Access::ReadWrite, true));
}

// Fills the window from the disk at the position.
bool TypedFile::load() {
    if (std::uint16_t e = flush_buffer()) return fail(e);
    win_.resize(window_size());
    win_at_ = pos_;
    std::size_t got = 0;
    dos::Err e = seek_os(pos_);
    if (!e) e = dos::read(handle_, win_, got);
    // Near the end of the file fewer bytes arrive than asked for; after an error the window is
    // left empty, so no stale bytes are served.
    win_.resize(e ? 0 : got);
    if (e) {
        os_pos_ = ~std::uint32_t{0};
        return fail(e);
    }
    os_pos_ += static_cast<std::uint32_t>(got);
    if (got < record_size_) return fail(kReadPastEnd); // the file was cut meanwhile
    return true;
}

bool TypedFile::read(std::span<std::uint8_t> record) {
    if (!begin_open() || !know_end()) return false;
    if (access_ == dos::Access::Write) return fail(kNotForInput);
    // Past the end, or a partial last record: the position stays.
    if (pos_ + record_size_ > end_) return fail(kReadPastEnd);
    if (pos_ < win_at_ || pos_ + record_size_ > win_at_ + win_.size()) {
        if (!load()) return false;
    }
    const auto at = win_.begin() + (pos_ - win_at_);
    std::size_t n = std::min(record.size(), record_size_);
    std::copy_n(at, n, record.begin());
    // A caller's buffer longer than the record is zero-filled, a shorter one gets the record's
    // front; the position moves by a whole record either way.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), 0);
    pos_ += static_cast<std::uint32_t>(record_size_);
    return true;
}

bool TypedFile::write(std::span<const std::uint8_t> record) {
    if (!begin_open() || !know_end()) return false;
    if (access_ == dos::Access::Read) return fail(kNotForOutput);
    // The record goes into the window when it continues the window's bytes.
    if (pos_ < win_at_ || pos_ > win_at_ + win_.size() ||
        pos_ + record_size_ > win_at_ + window_size()) {
        if (std::uint16_t e = flush_buffer()) return fail(e);
        // The new window starts empty at pos_: whole records are replaced, so the old ones need
        // not be read first.
        win_.clear();
        win_at_ = pos_;
    }
    const std::size_t off = pos_ - win_at_;
    if (win_.size() < off + record_size_) win_.resize(off + record_size_);
    const std::size_t n = std::min(record.size(), record_size_);
    std::copy_n(record.begin(), n, win_.begin() + static_cast<std::ptrdiff_t>(off));
    std::fill_n(win_.begin() + static_cast<std::ptrdiff_t>(off + n), record_size_ - n, 0);
    // One range covers all unwritten records. Clean records between two written ones are written
    // again unchanged, which is harmless because the window has no gaps.
    if (dirty_hi_ <= dirty_lo_) {
        dirty_lo_ = off;
        dirty_hi_ = off + record_size_;
    } else {
        dirty_lo_ = std::min(dirty_lo_, off);
        dirty_hi_ = std::max(dirty_hi_, off + record_size_);
    }
    pos_ += static_cast<std::uint32_t>(record_size_);
    end_ = std::max(end_, pos_);
    return true;
}

bool TypedFile::seek(std::uint32_t n) {
    if (!begin_open() || !know_end()) return false;
    // n equal to the record count is allowed: it is the place to append. The bound also keeps n *
    // record_size_ within end_, so the product fits 32 bits.
    if (n > end_ / record_size_) return fail(kReadPastEnd);
    const std::uint32_t to = static_cast<std::uint32_t>(n * record_size_);
    if (to < win_at_ || to >= win_at_ + window_size()) {
        if (std::uint16_t e = flush_buffer()) return fail(e);
    }
    pos_ = to;
    return true;
}

std::uint32_t TypedFile::size() {
    if (!begin_open() || !know_end()) return 0;
    return static_cast<std::uint32_t>(end_ / record_size_);
}

std::uint32_t TypedFile::position() {
    if (!begin_open()) return 0;
    return static_cast<std::uint32_t>(pos_ / record_size_);
}

bool TypedFile::eof() {
    if (!begin_open()) return true;
    return position() >= size();
}

bool TypedFile::truncate() {
    if (!begin_open() || !know_end()) return false;
    if (access_ == dos::Access::Read) return fail(kNotForOutput);
    std::uint16_t e = flush_buffer();
    // The cut has no length argument: it falls where the handle stands, so the handle must be
    // moved after the flush.
    if (!e) e = seek_os(pos_);
    if (!e) e = dos::truncate(handle_);
    if (e) return fail(e);
    end_ = pos_;
    // Bytes past the cut must leave the window too, or it would reach beyond the new end_.
    if (win_at_ >= pos_)
        win_.clear();
    else if (win_.size() > pos_ - win_at_)
        win_.resize(pos_ - win_at_);
    return true;
}

} // namespace plat::rtl
