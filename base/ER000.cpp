// ER000: fatal banner and exit, ERFILE.DM messages on the message line. The banner
// goes to the DOS standard output; both end through the run-time's error exit.
#include "base/ER000.h"

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/GL002.h"
#include "base/HP000.h"
#include "base/HP001.h"
#include "base/KB000.h"
#include "base/KB001.h"
#include "base/ST000.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"
#include "platform/files/korvdata_layout.h"

#include <optional>
#include <string>

namespace {

constexpr std::size_t kRecord = korvdata::layout::erfile::record_size;
constexpr std::size_t kTextLen = korvdata::layout::erfile::text_size;

// Empty until ER_INIT runs, which is why ER_CLOSE and ER_TEXT test it before use.
std::optional<plat::rtl::TypedFile> erfile;
bool initialised = false;

// Throws away keys typed ahead, so that an earlier Enter cannot dismiss a message before it is
// read.
void flush_keys() {
    std::uint8_t ch, scan;
    while (KB_KEYWAITING())
        KB_READKEY(ch, scan);
}

} // namespace

void ER_INIT() {
    if (initialised) return;
    initialised = true;
    erfile.emplace(kRecord, plat::rtl::OnIoError::ErrorExit);
    HP_INIT();
    HP_INITPAGES();
}

void ER_OPEN() {
    ER_INIT();
    // A repeated call reopens the file under the current GL_SYSDIR, which must therefore be set
    // beforehand.
    if (erfile->is_open()) erfile->close();
    erfile->assign(std::string(GL_SYSDIR.view()) + "\\ERFILE.DM");
    erfile->reset(plat::dos::Access::Read);
}

void ER_CLOSE() {
    if (erfile && erfile->is_open()) erfile->close();
}

void ER_CLEARMSG() {
    DS_CLEARWINDOW(23, 35, 23, 79, DS_ATTR[2]);
}

std::string ER_TEXT(std::int16_t n) {
    std::string text;
    // Messages count from 1 and seek from 0, so message 1 is read at position 0. The test n >= 1
    // precedes the cast, which would turn a negative number into a large one.
    if (erfile && erfile->is_open() && n >= 1 && static_cast<std::uint32_t>(n) <= erfile->size()) {
        std::uint8_t rec[kRecord] = {};
        erfile->seek(static_cast<std::uint32_t>(n - 1));
        erfile->read(rec);
        text.assign(reinterpret_cast<const char*>(rec), kTextLen);
    } else {
        // No such record: a placeholder instead of a read past the end.
        text = "ERFILE.DM has no message " + std::to_string(n);
        // Pads or cuts the placeholder to the record's text length, so either branch fills the
        // same 45 columns with the "A".
        text.resize(kTextLen, ' ');
    }
    return "A" + text;
}

[[noreturn]] void ER_FATAL(int code, int dbcode, std::string_view description) {
    ST_FATALBANNER("A00", code, dbcode, description);

    flush_keys();
    // Set before the wait and not reset, since the program ends right after it. Code 9 from
    // CO_NEXTREF, for example, is reported as 3009.
    KB_ONLYHELP = true;
    KB_GETKEY(KEYSET{KEY_ENTER});
    plat::rtl::error_exit("KORVELDIN Error  ", code + ER_NUMBERBASE, dbcode);
}

void ER_MESSAGE(std::int16_t kind, std::int16_t n) {
    // DS_CURSOR keeps a single saved copy, so nothing between this and the 'R' below may save
    // again.
    DS_CURSOR('S');
    const std::string text = ER_TEXT(n);
    DS_BEEP();
    flush_keys();
    // Set before the wait so that F1 finds the help topic for this message, and back to 0 once
    // Enter is pressed.
    GL_CURERROR = n;
    if (kind == 0) {
        DS_CLEARSCREEN(DS_ATTR[0]);
        DS_SETCURSOR(24, 0);
        plat::rtl::error_exit(text, ER_NUMBERBASE, 1);
    }
    DS_WRITEAT(23, 35, DS_ATTR[0], text);
    KB_GETKEY(KEYSET{KEY_ENTER});
    GL_CURERROR = 0;
    DS_CLEARWINDOW(23, 35, 23, 79, DS_ATTR[2]);
    DS_CURSOR('R');
}
