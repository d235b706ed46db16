// Text files: lines read with or without CR before the LF, written with CR LF,
// through a small buffer each way.
#include <algorithm>

#include "platform/rtl/files.h"

namespace plat::rtl {
namespace {

// Reads and writes text through buf_, whose meaning depends on access_: for a file open for
// reading it holds input, with pos_ at the next character; otherwise it holds output not yet
// written. Reading methods look ahead with peek, which refills the buffer, and move on by
// advancing pos_. Output reaches DOS only through flush_buffer, so a write error can show up later
// than the write that caused it.
constexpr std::size_t kBufSize = 4096;
constexpr std::size_t kMaxLine = 255;

} // namespace

TextFile::~TextFile() {
    // flush_buffer returns its error instead of calling fail, so it can be used here; the error is
    // dropped.
    if (is_open() && begin()) flush_buffer(); // quietly: nothing may throw here
    release();
}

bool TextFile::open_text(dos::Access access, bool create, bool at_end) {
    // Text files go one way only: any access other than Read is opened as Write.
    if (!open_handle(access == dos::Access::Read ? dos::Access::Read : dos::Access::Write, create))
        return false;
    if (at_end) {
        std::uint32_t pos = 0;
        if (dos::Err e = dos::seek(handle_, 0, dos::Whence::End, pos)) return fail(e);
    }
    return true;
}

bool TextFile::reset() {
    return open_text(dos::Access::Read, false, false);
}
bool TextFile::rewrite() {
    return open_text(dos::Access::Write, true, false);
}
bool TextFile::append() {
    return open_text(dos::Access::Write, false, true);
}

void TextFile::drop_buffer() {
    buf_.clear();
    pos_ = 0;
    at_end_ = false;
}

std::uint16_t TextFile::flush_buffer() {
    // Input in the buffer must never be written back, so it is left alone; output without an open
    // file is discarded.
    if (access_ == dos::Access::Read || buf_.empty() || !is_open()) {
        if (access_ != dos::Access::Read) buf_.clear();
        return 0;
    }
    std::size_t put = 0;
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(buf_.data()), buf_.size());
    dos::Err e = dos::write(handle_, bytes, put);
    // Worked out before the clear, which sets the size to 0. DOS shows a full disk as a short
    // count without an error.
    bool short_write = put < buf_.size();
    buf_.clear();
    if (e) return e;
    return short_write ? kDiskFull : 0;
}

bool TextFile::reading() {
    if (!begin_open()) return false;
    if (access_ != dos::Access::Read) return fail(kNotForInput);
    return true;
}

// Returns the character k places ahead without passing it, or -1 at the end. Passed text is
// dropped before each refill: with a CR at index 4095 of a full buffer, peek(1) moves it to index
// 0 and reads the next block behind it.
int TextFile::peek(std::size_t k) {
    while (pos_ + k >= buf_.size() && !at_end_) {
        buf_.erase(0, pos_);
        pos_ = 0;
        std::size_t had = buf_.size();
        buf_.resize(had + kBufSize);
        std::size_t got = 0;
        auto room = std::span(reinterpret_cast<std::uint8_t*>(buf_.data()) + had, kBufSize);
        dos::Err e = dos::read(handle_, room, got);
        buf_.resize(had + got);
        if (e) {
            at_end_ = true;
            fail(e);
        } else if (got == 0) {
            at_end_ = true;
        }
    }
    if (pos_ + k >= buf_.size()) return -1;
    return static_cast<std::uint8_t>(buf_[pos_ + k]);
}

bool TextFile::line_end_here() {
    int c = peek();
    if (c == '\n') return true;
    if (c != '\r') return false;
    // A CR counts as a line end only before LF or at the end of the file; elsewhere it is an
    // ordinary character.
    int d = peek(1);
    return d == '\n' || d < 0;
}

void TextFile::pass_line_end() {
    if (peek() == '\r') ++pos_;
    if (peek() == '\n') ++pos_;
}

bool TextFile::read_line(std::string& line, std::size_t capacity) {
    line.clear();
    if (!reading()) return false;
    capacity = std::min(capacity, kMaxLine);
    // Tells the end of the file from an empty line, which returns true with line empty.
    if (peek() < 0) return false;
    while (peek() >= 0 && !line_end_here()) {
        // Characters beyond the capacity are passed but not stored, so the next read starts on the
        // next line.
        if (line.size() < capacity) line.push_back(buf_[pos_]);
        ++pos_;
    }
    pass_line_end();
    // peek also gives -1 after a read error, so the result is checked again here.
    return begin();
}

bool TextFile::read_char(char& c) {
    if (!reading()) return false;
    if (peek() < 0) {
        c = 26;
    } else if (line_end_here()) {
        // Neither the line end nor the file end is passed, so repeated calls give the same 13 or
        // 26 until skip_line or read_line moves on.
        c = 13;
    } else {
        c = buf_[pos_++];
    }
    return begin();
}

bool TextFile::skip_line() {
    if (!reading()) return false;
    while (peek() >= 0 && !line_end_here())
        ++pos_;
    pass_line_end();
    return begin();
}

bool TextFile::eof() {
    // True when reading is not possible, so that loops waiting for the end stop.
    if (!reading()) return true;
    return peek() < 0;
}

bool TextFile::eoln() {
    if (!reading()) return true;
    return peek() < 0 || line_end_here();
}

bool TextFile::write(std::string_view text) {
    if (!begin_open()) return false;
    if (access_ == dos::Access::Read) return fail(kNotForOutput);
    buf_.append(text);
    // The text is appended whole first, so one longer than the buffer size goes out in a single
    // write.
    if (buf_.size() >= kBufSize) {
        if (std::uint16_t e = flush_buffer()) return fail(e);
    }
    return true;
}

bool TextFile::write_line(std::string_view text) {
    return write(text) && write("\r\n");
}

} // namespace plat::rtl
