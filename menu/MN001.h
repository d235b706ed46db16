// MN001: the menu's tasks, the program each one starts, the parameter line each
// program gets (the data directory first) and where the menu finds the programs
// (its own bin folder) and the data directory (beside it).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

enum class MNTASK : int { LDS = 1, REPORT = 2, FORMS = 3, SCHEMA = 4, DRAW = 5, LEAVE = 6 };
inline constexpr int MN_TASKCOUNT = 6;

// The programs as the build names them.
inline constexpr std::string_view MN_QANTOR = "qantor";
inline constexpr std::string_view MN_VELSAK = "VELSAK";
inline constexpr std::string_view MN_KEFU = "kefu";
inline constexpr std::string_view MN_BRONTEL = "brontel";
inline constexpr std::string_view MN_VOREL1 = "vorel1";
inline constexpr std::string_view MN_VOREL2 = "vorel2";

// The form file kefu's data directory holds for an object kind ("1" to "6"), without
// its ending .fdf; empty for any other kind.
std::string_view MN_KEFUFORM(std::string_view kind);

// The folder of the menu's own executable.
std::filesystem::path MN_BINDIR();
// The data directory: ../data beside the bin folder (a build), else
// ../share/korveldin/data (an install); empty when neither is a folder.
std::filesystem::path MN_DATADIR(const std::filesystem::path& bindir);
// An executable regular file of exactly that name in the folder.
bool MN_HASPROGRAM(const std::filesystem::path& bindir, std::string_view name);
// The task's program is there; the draw task needs both vorel1 and vorel2.
bool MN_AVAILABLE(MNTASK task, const std::filesystem::path& bindir);

// A word of a parameter line: not empty, printable, no blank, so that it stays
// one word when the program splits its line.
bool MN_ISWORD(std::string_view word);

// The parameter lines, words joined by one blank.
std::string MN_TAILQANTOR(std::string_view datadir);
std::string MN_TAILVELSAK(std::string_view datadir, std::string_view printer,
                          std::string_view letter);
std::string MN_TAILKEFU(std::string_view datadir, std::string_view kind, std::string_view form);
std::string MN_TAILBRONTEL(std::string_view datadir, std::string_view printer,
                           std::string_view token);
std::string MN_TAILVOREL1(std::string_view datadir, std::string_view token);
std::string MN_TAILVOREL2(std::string_view datadir);
