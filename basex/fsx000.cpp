// fsx000: splitting, joining and completing file names, and the
// file-name input field.
#include "basex/fsx000.h"

#include "basex/FMX000.h"
#include "basex/GLX000.h"
#include "basex/STX000.h"
#include "picklist/IX000.h"

// Takes DOS file names apart and puts them together again, and reads one from the user.
// FSX_SPLITPATH works on a trimmed, upper-cased copy, checks drive, directory, name and extension
// in that order and returns at the first bad part. FSX_JOINPATH writes the separators back between
// the parts. FSX_FULLPATH runs the two in turn and fills in the current drive and directory in
// between.
KEYCODE FSX_INPUTFILENAME(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                          std::int16_t& position, std::string& text, bool& empty) {
    // Conversion is off when this returns, whatever it was before the call.
    FMX_SETUPPERCASE(true);
    const KEYCODE key = FMX_INPUTTEXT(row, column, ends, width, position, text, empty);
    FMX_SETUPPERCASE(false);
    text = std::string(STX_TRIMMED(text, 2));
    // Worked out again after trimming, since a field that held only separators is empty by now.
    empty = text.empty();
    return key;
}

std::uint16_t FSX_SPLITPATH(std::string_view filespec, char& drive, std::string& directory,
                            std::string& name, std::string& extension) {
    drive = ' ';
    directory.clear();
    name.clear();
    extension.clear();
    std::string s(STX_TRIMMED(filespec, 2));
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '/') c = '\\';
    }
    std::string_view rest = s;
    if (s.find(':') != std::string::npos) {
        // s[1] is readable even for a lone ":", where it is the closing NUL of the string; that
        // input and "C:A:B" both give FSX_BADDRIVE.
        if (s[1] != ':' || s[0] < 'A' || s[0] > 'Z' || s.find(':', 2) != std::string::npos)
            return FSX_BADDRIVE;
        drive = s[0];
        rest.remove_prefix(2);
    }
    if (s.find("\\\\") != std::string::npos || s.find("...") != std::string::npos)
        return FSX_BADDIR;
    const int slash = GLX_LASTBACKSLASH(rest);
    int name_from = slash + 1;
    // Positions count from 1. In "\KORV\A.TXT" slash is 6, so directory is "\KORV" and the name
    // starts at 7; in "\A.TXT" slash is 1 and the empty directory becomes the root.
    if (slash > 0) {
        directory = GLX_COPY(rest, 1, slash - 1);
        if (!GLX_ALLIN(directory, 1, static_cast<int>(directory.size()), GLX_DIRCHARS()))
            return FSX_BADDIR;
        if (directory.empty()) directory = "\\";
    } else if (rest.starts_with("..")) {
        directory = "..";
        name_from = 3;
    } else if (rest.starts_with(".")) {
        directory = ".";
        name_from = 2;
    }
    const int dot = GLX_POSFROM(rest, '.', name_from);
    name = GLX_COPY(rest, name_from, dot - 1);
    if (name.empty() || name.size() > 8 ||
        !GLX_ALLIN(name, 1, static_cast<int>(name.size()), GLX_NAMECHARS()))
        return FSX_BADNAME;
    // A dot position past the end stands for no dot, and extension stays empty.
    if (dot <= static_cast<int>(rest.size())) {
        extension = GLX_COPY(rest, dot + 1, static_cast<int>(rest.size()));
        if (extension.size() > 3 ||
            !GLX_ALLIN(extension, 1, static_cast<int>(extension.size()), GLX_NAMECHARS()))
            return FSX_BADNAME;
    }
    return FSX_GOOD;
}

void FSX_JOINPATH(char drive, std::string_view directory, std::string_view name,
                  std::string_view extension, std::string& filespec) {
    // Cleared before the parts are read, so none of the views may point into filespec.
    filespec.clear();
    if (drive != ' ') {
        filespec.push_back(drive);
        filespec.push_back(':');
    }
    filespec += directory;
    if (!directory.empty() && !name.empty() && directory.back() != '\\') filespec.push_back('\\');
    filespec += name;
    if (!extension.empty()) {
        filespec.push_back('.');
        filespec += extension;
    }
}

void FSX_FULLPATH(std::string_view filespec, std::string& result) {
    char drive;
    std::string directory, name, extension;
    // The status is not used: a bare ".." is FSX_BADNAME for want of a name, yet with C:\KORV
    // current it gives "C:\KORV\..".
    FSX_SPLITPATH(filespec, drive, directory, name, extension);
    char current;
    IX_GETCURDRIVE(current);
    if (drive == ' ') drive = current;
    // On another drive the directory stays as it was given, because only the current drive's
    // directory is asked for.
    if (drive == current) {
        plat::rtl::PStr<64> here;
        IX_GETCURDIR(here);
        // In the root the current directory is empty: "\" alone, never "\\".
        std::string base = "\\" + here.str();
        if (directory.empty())
            directory = base;
        else if (directory.front() != '\\')
            directory = base + (base.back() == '\\' ? "" : "\\") + directory;
    }
    FSX_JOINPATH(drive, directory, name, extension, result);
}
