// LPCORE: the printer layer's core shared by both generations (picklist/):
// print attributes, the layer's state, the printer definition and PARAMS.DAT
// readers, and the page and line logic over a screen side (LPSCREEN).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/pstr.h"

// Print attributes, numbered as the attribute pairs are indexed.
enum : int {
    LP_CONDENSED = 0,
    LP_EXPANDED = 1,
    LP_BOLD = 2,
    LP_DOUBLE = 3,
    LP_UNDERLINE = 4,
    LP_NORMAL = 5,
};

// A set of print attributes 0..5.
struct ATTRSET {
    std::uint8_t bits = 0;

    ATTRSET() = default;
    ATTRSET(std::initializer_list<int> elems) {
        for (int e : elems)
            insert(e);
    }
    bool contains(int e) const { return e >= 0 && e < 6 && (bits >> e & 1) != 0; }
    void insert(int e) {
        if (e >= 0 && e < 6) bits = static_cast<std::uint8_t>(bits | 1 << e);
    }
    void erase(int e) {
        if (e >= 0 && e < 6) bits = static_cast<std::uint8_t>(bits & ~(1 << e));
    }
    friend ATTRSET operator-(ATTRSET a, ATTRSET b) {
        ATTRSET r;
        r.bits = static_cast<std::uint8_t>(a.bits & ~b.bits);
        return r;
    }
    friend bool operator==(const ATTRSET&, const ATTRSET&) = default;
};

using LPSEQ = plat::rtl::PStr<10>;
using LPLONGSEQ = plat::rtl::PStr<40>;

// The layer's state. The report reads pagelength, pc, page, date, title and line.
struct LPSTATE {
    std::int16_t pagelength = 0; // in use: PL, or 20 once redirected to the screen
    std::int16_t pc = 0;         // page width in columns
    std::int16_t page = 0;
    std::array<char, 10> date{};
    plat::rtl::PStr<40> title;
    std::int16_t column = 0; // next print column, from 1
    std::int16_t line = 0;   // current line of the page, from 1
    std::int16_t pl = 0;     // page length from the definition
    ATTRSET attrs;
    LPLONGSEQ pi, px;
    LPSEQ nl, tf;
    LPSEQ off[6], on[6]; // by attribute; on[LP_NORMAL] is NT
    bool pt = false;
    bool printeron = false;
    bool cancel = false;
    std::uint8_t screenattr = 0;
};

// What a printer layer does on the screen and keyboard; each generation has its
// own. Rows are 0..24, columns 0..79.
class LPSCREEN {
  public:
    virtual ~LPSCREEN() = default;
    // Beep, the fault prompt on row 22, Enter or Esc (other keys beep), row 22
    // cleared. Returns 13 or 27.
    virtual std::uint8_t fault_prompt() = 0;
    // Saves the screen, clears rows 0-23 and writes the redirection banner.
    virtual void redirect() = 0;
    // The page prompt on row 23, Enter or Esc, then row 23 and rows 2-21 cleared.
    virtual std::uint8_t page_prompt() = 0;
    virtual void restore() = 0;
    virtual void write(std::int16_t row, std::int16_t col, std::uint8_t attr,
                       std::string_view text) = 0;
    // Reads every waiting key; true when an Esc was among them.
    virtual bool esc_waiting() = 0;
    virtual void today(std::array<char, 10>& date) = 0;
    // The attribute of redirected text after set-up.
    virtual std::uint8_t text_attr() = 0;
    // The attribute after bold or double strike is switched on or off.
    virtual std::uint8_t emphasis(std::uint8_t current, bool on) = 0;
    // Whether a definition naming a missing PARAMS.DAT ends the run (true) or
    // takes the built-in printer values (false).
    virtual bool params_required() = 0;
};

// The printer layer's logic on one state, for a given screen side.
class LPCORE {
  public:
    explicit LPCORE(LPSTATE& state, LPSCREEN& screen) : s_(state), scr_(screen) {}

    // Reads CODE.PTR in the current directory and the PARAMS.DAT it names.
    void setup(std::string_view code);
    void startreport();
    void endreport();
    void sendexit();
    bool cancelled();
    void cancelbanner();

    void print(std::string_view text);
    void printfield(std::string_view text, std::int16_t width, std::int16_t alignment);
    void printint(std::int16_t value, std::int16_t width);
    void printchar(char ch);
    void repeatchar(char ch, std::int32_t count);
    void tocolumn(std::int16_t column);
    void setattrs(ATTRSET attrs);
    void printat(std::int16_t column, std::string_view text, ATTRSET attrs);
    void printintat(std::int16_t column, std::int16_t value, std::int16_t width, ATTRSET attrs);
    void printcharat(std::int16_t column, char ch, ATTRSET attrs);

    void newline();
    void newlines(std::int32_t count);
    void toline(std::int16_t line);
    void newpage();
    bool needlines(std::int16_t count);

    // The internals, open for the tests.
    void outtext(std::string_view text);
    void sendcodes(std::string_view codes);
    void printerfault();

  private:
    bool readparams(const std::string& dir);

    LPSTATE& s_;
    LPSCREEN& scr_;
};

// Readers of the printer lines of PARAMS.DAT (columns from 1). A number is the
// three characters from the column, each as (code - 48) times its power of ten;
// a number that the line's end cuts short is made of the characters it has.
std::int16_t LP_NUMBERAT(std::string_view line, std::int16_t column);
// One byte per 3-digit number at columns 4, 8, 12 ... below the line's length;
// a sequence longer than its capacity is cut.
template <std::size_t N> void LP_READCODES(std::string_view line, plat::rtl::PStr<N>& seq) {
    seq.clear();
    for (std::size_t col = 4; col < line.size(); col += 4)
        seq.push_back(static_cast<char>(LP_NUMBERAT(line, static_cast<std::int16_t>(col)) & 0xFF));
}
std::int16_t LP_READNUMBER(std::string_view line);
bool LP_READFLAG(std::string_view line);
