// LPX000: the second generation's screen side of the printer layer (colour
// slots 2, 5, 6 and 7, KBX_GETKEY, the DSX_ routines, COX_TODAY) and the LPX_
// operations over the shared core.
#include "schemagen/LPX000.h"

#include "basex/DSX000.h"
#include "basex/DSX004.h"
#include "basex/DSX006.h"
#include "basex/DSX999.h"
#include "basex/KBX000.h"
#include "basex/KBX001.h"
#include "basex/cox000.h"

namespace {

// Gives the shared printer core its second-generation screen and keyboard, and offers the core's
// operations as plain functions. SecondScreen implements the calls the core makes for prompts,
// screen output, date and colours. The LPX_ functions forward to a single core built over
// LPX_STATE, so all callers work on the same report. The two prompts accept only Enter and Esc and
// return the key's character, 13 or 27, leaving the decision to the core.
const KEYSET kEnterEsc{13, 27};

// The screen is divided by rows: 0 holds the redirection banner, 2 to 21 are cleared for each
// page, 22 takes the fault prompt and 23 the page prompt.
class SecondScreen final : public LPSCREEN {
  public:
    std::uint8_t fault_prompt() override {
        DSX_BEEP();
        // Cleared before the prompt so that no older text shows beside it, and again once the key
        // is in.
        DSX_CLEARLINE(22, LPX_SLOTCOLOUR(2));
        DSX_WRITE(22, 0, LPX_SLOTCOLOUR(6),
                  "Please check the printer  (\x11\xD9 - Continue/Esc - Output to screen) ");
        const KEYCODE key = KBX_GETKEY(kEnterEsc);
        DSX_CLEARLINE(22, LPX_SLOTCOLOUR(2));
        return key;
    }
    void redirect() override {
        // Must come before the clearing, since restore() brings back what is saved here.
        DSX_SAVESCREEN();
        DSX_CLEARAREA(0, 0, 23, 79, LPX_SLOTCOLOUR(2));
        DSX_WRITE(0, 0, LPX_SLOTCOLOUR(7), " OUTPUT REDIRECTED FROM PRINTER ");
    }
    std::uint8_t page_prompt() override {
        DSX_WRITE(23, 0, LPX_SLOTCOLOUR(6), " \x11\xD9 to continue ");
        const KEYCODE key = KBX_GETKEY(kEnterEsc);
        DSX_CLEARLINE(23, LPX_SLOTCOLOUR(2));
        // Starts at row 2, so the banner in row 0 stays up from page to page.
        DSX_CLEARAREA(2, 0, 21, 79, LPX_SLOTCOLOUR(2));
        return key;
    }
    void restore() override { DSX_RESTORESCREEN(); }
    void write(std::int16_t row, std::int16_t col, std::uint8_t attr,
               std::string_view text) override {
        DSX_WRITE(row, col, attr, text);
    }
    // Does not wait, but empties the keyboard queue: with a, Esc and b waiting it returns true and
    // all three are gone. Keys typed ahead are lost even when there is no Esc.
    bool esc_waiting() override {
        bool esc = false;
        while (KBX_KEYWAITING()) {
            std::uint8_t ch = 0, scan = 0;
            KBX_READKEY(ch, scan);
            if (ch == 27) esc = true;
        }
        return esc;
    }
    void today(std::array<char, 10>& date) override { COX_TODAY(date); }
    std::uint8_t text_attr() override { return LPX_SLOTCOLOUR(2); }
    // The attribute passed in is ignored; the emphasis comes from the slot alone, 5 for on and 2
    // for off.
    std::uint8_t emphasis(std::uint8_t, bool on) override { return LPX_SLOTCOLOUR(on ? 5 : 2); }
    // A report comes in the middle of a run that has files open: a missing
    // PARAMS.DAT must not end it.
    bool params_required() override { return false; }
};

SecondScreen second_screen;
// Built on the first call. An object at this place in the file would be constructed before
// LPX_STATE, which is defined further down.
LPCORE& core() {
    static LPCORE c(LPX_STATE, second_screen);
    return c;
}

} // namespace

LPSTATE LPX_STATE;

// Asks for the slot on every call and keeps no copy, so a changed colour shows in the next write.
std::uint8_t LPX_SLOTCOLOUR(std::int16_t slot) {
    std::uint8_t attr = 0;
    DSX_GETCOLOUR(slot, attr);
    return attr;
}

// This function and those below add nothing of their own; a change in behaviour belongs in LPCORE,
// where it affects the other users of the core too.
void LPX_SETUP(std::string_view code) {
    core().setup(code);
}
void LPX_STARTREPORT() {
    core().startreport();
}
void LPX_ENDREPORT() {
    core().endreport();
}
void LPX_SENDEXIT() {
    core().sendexit();
}
bool LPX_CANCELLED() {
    return core().cancelled();
}
void LPX_CANCELBANNER() {
    core().cancelbanner();
}

void LPX_PRINT(std::string_view text) {
    core().print(text);
}
void LPX_PRINTFIELD(std::string_view text, std::int16_t width, std::int16_t alignment) {
    core().printfield(text, width, alignment);
}
void LPX_PRINTINT(std::int16_t value, std::int16_t width) {
    core().printint(value, width);
}
void LPX_PRINTCHAR(char ch) {
    core().printchar(ch);
}
void LPX_REPEATCHAR(char ch, std::int32_t count) {
    core().repeatchar(ch, count);
}
void LPX_TOCOLUMN(std::int16_t column) {
    core().tocolumn(column);
}
void LPX_SETATTRS(ATTRSET attrs) {
    core().setattrs(attrs);
}
void LPX_PRINTAT(std::int16_t column, std::string_view text, ATTRSET attrs) {
    core().printat(column, text, attrs);
}
void LPX_PRINTINTAT(std::int16_t column, std::int16_t value, std::int16_t width, ATTRSET attrs) {
    core().printintat(column, value, width, attrs);
}
void LPX_PRINTCHARAT(std::int16_t column, char ch, ATTRSET attrs) {
    core().printcharat(column, ch, attrs);
}

void LPX_NEWLINE() {
    core().newline();
}
void LPX_NEWLINES(std::int32_t count) {
    core().newlines(count);
}
void LPX_NEWPAGE() {
    core().newpage();
}
bool LPX_NEEDLINES(std::int16_t count) {
    return core().needlines(count);
}

void LPX_OUTTEXT(std::string_view text) {
    core().outtext(text);
}
void LPX_SENDCODES(std::string_view codes) {
    core().sendcodes(codes);
}
void LPX_PRINTERFAULT() {
    core().printerfault();
}
