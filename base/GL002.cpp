// GL002: globals of the first generation and the options dialogues. The options
// live in the dictionary as the system default "DGLOB".
#include "base/GL002.h"

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/DS006.h"
#include "base/KB001.h"
#include "base/MS001.h"

plat::rtl::PStr<255> GL_SYSDIR;
plat::rtl::PStr<8> GL_PRINTERCODE;
std::int16_t GL_CURPROMPT = 0;
std::int16_t GL_CURERROR = 0;
std::array<bool, 7> GL_OPTIONS{};
plat::rtl::PStr<80> ED_CLIPBOARD;

namespace {

// The state scripts of options 1 to 6: {on, off}, the "On " and "Off" texts beside
// options 1 to 5, "Primary" and "Alternate" (prompts) beside option 6.
constexpr std::int16_t kStateScript[7][2] = {{0, 0}, {2, 3},   {4, 5},  {6, 7},
                                             {8, 9}, {10, 11}, {14, 15}};

void show_state(int k) {
    MS_SHOW('S', kStateScript[k][GL_OPTIONS[k] ? 0 : 1]);
}

// Shows the current prompt again and leaves the cursor where it is now.
void reshow_prompt() {
    if (GL_CURPROMPT == 0) return;
    std::int16_t row, col;
    DS_GETCURSOR(row, col);
    MS_SHOW('P', GL_CURPROMPT);
    DS_SETCURSOR(row, col);
}

} // namespace

void GL_LOADOPTIONS() {
    PStr<65> text;
    CO_GETDEFAULT(PStr<5>("DGLOB"), text);
    if (text.size() != 6) {
        for (int k = 1; k <= 6; ++k)
            GL_OPTIONS[k] = GL_DEFAULTOPTIONS[k - 1] == '1';
        GL_SAVEOPTIONS();
        return;
    }
    for (int k = 1; k <= 6; ++k)
        GL_OPTIONS[k] = text[k - 1] > '0';
}

void GL_INITOPTIONS() {
    GL_LOADOPTIONS();
}

void GL_SAVEOPTIONS() {
    PStr<65> text;
    for (int k = 1; k <= 6; ++k)
        text.push_back(GL_OPTIONS[k] ? '1' : '0');
    CO_SETDEFAULT(text, PStr<5>("DGLOB"));
}

void GL_OPTIONSPANEL() {
    DS_SAVESCREEN();
    DS_CURSOR('N');
    const bool prompts = GL_OPTIONS[6];
    MS_SHOW('S', 1); // the Options window
    for (int k = 1; k <= 6; ++k)
        show_state(k);
    KEYSET keys = KEYSET::range('1', '6');
    keys.insert(KEY_ESC);
    for (;;) {
        const KEYCODE key = KB_GETKEY(keys);
        if (key == KEY_ESC) break;
        const int k = key - '0';
        GL_OPTIONS[k] = !GL_OPTIONS[k];
        show_state(k);
    }
    DS_RESTORESCREEN();
    GL_SAVEOPTIONS();
    if (GL_OPTIONS[6] != prompts) reshow_prompt();
}

void GL_TOGGLEPROMPTS() {
    GL_OPTIONS[6] = !GL_OPTIONS[6];
    GL_SAVEOPTIONS();
    reshow_prompt();
}

DMLSTATUS GL_DBMODE(bool on) {
    plat::dbm::DmlArgs args;
    args.mode = on ? 103 : 3;
    return plat::dbm::dml_call(plat::dbm::op::kMode, args);
}
