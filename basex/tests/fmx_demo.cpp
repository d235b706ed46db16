// basex_fmx_demo: a small second-generation program for the tests of the forms frame.
// Parameter line: HOME MODE [ARGS]; it starts through the frame, then runs one MODE:
//   frame             a two-field form, the required check and a Y/N question
//   edit              one line-editor run described by EDIT.TXT (width, position,
//                     insert 0/1, end keys E (Enter, Esc, Up) or N (Enter), text)
//   name              FMX_INPUTNAME on an empty name
//   yesno | delete N  FMX_ASKYESNO("Save?") / FMX_CONFIRMDELETE(N)
//   error N           FMX_ERROR(N)
//   fatal CODE DB     FMX_FATAL(CODE, DB, ...)
//   colours           the colour table and the frame's cache
//   editint MIN MAX V | editword MIN MAX V   the numeric editors on value V
//   inputint V | inputreal MIN MAX            FMX_INPUTINT / FMX_INPUTREAL
//   writers           FMX001's writers on rows 1 to 5
//   help N            FMX_HELP(N) over a written screen
//   askname           FMX_ASKNAME
// Results go to RESULT.TXT in the work folder.
#include "basex/DSX000.h"
#include "basex/DSX999.h"
#include "basex/EDX000.h"
#include "basex/FMX000.h"
#include "basex/FMX001.h"
#include "basex/KBX001.h"
#include "basex/cox000.h"
#include "platform/rtl/files.h"
#include "platform/rtl/params.h"
#include "platform/rtl/pstr.h"
#include "platform/runtime/startup.h"

#include <string>
#include <vector>

namespace {

using Word = plat::rtl::PStr<80>;

// Creates RESULT.TXT afresh, so a second call in one run would replace the first; the modes that
// report through it therefore gather their lines and call it once, at the end.
void write_result(const std::vector<std::string>& lines) {
    plat::rtl::TextFile f;
    f.assign("RESULT.TXT");
    f.rewrite();
    for (const std::string& l : lines)
        f.write_line(l);
    f.close();
}

std::vector<std::string> read_lines(const char* name) {
    plat::rtl::TextFile f;
    f.assign(name);
    f.reset();
    std::vector<std::string> lines;
    std::string l;
    while (f.read_line(l))
        lines.push_back(l);
    f.close();
    return lines;
}

// Spells a flag for RESULT.TXT, both for the answers of the question modes and for the empty flag
// of the name mode.
std::string yes_no(bool b) {
    return b ? "yes" : "no";
}

void run_frame() {
    FMX_CLS();
    FMX_WRITE(0, 2, FMX_COLOURS.prompt, "KORVELDIN  Forms frame");
    FMX_WRITE(3, 2, FMX_COLOURS.normal, "Name");
    FMX_WRITE(5, 2, FMX_COLOURS.normal, "Comment");
    FIELDTABLE table;
    // The four lists run in parallel, one entry per field in the order row, column, length,
    // required. Field 1 is row 3, column 14, length 8, required; field 2 is row 5, column 14,
    // length 30, optional. The rows must agree with the labels written above.
    FMX_FIELDTABLE("03,05", "14,14", "08,30", "01,00", table, 2);
    std::string values[2];
    FIELDFLAGS filled{};
    for (int i = 1; i <= 2; ++i) {
        std::int16_t row, column, length;
        bool required;
        FMX_GETFIELD(table, static_cast<std::int16_t>(i), row, column, length, required);
        FMX_CLEARFIELD(row, column, length);
    }
    // Field numbers count from 1, as the table does, while values and filled count from 0; hence
    // the i - 1 below.
    int i = 1;
    for (;;) {
        std::int16_t row, column, length;
        bool required;
        FMX_GETFIELD(table, static_cast<std::int16_t>(i), row, column, length, required);
        // Each visit starts again at position 0, but the text lives in values outside the loop, so
        // a field that is entered a second time is edited from what it held before.
        std::int16_t position = 0;
        bool empty = true;
        const KEYCODE key = FMX_INPUTTEXT(row, column, KEYSET{KBX_ENTER, KBX_UP, KBX_ESC}, length,
                                          position, values[i - 1], empty);
        // Recorded before the key is looked at, so leaving a field with Up or Esc updates its flag
        // too.
        filled[static_cast<std::size_t>(i - 1)] = !empty;
        // Esc skips the required check, yet the question and the result still follow with whatever
        // was typed.
        if (key == KBX_ESC) break;
        if (key == KBX_UP) {
            // On field 1 Up has nowhere to go, and the same field is asked again.
            if (i > 1) --i;
            continue;
        }
        if (i < 2) {
            ++i;
            continue;
        }
        // 99 means nothing is missing; another result is taken as the number of the field to
        // return to. With Name blank and Comment typed, filled is {false, true} and the loop
        // resumes at field 1.
        const std::int16_t missing = FMX_CHECKREQUIRED(table, filled, 2);
        if (missing == 99) break;
        i = missing;
    }
    const bool save = FMX_ASKYESNO("Save?");
    write_result({values[0], values[1], yes_no(save)});
}

void run_edit() {
    // The first four lines are mandatory, since at() throws when one is absent.
    const std::vector<std::string> c = read_lines("EDIT.TXT");
    const auto width = static_cast<std::int16_t>(std::stoi(c.at(0)));
    auto position = static_cast<std::int16_t>(std::stoi(c.at(1)));
    KBX_SETINSERT(c.at(2) == "1");
    // A word other than E selects Enter alone, so Esc and Up then do not end the edit.
    const KEYSET ends = c.at(3) == "E" ? KEYSET{KBX_ENTER, KBX_ESC, KBX_UP} : KEYSET{KBX_ENTER};
    // An empty text may be given by leaving the fifth line out.
    std::string text = c.size() > 4 ? c[4] : std::string();
    FMX_CLS();
    KEYCODE key = 0;
    // Text, position and key are all changed by the call and reported afterwards. The allowed
    // characters are printable ASCII, blank to tilde.
    EDX_EDITLINE(5, 10, width, text, position, key, KEYSET::range(32, 126), ends,
                 FMX_COLOURS.input);
    write_result({text, std::to_string(key), std::to_string(position)});
}

void run_name() {
    FMX_CLS();
    std::string name;
    std::int16_t position = 0;
    bool empty = true;
    const KEYCODE key =
        FMX_INPUTNAME(5, 10, KEYSET{KBX_ENTER, KBX_ESC, KBX_UP}, position, name, empty);
    write_result({name, std::to_string(key), yes_no(empty)});
}

void run_colours() {
    // The first result line holds the table's slots in index order, the second the cached values
    // in the order of the loop below, each separated by single blanks.
    std::string slots, cache;
    for (int s = 0; s < DSX_COLOURSLOTS; ++s) {
        std::uint8_t a = 0;
        DSX_GETCOLOUR(static_cast<std::int16_t>(s), a);
        slots += (s ? " " : "") + std::to_string(a);
    }
    const FMXCOLOURS& k = FMX_COLOURS;
    for (int v : {k.input, k.normal, k.slot4, k.highlight, k.prompt})
        cache += (cache.empty() ? "" : " ") + std::to_string(v);
    write_result({slots, cache});
}

const KEYSET kNumberEnds{KBX_ENTER, KBX_ESC, KBX_TAB};

// The arguments shift with the mode: editint and editword take minimum, maximum, value; inputint
// takes only a value in a1; the final branch, inputreal, takes minimum and maximum. Words that are
// not numbers make the std conversions throw.
void run_numbers(const std::string& m, const Word& a1, const Word& a2, const Word& a3) {
    FMX_CLS();
    KEYCODE key = 0;
    std::string value;
    if (m == "editint") {
        // Limits and value must fit 16 signed bits, -32768 to 32767, because the cast does not
        // check.
        auto v = static_cast<std::int16_t>(std::stoi(a3.str()));
        EDX_EDITINTEGER(5, 10, 6, static_cast<std::int16_t>(std::stoi(a1.str())),
                        static_cast<std::int16_t>(std::stoi(a2.str())), v, key, kNumberEnds,
                        FMX_COLOURS.input);
        value = std::to_string(v);
    } else if (m == "editword") {
        auto v = static_cast<std::uint16_t>(std::stoul(a3.str()));
        EDX_EDITWORD(5, 10, 6, static_cast<std::uint16_t>(std::stoul(a1.str())),
                     static_cast<std::uint16_t>(std::stoul(a2.str())), v, key, kNumberEnds,
                     FMX_COLOURS.input);
        value = std::to_string(v);
    } else if (m == "inputint") {
        auto v = static_cast<std::int16_t>(std::stoi(a1.str()));
        std::int16_t position = 0;
        bool empty = false;
        key = FMX_INPUTINT(5, 10, kNumberEnds, 6, position, v, empty);
        value = std::to_string(v);
    } else {
        // Starts at -1, so a call that stores no number shows as -1.000000; a stored 2.5 reads
        // 2.500000.
        float v = -1;
        std::string text;
        std::int16_t position = 0;
        bool empty = false;
        key = FMX_INPUTREAL(5, 10, kNumberEnds, 8, position, text, std::stof(a1.str()),
                            std::stof(a2.str()), v, empty);
        value = std::to_string(v);
    }
    write_result({value, std::to_string(key)});
}

void run_writers() {
    FMX_CLS();
    FMX_WRITECHAR(1, 0, FMX_COLOURS.normal, 'c');
    FMX_WRITEINT(2, 0, 8, FMX_COLOURS.normal, -32767);
    FMX_WRITEWORD(3, 0, 8, FMX_COLOURS.normal, 65535);
    FMX_WRITELONG(4, 0, 12, FMX_COLOURS.normal, -2000000000);
    FMX_WRITEREAL(5, 0, 10, 2, FMX_COLOURS.normal, 3.14159f);
    FMX_WRITE(5, 20, FMX_COLOURS.normal, "|");
    // Lays down eight X's on each of four rows so that the blanks made by the next two calls can
    // be seen; the fill has to come first.
    for (std::int16_t r = 10; r <= 13; ++r)
        FMX_WRITE(r, 0, FMX_COLOURS.highlight, "XXXXXXXX");
    FMX_CLEARAREA(12, 2, 11, 4);
    FMX_ERASEFIELD(13, 6, 2);
}

void run_help(std::int16_t n) {
    FMX_CLS();
    // Gives the panel something to cover. This mode writes no result file, so its outcome is on
    // the screen alone.
    FMX_WRITE(0, 0, FMX_COLOURS.normal, "Before help");
    FMX_HELP(n);
}

void body() {
    FMX_INIT();
    const std::string line = plat::rtl::param_line("PROG_TAIL");
    // Each word holds at most 80 characters.
    Word home, mode, arg1, arg2;
    COX_WORD(line, 1, home);
    COX_WORD(line, 2, mode);
    COX_WORD(line, 3, arg1);
    COX_WORD(line, 4, arg2);
    Word arg3;
    COX_WORD(line, 5, arg3);
    FMX_STARTUP(home.view());
    // The mode names are distinct, so at most one test below matches; an unknown mode does nothing
    // and goes on to the shutdown.
    const std::string m = mode.str();
    if (m == "frame") run_frame();
    if (m == "edit") run_edit();
    if (m == "name") run_name();
    if (m == "colours") run_colours();
    if (m == "editint" || m == "editword" || m == "inputint" || m == "inputreal")
        run_numbers(m, arg1, arg2, arg3);
    if (m == "writers") run_writers();
    if (m == "askname") {
        // A non-empty starting name lets the result show whether the call replaced it.
        std::string name = "old";
        const KEYCODE key = FMX_ASKNAME(name);
        write_result({name, std::to_string(key)});
    }
    if (m == "help") run_help(static_cast<std::int16_t>(std::stoi(arg1.str())));
    if (m == "yesno") write_result({yes_no(FMX_ASKYESNO("Save?"))});
    if (m == "delete") write_result({yes_no(FMX_CONFIRMDELETE(arg1.view()))});
    if (m == "error") FMX_ERROR(static_cast<std::int16_t>(std::stoi(arg1.str())));
    if (m == "fatal")
        FMX_FATAL(static_cast<std::int16_t>(std::stoi(arg1.str())),
                  static_cast<std::int16_t>(std::stoi(arg2.str())), "Test of the fatal banner");
    FMX_SHUTDOWN();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
