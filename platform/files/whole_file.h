// Writing files whole: the bytes go into a new file beside each target, and the
// targets are replaced only when every new file is written, flushed and closed.
// A failure removes the new files and leaves the old ones as they were. For the
// programs, the build tools and the dictionary tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korv::files {

// The name a new version of target is written under, beside it.
std::string temporary_for(const std::string& target);
// Makes the written temporary durable and puts it in place of target in one
// step; 0, or the errno of the step that failed (the temporary then stays).
int put_in_place(const std::string& temporary, const std::string& target);
// Removes a temporary that is not to be put in place.
void discard(const std::string& temporary);
// Removes the temporaries beside target that runs which no longer exist left
// there (a killed run): the names temporary_for gives, of another process.
void discard_left_behind(const std::string& target);

// Files that replace their targets together, or not at all.
class FileSet {
  public:
    FileSet();
    ~FileSet(); // removes the new files that were not put in place
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes the new file for target; false with why set when it could not.
    bool add(const std::string& target, std::string_view bytes, std::string& why);
    // Puts every new file in place; false with why set when one could not be.
    bool commit(std::string& why);

  private:
    std::vector<std::pair<std::string, std::string>> pending_; // new file, target
};

// One file written whole.
bool write_whole(const std::string& target, std::string_view bytes, std::string& why);

// Writes all of bytes to standard output and flushes it; false with why set when
// any of it could not be written.
bool write_stdout(std::string_view bytes, std::string& why);

} // namespace korv::files
