// File variables of the run-time: typed files of fixed-size records and text
// files, over the DOS file services, with the I/O result and the error exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // The same, for a file written whole: rewrite() creates it under a temporary
    // name beside it (refused as a rewrite of the named file would be where
    // that is a folder or read-only), and the named file stays as it was until
    // put_in_place(). A temporary not put in place is removed when the variable
    // is assigned again or destroyed, so on every way out of the program; those
    // of this name that killed runs left are removed here.
    void assign_whole(std::string_view dos_name);
    // Closes the file and puts what was written in place of the named file.
    void put_in_place();
    // Closes the file and removes what was written, for a file written whole
    // that is not to be kept (a work file).
    void discard();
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
    // Before EXEC: writes what is buffered and forgets what was read ahead, so
    // that the child and this program after it see the file as it is.
    virtual std::uint16_t hand_over() { return flush_buffer(); }

    std::uint16_t handle_ = 0;
    dos::Access access_ = dos::Access::Read;

  private:
    friend void flush_open_files(bool before_exec);
    // Gives the handle back and removes a temporary not put in place.
    void drop_temporary();

    std::string name_;
    bool assigned_ = false;
    bool whole_ = false;
    std::string temp_dos_;  // written whole: the temporary's DOS name once created
    std::string temp_path_; // and its Linux path, for removing it at the end
    OnIoError mode_;
    std::uint16_t result_ = 0;
};

// Writes the buffers of every open file: before EXEC (before_exec set; what
// was read ahead is forgotten too) and on every way out of a program. A
// failure goes through its file variable's error mode.
void flush_open_files(bool before_exec);

// A file of records of one fixed size, numbered from 0. Reads and writes go
// through one buffer, a window of whole records: sequential records and a
// seek inside the window cost no system call; the window is written at close,
// at a seek outside it, before EXEC and on the way out of the program, and a
// write error shows at the operation that writes it.
class TypedFile : public FileVar {
  public:
    explicit TypedFile(std::size_t record_size, OnIoError mode = OnIoError::ErrorExit)
        : FileVar(mode), record_size_(record_size ? record_size : 1) {}
    ~TypedFile();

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
    std::uint16_t flush_buffer() override;
    void drop_buffer() override;
    std::uint16_t hand_over() override;
    bool opened(bool ok);
    std::uint16_t learn_end();
    bool know_end();
    bool load();
    std::uint16_t seek_os(std::uint32_t at);
    std::size_t window_size() const;

    std::size_t record_size_;
    std::vector<std::uint8_t> win_; // the file's bytes from win_at_, as they will be
    std::uint32_t win_at_ = 0;      // where the window starts in the file
    std::size_t dirty_lo_ = 0;      // win_[dirty_lo_, dirty_hi_) not yet written
    std::size_t dirty_hi_ = 0;
    std::uint32_t pos_ = 0;    // the position, in bytes
    std::uint32_t end_ = 0;    // the file's size, the window's bytes counted
    std::uint32_t os_pos_ = 0; // where the handle stands
    bool end_known_ = true;    // false after EXEC until learnt again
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
