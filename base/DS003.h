// DS003: video mode, cursor shape and visibility, and the one saved cursor copy of
// DS_CURSOR("S")/("R"). CURSORSTATE also carries the hot-keys-enabled flag.
#pragma once

#include <cstdint>

struct CURSORSTATE {
    std::int16_t start = 0; // start scan line
    std::int16_t end = 0;   // end scan line
    bool visible = false;
    std::int16_t row = 0;
    std::int16_t col = 0;
    bool hotkeys = false;  // F1, Alt-F5, Alt-F6 live
    std::int16_t mode = 3; // video mode
};

extern CURSORSTATE DS_STATE;
// The copy kept by DS_CURSOR("S"): the first five fields.
extern CURSORSTATE DS_SAVEDCURSOR;

// Highest scan line of the cursor: 13 in mode 7, else 7.
std::int16_t DS_MAXLINE();

void DS_GETMODE(std::int16_t& mode);
void DS_SETMODE(std::int16_t mode);
void DS_SETSHAPE(std::int16_t endline, std::int16_t startline);
// Cursor control by letter: up to B block, C-L line, M-N hide, O-R restore,
// S save, T-Y show (shape by the insert state), later letters nothing.
void DS_CURSOR(char letter);
