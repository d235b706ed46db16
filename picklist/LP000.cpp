// LP000: the classic printer layer on the shared core (LPCORE), with the first
// generation's screen and keyboard (fixed attributes, KB_GETKEY).
#include "picklist/LP000.h"

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS004.h"
#include "base/DS006.h"
#include "base/GL002.h"
#include "base/KB000.h"
#include "base/KB001.h"

// ---- The classic layer --------------------------------------------------------

namespace {

// Enter and Esc, the only answers the two prompts accept; LPCORE acts on 27 and takes the other as
// "go on".
const KEYSET kEnterEsc{13, 27};

// The first generation's screen side: fixed attributes, KB_GETKEY, DS_ routines.
class ClassicScreen final : public LPSCREEN {
  public:
    // The answer decides in LPCORE::printerfault: Enter leads to another try with the same
    // character, Esc to redirect().
    std::uint8_t fault_prompt() override {
        DS_BEEP();
        DS_WRITEAT(22, 0, 0x0F,
                   "Please check the printer  (\x11\xD9 - Continue/Esc - Output to screen)");
        const KEYCODE key = KB_GETKEY(kEnterEsc);
        DS_CLEARLINE(22, 7);
        return key;
    }
    void redirect() override {
        // The screen must be saved before it is cleared, because restore() brings this picture
        // back when a redirected report ends.
        DS_SAVESCREEN();
        DS_CLEARWINDOW(0, 0, 23, 79, 7);
        DS_WRITEAT(0, 0, 0x70, " OUTPUT REDIRECTED FROM PRINTER ");
    }
    std::uint8_t page_prompt() override {
        DS_WRITEAT(23, 0, 0x70, " \x11\xD9 to continue ");
        const KEYCODE key = KB_GETKEY(kEnterEsc);
        DS_CLEARLINE(23, 7);
        DS_CLEARWINDOW(2, 0, 21, 79, 7);
        return key;
    }
    void restore() override { DS_RESTORESCREEN(); }
    void write(std::int16_t row, std::int16_t col, std::uint8_t attr,
               std::string_view text) override {
        DS_WRITEAT(row, col, attr, text);
    }
    bool esc_waiting() override {
        bool esc = false;
        // The loop empties the keyboard queue instead of stopping at the first Esc, so other
        // waiting keys are consumed and dropped.
        while (KB_KEYWAITING()) {
            std::uint8_t ch = 0, scan = 0;
            KB_READKEY(ch, scan);
            if (ch == 27) esc = true;
        }
        return esc;
    }
    void today(std::array<char, 10>& date) override { CO_TODAY(date); }
    std::uint8_t text_attr() override { return 7; }
    std::uint8_t emphasis(std::uint8_t current, bool on) override {
        // Bit 0x08 is the intensity bit of a text attribute: 7 becomes 0x0F when switched on and 7
        // again when switched off.
        return static_cast<std::uint8_t>(on ? current | 0x08 : current & ~0x08);
    }
    bool params_required() override { return true; }
};

ClassicScreen classic_screen;
LPCORE& classic() {
    // Built on the first call and kept. It holds only references, so all the layer's data sits in
    // LP_STATE, where the report can read it directly.
    static LPCORE core(LP_STATE, classic_screen);
    return core;
}

} // namespace

LPSTATE LP_STATE;

// Must run before LP_STARTREPORT, which sends the sequences and uses the page length loaded here.
void LP_SETUP() {
    classic().setup(GL_PRINTERCODE.view());
}
void LP_STARTREPORT() {
    classic().startreport();
}
void LP_ENDREPORT() {
    classic().endreport();
}
// Sends nothing once the report has been redirected to the screen.
void LP_SENDEXIT() {
    classic().sendexit();
}
// Once true it stays true until the next LP_STARTREPORT.
bool LP_CANCELLED() {
    return classic().cancelled();
}
void LP_CANCELBANNER() {
    classic().cancelbanner();
}

void LP_PRINT(std::string_view text) {
    classic().print(text);
}
void LP_PRINTFIELD(std::string_view text, std::int16_t width, std::int16_t alignment) {
    classic().printfield(text, width, alignment);
}
void LP_PRINTINT(std::int16_t value, std::int16_t width) {
    classic().printint(value, width);
}
void LP_PRINTCHAR(char ch) {
    classic().printchar(ch);
}
void LP_REPEATCHAR(char ch, std::int32_t count) {
    classic().repeatchar(ch, count);
}
void LP_TOCOLUMN(std::int16_t column) {
    classic().tocolumn(column);
}
void LP_SETATTRS(ATTRSET attrs) {
    classic().setattrs(attrs);
}
void LP_PRINTAT(std::int16_t column, std::string_view text, ATTRSET attrs) {
    classic().printat(column, text, attrs);
}
void LP_PRINTINTAT(std::int16_t column, std::int16_t value, std::int16_t width, ATTRSET attrs) {
    classic().printintat(column, value, width, attrs);
}
void LP_PRINTCHARAT(std::int16_t column, char ch, ATTRSET attrs) {
    classic().printcharat(column, ch, attrs);
}

void LP_NEWLINE() {
    classic().newline();
}
void LP_NEWLINES(std::int32_t count) {
    classic().newlines(count);
}
void LP_TOLINE(std::int16_t line) {
    classic().toline(line);
}
void LP_NEWPAGE() {
    classic().newpage();
}
// True means that a new page was begun, so the caller can print its headings again.
bool LP_NEEDLINES(std::int16_t count) {
    return classic().needlines(count);
}

// Unlike LP_PRINT, this neither advances the column nor checks for the end of the page.
void LP_OUTTEXT(std::string_view text) {
    classic().outtext(text);
}
// For control sequences: they go to the printer only and are never shown on a redirected screen.
void LP_SENDCODES(std::string_view codes) {
    classic().sendcodes(codes);
}
void LP_PRINTERFAULT() {
    classic().printerfault();
}
