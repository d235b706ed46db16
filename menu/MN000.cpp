// MN000: start-up and the task screen. The screen is script 280 of MSFILE.DM with
// a "not available" mark (281-285) for each task whose program is not built, the
// folders, the result lines of the last run and the selection bar.
#include "menu/MN000.h"

#include <filesystem>
#include <optional>
#include <string>

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/IN000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "menu/MN001.h"
#include "menu/MN004.h"
#include "menu/MN005.h"
#include "menu/MN006.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/program_exit.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int16_t kScreen = 280, kFrame = 295, kChoose = 289;
constexpr std::int16_t kErrNotAvailable = 200, kErrNoDictionary = 201, kErrDataDir = 202,
                       kErrNoMemory = 211;
constexpr KEYCODE kUp = 192, kDown = 200;

// Rows of the tasks; the bar covers the task's text.
constexpr std::int16_t kFirstTaskRow = 4, kBarCol = 8, kBarWidth = 40;
constexpr std::int16_t kDataRow = 16, kWorkRow = 17, kFolderCol = 17;

std::int16_t task_row(int task) {
    return static_cast<std::int16_t>(kFirstTaskRow + 2 * (task - 1));
}

// A folder on its row, its end kept when it is too long for the line.
void show_folder(std::int16_t row, const std::string& path) {
    const std::size_t room = static_cast<std::size_t>(80 - kFolderCol);
    std::string shown = path.size() <= room ? path : "..." + path.substr(path.size() - room + 3);
    DS_WRITEAT(row, kFolderCol, DS_ATTR[5], shown);
}

void bar(int task, bool on) {
    DS_RECOLOUR(task_row(task), kBarCol, kBarWidth, on ? DS_ATTR[9] : DS_ATTR[10]);
}

void draw(const MNCONTEXT& ctx, const std::optional<MNRUN>& last, int selected) {
    MS_SHOW('S', kScreen);
    for (int t = 1; t < MN_TASKCOUNT; ++t)
        if (!MN_AVAILABLE(static_cast<MNTASK>(t), ctx.bindir))
            MS_SHOW('S', static_cast<std::int16_t>(kScreen + t));
    show_folder(kDataRow, ctx.datadir);
    std::error_code ec;
    show_folder(kWorkRow, fs::current_path(ec).string());
    if (last) MN_SHOWOUTCOME(last->ran, last->outcome, last->slot1);
    MS_SHOW('F', kFrame);
    bar(selected, true);
}

// The task chosen: a digit at once, or the bar moved with Up and Down and taken
// with Enter. Esc is the last task, leave.
int choose(int& selected) {
    KEYSET keys = KEYSET::range('1', '0' + MN_TASKCOUNT);
    for (KEYCODE k : {KEY_ENTER, KEY_ESC, kUp, kDown})
        keys.insert(k);
    for (;;) {
        MS_SHOW('P', kChoose);
        const KEYCODE key = KB_GETKEY(keys);
        if (key == KEY_ESC) return MN_TASKCOUNT;
        if (key == KEY_ENTER) return selected;
        if (key == kUp || key == kDown) {
            bar(selected, false);
            selected = key == kUp ? (selected + MN_TASKCOUNT - 2) % MN_TASKCOUNT + 1
                                  : selected % MN_TASKCOUNT + 1;
            bar(selected, true);
            continue;
        }
        bar(selected, false);
        selected = key - '0';
        bar(selected, true);
        return selected;
    }
}

// Start-up: the data directory must suit a parameter line (one word) and the
// dictionary must be open before the library's start-up reads its options.
void start(MNCONTEXT& ctx) {
    IN_UNITS();
    ctx.bindir = MN_BINDIR();
    const fs::path data = MN_DATADIR(ctx.bindir);
    if (data.empty())
        plat::rtl::error_exit("No data folder beside " + ctx.bindir.string(),
                              ER_NUMBERBASE + kErrDataDir, 0);
    ctx.datadir = data.string();
    GL_SYSDIR.assign(ctx.datadir);
    const bool usable =
        MN_ISWORD(ctx.datadir) && ctx.datadir.size() <= decltype(GL_SYSDIR)::capacity();
    if (!usable) {
        ER_OPEN();
        ER_MESSAGE(0, kErrDataDir);
    }
    if (DML_LOCATE(0) != 0) {
        ER_OPEN();
        ER_MESSAGE(0, kErrNoDictionary);
    }
    IN_STARTUP();
    if (!MN_NEWMAILBOX(ctx.box)) ER_MESSAGE(0, kErrNoMemory);
}

} // namespace

void MN_MAIN() {
    MNCONTEXT ctx;
    start(ctx);
    std::optional<MNRUN> last;
    int selected = 1;
    for (;;) {
        draw(ctx, last, selected);
        const int task = choose(selected);
        if (task == MN_TASKCOUNT) break;
        if (!MN_AVAILABLE(static_cast<MNTASK>(task), ctx.bindir)) {
            ER_MESSAGE(2, kErrNotAvailable);
            continue;
        }
        if (std::optional<MNRUN> r = MN_DOTASK(static_cast<MNTASK>(task), ctx)) last = r;
    }
    MN_FREEMAILBOX(ctx.box);
    DS_CLEARSCREEN(0x07);
    DS_SETCURSOR(0, 0);
    DS_CURSOR('Y');
}
