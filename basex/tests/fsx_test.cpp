// File names: FSX_SPLITPATH's parse statuses and parts, FSX_JOINPATH,
// and FSX_FULLPATH against the current directory (the root included).
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "basex/GLX000.h"
#include "basex/fsx000.h"
#include "platform/dos/tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FsxSplitPath, StatusesAndParts) {
    struct Case {
        const char* filespec;
        std::uint16_t status;
        char drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"  c:\\work\\orders.csf ", 0, 'C', "\\WORK", "ORDERS", "CSF"},
        {"a:/dir/sub/file", 0, 'A', "\\DIR\\SUB", "FILE", ""},
        {"dir\\f.x", 0, ' ', "DIR", "F", "X"},
        {"\\ROOT.TXT", 0, ' ', "\\", "ROOT", "TXT"},
        {"C:NAME.DAT", 0, 'C', "", "NAME", "DAT"},
        {"..\\UP.TXT", 0, ' ', "..", "UP", "TXT"},
        {".\\HERE", 0, ' ', ".", "HERE", ""},
        {"*.C?F", 0, ' ', "", "*", "C?F"},
        {"NAME@!.$$$", 0, ' ', "", "NAME@!", "$$$"},
        {"1:X.TXT", 1, ' ', "", "", ""},
        {"CX:Y", 1, ' ', "", "", ""},
        {"C:\\A:B", 1, ' ', "", "", ""},
        {"C:\\\\X", 3, 'C', "", "", ""},
        {"A...B", 3, ' ', "", "", ""},
        {"BAD DIR\\X", 3, ' ', "", "", ""},
        {"TOOLONGNAME.TXT", 2, ' ', "", "TOOLONGNAME", ""},
        {"NAME.TEXT", 2, ' ', "", "NAME", "TEXT"},
        {"A.B.C", 2, ' ', "", "A", "B.C"},
        {"DIR\\", 2, ' ', "DIR", "", ""},
        {"", 2, ' ', "", "", ""},
        {"NA+ME", 2, ' ', "", "NA+ME", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filespec);
        char drive = '?';
        std::string dir = "x", name = "x", ext = "x";
        EXPECT_EQ(FSX_SPLITPATH(c.filespec, drive, dir, name, ext), c.status);
        EXPECT_EQ(drive, c.drive);
        if (c.status == 0 || c.status == 2) {
            EXPECT_EQ(dir, c.directory);
            EXPECT_EQ(name, c.name);
            if (c.status == 0) {
                EXPECT_EQ(ext, c.extension);
            }
        }
    }
}

TEST(FsxJoinPath, PutsThePartsTogether) {
    struct Case {
        char drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* filespec;
    };
    const Case cases[] = {
        {'C', "\\WORK", "ORDERS", "CSF", "C:\\WORK\\ORDERS.CSF"},
        {' ', "\\", "ROOT", "TXT", "\\ROOT.TXT"},
        {' ', "DIR\\", "F", "", "DIR\\F"},
        {'A', "", "X", "Y", "A:X.Y"},
        {' ', "\\WORK", "", "", "\\WORK"},
    };
    for (const Case& c : cases) {
        std::string filespec;
        FSX_JOINPATH(c.drive, c.directory, c.name, c.extension, filespec);
        EXPECT_EQ(filespec, c.filespec);
    }
}

// The current directory completes a relative one; in the root no "\\" appears.
TEST(FsxFullPath, AgainstTheCurrentDirectory) {
    plat::testing::TempDir tmp;
    fs::create_directory("SUB");
    fs::current_path("SUB");
    std::string here = fs::current_path().string().substr(1);
    for (char& c : here)
        c = c == '/' ? '\\' : c;
    std::string full;
    FSX_FULLPATH("x.txt", full);
    EXPECT_EQ(full, "C:\\" + here + "\\X.TXT");
    FSX_FULLPATH("inner\\x.txt", full);
    EXPECT_EQ(full, "C:\\" + here + "\\INNER\\X.TXT");
    FSX_FULLPATH("\\abs\\x.txt", full);
    EXPECT_EQ(full, "C:\\ABS\\X.TXT");
    FSX_FULLPATH("A:REL\\X", full);
    EXPECT_EQ(full, "A:REL\\X");

    const fs::path back = fs::current_path();
    fs::current_path("/");
    FSX_FULLPATH("x.txt", full);
    EXPECT_EQ(full, "C:\\X.TXT");
    FSX_FULLPATH("dir\\x.txt", full);
    EXPECT_EQ(full, "C:\\DIR\\X.TXT");
    fs::current_path(back);
}

TEST(GlxHelpers, PositionsAndClasses) {
    EXPECT_EQ(GLX_POSFROM("A.B.C", '.', 1), 2);
    EXPECT_EQ(GLX_POSFROM("A.B.C", '.', 3), 4);
    EXPECT_EQ(GLX_POSFROM("ABC", '.', 1), 4);
    EXPECT_EQ(GLX_LASTBACKSLASH("\\A\\B"), 3);
    EXPECT_EQ(GLX_LASTBACKSLASH("AB"), 0);
    EXPECT_TRUE(GLX_ALLIN("A@~", 1, 3, GLX_FILECHARS()));
    EXPECT_FALSE(GLX_ALLIN("A.B", 1, 3, GLX_FILECHARS()));
    EXPECT_TRUE(GLX_ALLIN("A.B", 1, 3, GLX_DIRCHARS()));
    EXPECT_TRUE(GLX_ALLIN("*?", 1, 2, GLX_NAMECHARS()));
    EXPECT_FALSE(GLX_ALLIN("*", 1, 1, GLX_DIRCHARS()));
    EXPECT_TRUE(GLX_ALLIN("", 1, 0, GLX_FILECHARS()));
    EXPECT_EQ(GLX_COPY("ABCDE", 2, 4), "BCD");
    EXPECT_EQ(GLX_COPY("ABCDE", 4, 2), "");
}

} // namespace
