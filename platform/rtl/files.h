// File variables of the run-time: typed files of fixed-size records and text
// files, over the DOS file services, with the I/O result and the error exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace plat::rtl {

// I/O result codes beside the DOS error codes (2 file not found, 3 path not
// found, 4 too many open files, 5 access denied ...).
constexpr std::uint16_t kReadPastEnd = 100;  // disk read error: past the end
constexpr std::uint16_t kDiskFull = 101;     // disk write error: nothing more fits
constexpr std::uint16_t kNotAssigned = 102;  // no name assigned
constexpr std::uint16_t kNotOpen = 103;      // file not open
constexpr std::uint16_t kNotForInput = 104;  // not open for input
constexpr std::uint16_t kNotForOutput = 105; // not open for output

// What a failing operation does; a file variable keeps its choice until set again.
enum class OnIoError : std::uint8_t {
    // "Without an error trap": the run ends through the run-time error exit,
    // "? Error: I/O error on NAME  Error CodeN, Status 0".
    ErrorExit,
    // "With the error trap on": the failure is kept as the I/O result and every
    // later operation on the variable does nothing until io_result() is read.
    SetResult,
};

class FileVar {
  public:
    FileVar(const FileVar&) = delete;
    FileVar& operator=(const FileVar&) = delete;

    // The DOS name the file is opened by (mapped when it is opened).
    void assign(std::string_view dos_name);
    const std::string& name() const { return name_; }
    void set_on_error(OnIoError mode) { mode_ = mode; }
    OnIoError on_error() const { return mode_; }
    // The result of the operations since the last read (0 = all went well);
    // reading it clears it.
    std::uint16_t io_result();
    bool is_open() const { return handle_ != 0; }

    // Closes the file. The handle is always given back, also while a result
    // waits to be read; the result stays.
    void close();
    // Deletes, renames the assigned (closed) file.
    void erase();
    void rename(std::string_view new_name);
    // Puts the assigned (closed) file in place of target in one step: target,
    // when it exists, is never missing or half written.
    void replace(std::string_view target);

  protected:
    explicit FileVar(OnIoError mode) : mode_(mode) {}
    virtual ~FileVar();

    // False when a waiting result blocks the operation.
    bool begin();
    // begin, and the file must be open.
    bool begin_open();
    // Records a failure: the error exit, or the I/O result. Returns false.
    bool fail(std::uint16_t code);
    bool open_handle(dos::Access access, bool create);
    // Gives the handle back without reporting anything (destructors, re-opens).
    void release();
    // Writes what is buffered; the DOS error or I/O result code, 0 when done.
    virtual std::uint16_t flush_buffer() { return 0; }
    virtual void drop_buffer() {}

    std::uint16_t handle_ = 0;
    dos::Access access_ = dos::Access::Read;

  private:
    std::string name_;
    bool assigned_ = false;
    OnIoError mode_;
    std::uint16_t result_ = 0;
};

// A file of records of one fixed size, numbered from 0.
class TypedFile : public FileVar {
  public:
    explicit TypedFile(std::size_t record_size, OnIoError mode = OnIoError::ErrorExit)
        : FileVar(mode), record_size_(record_size ? record_size : 1) {}
    ~TypedFile() = default;

    // Opens an existing file at record 0.
    bool reset(dos::Access access = dos::Access::ReadWrite);
    // Creates the file or empties it; open for reading and writing.
    bool rewrite();
    // One record at the position, which moves on. A record shorter than the
    // record size is filled with zeros (read) or padded with zeros (write).
    bool read(std::span<std::uint8_t> record);
    bool write(std::span<const std::uint8_t> record);
    // To record n; n may be the size (to append), not beyond.
    bool seek(std::uint32_t n);
    std::uint32_t size();
    std::uint32_t position();
    bool eof();
    // Cuts the file at the position.
    bool truncate();
    std::size_t record_size() const { return record_size_; }

  private:
    std::size_t record_size_;
};

// A text file of lines ended by CR LF (read: LF alone too), no Ctrl-Z.
class TextFile : public FileVar {
  public:
    explicit TextFile(OnIoError mode = OnIoError::ErrorExit) : FileVar(mode) {}
    ~TextFile();

    bool reset();   // an existing file, for reading
    bool rewrite(); // created or emptied, for writing
    bool append();  // an existing file, for writing at its end

    // The next line, at most capacity (up to 255) characters of it; the rest
    // of a longer line is skipped with the line end. False at the end of the
    // file (line then empty).
    bool read_line(std::string& line, std::size_t capacity = 255);
    // The next character of the current line; CR (13) at its end, which is
    // not passed (skip_line passes it); Ctrl-Z (26) at the end of the file.
    bool read_char(char& c);
    // Skips the rest of the current line and its line end.
    bool skip_line();
    bool eof();
    bool eoln();

    bool write(std::string_view text);
    bool write_line(std::string_view text = {}); // text, CR, LF

  private:
    std::uint16_t flush_buffer() override;
    void drop_buffer() override;
    bool reading();
    // The byte k places ahead, or -1 past the end (a read failure is recorded).
    int peek(std::size_t k = 0);
    bool line_end_here(); // LF, or CR before LF or the end of the file
    void pass_line_end();
    bool open_text(dos::Access access, bool create, bool at_end);

    std::string buf_; // read: bytes read ahead; write: bytes not yet written
    std::size_t pos_ = 0;
    bool at_end_ = false;
};

} // namespace plat::rtl
