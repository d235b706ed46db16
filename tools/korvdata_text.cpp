// korvdata: text files copied into the data directory with CR LF line ends and CP437
// characters; PARAMS.DAT is checked line by line against what its readers take.
#include "tools/korvdata_text.h"

#include "tools/korvdata_form.h"

#include "platform/cp437/cp437.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korvdata {

namespace {

// Cuts at either kind of slash. Without one, find_last_of gives npos, and npos + 1 wraps to 0, so
// the whole name is kept. toupper needs the cast because a negative char is outside its range.
std::string base_upper(const std::string& name) {
    std::string b = name.substr(name.find_last_of("/\\") + 1);
    for (char& c : b)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return b;
}

// A position too near the end, or past it, gives false, so callers may probe columns that a short
// line does not have.
bool digits3(const std::string& line, std::size_t at) {
    if (at + 3 > line.size()) return false;
    return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(at),
                       line.begin() + static_cast<std::ptrdiff_t>(at + 3),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Call only after digits3 has returned true for the same place; stoi throws when it finds no
// digits. Both callers rely on && for that order.
int value3(const std::string& line, std::size_t at) {
    return std::stoi(line.substr(at, 3));
}

struct PrinterCode {
    const char* code;
    int capacity; // bytes of a sequence; 0 a number, -1 the Y/N flag
};

// A line whose first two characters are not listed here, such as a comment, passes without a
// message.
constexpr PrinterCode printer_codes[] = {
    {"PI", 40}, {"PX", 40}, {"TF", 10}, {"NL", 10}, {"BO", 10}, {"BX", 10},
    {"UO", 10}, {"UX", 10}, {"CO", 10}, {"CX", 10}, {"DO", 10}, {"DX", 10},
    {"EO", 10}, {"EX", 10}, {"NT", 10}, {"PC", 0},  {"PL", 0},  {"PT", -1},
};

} // namespace

// Capital and small letters in the name make no difference, and neither does its folder.
std::size_t max_line_for(const std::string& name) {
    return base_upper(name) == "PARAMS.DAT" ? 80 : 255;
}

void check_params(const std::vector<std::string>& lines, const std::string& name, Diagnostics& diag,
                  bool colours) {
    bool s1 = false, s2 = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        Where at{name, static_cast<int>(n) + 1};
        std::string code = line.substr(0, 2);
        if (code == "S1" || code == "S2") {
            (code == "S1" ? s1 : s2) = true;
            // The first value may start at any column after the code; the other eight are looked
            // for at steps of 4 from there. With p = 3 the last one starts at 3 + 8 * 4 = 35.
            std::size_t p = line.find_first_not_of(' ', 2);
            bool ok = p != std::string::npos;
            for (int k = 0; ok && k < 9; ++k)
                ok = digits3(line, p + 4 * k) && value3(line, p + 4 * k) <= 255;
            if (!ok)
                diag.error(at, code + " needs nine attribute values of three digits (000 to "
                                      "255), four columns apart");
            continue;
        }
        for (const auto& pc : printer_codes) {
            if (code != pc.code) continue;
            if (pc.capacity == -1) {
                if (line.size() < 4 || (line[3] != 'Y' && line[3] != 'N'))
                    diag.error(at, "PT takes Y or N in column 4");
            } else if (pc.capacity == 0) {
                // Three digits at index 3 and at most 6 characters leave exactly one length: "PC
                // 080" passes, "PC 80" does not.
                if (!digits3(line, 3) || line.size() > 6)
                    diag.error(at, code + " takes one number of three digits in columns 4-6");
            } else {
                int count = 0;
                bool ok = true;
                // Testing c + 1 lets a line end in a blank: "TF 012 " has 7 characters, so the
                // loop stops at c = 7 after one value.
                for (std::size_t c = 3; c + 1 < line.size();
                     c += 4) { // columns 4, 8, ... below the length
                    // A value must be followed by a blank or the end of the line. Once ok is false
                    // it stays false, and the format message then takes precedence over the
                    // capacity one.
                    ok = ok && digits3(line, c) && value3(line, c) <= 255 &&
                         (c + 3 >= line.size() || line[c + 3] == ' ');
                    ++count;
                }
                if (!ok)
                    diag.error(at, code + " takes byte values of three digits (000 to 255) "
                                          "from column 4, four columns apart");
                else if (count > pc.capacity)
                    diag.error(at,
                               code + " holds at most " + std::to_string(pc.capacity) + " bytes");
            }
        }
    }
    if (!colours) return;
    if (!s1) diag.error(name + ": no S1 line: screen attributes 0 to 8 would be black on black");
    if (!s2) diag.error(name + ": no S2 line: screen attributes 9 to 17 would be black on black");
}

bool normalise_text(std::string_view input, const std::string& name, std::size_t max_line,
                    Bytes& out, Diagnostics& diag) {
    // diag may already hold messages about other files, so success is judged by whether the count
    // grows here.
    std::size_t before = diag.messages.size();
    // Removes a UTF-8 byte order mark, which has no CP437 byte and would get the first line
    // refused.
    if (input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3);
    std::vector<std::string> lines;
    int number = 0;
    while (!input.empty()) {
        std::size_t nl = input.find('\n');
        std::string_view line = input.substr(0, nl);
        input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
        // Takes off the CR of a CR LF end; a CR still in the line after this is a lone one. Ctrl-Z
        // is refused with it because DOS takes it as the end of a text file.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Where at{name, ++number};
        std::string bytes;
        if (line.find_first_of("\r\x1A") != std::string_view::npos) {
            diag.error(at, "a lone CR or a Ctrl-Z inside a line");
        } else if (!plat::cp437::from_utf8(line, bytes)) {
            diag.error(at, "a character with no CP437 byte, or malformed UTF-8");
        } else if (bytes.size() > max_line) {
            diag.error(at, "the line has " + std::to_string(bytes.size()) +
                               " characters; this file is read in lines of " +
                               std::to_string(max_line));
        }
        // Refused lines are stored too, so that the positions in lines still match the line
        // numbers for the checks below.
        lines.push_back(std::move(bytes));
    }
    if (base_upper(name) == "PARAMS.DAT") {
        // For data/lib/text/PLAIN/PARAMS.DAT the folder two levels up is text, so colours are not
        // required; for data/lib/text/PARAMS.DAT it is lib, and they are.
        const std::filesystem::path p(name);
        check_params(lines, name, diag, p.parent_path().parent_path().filename() != "text");
    }
    if (is_form_file(name)) check_form(lines, name, diag);
    // On failure out keeps its former contents; it is cleared only once the checks have passed.
    if (diag.messages.size() != before) return false;
    out.clear();
    for (const auto& l : lines) {
        out.insert(out.end(), l.begin(), l.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return true;
}

} // namespace korvdata
