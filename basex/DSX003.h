// DSX003: video mode and the cursor record of the second generation: shape,
// visibility and one remembered position.
#pragma once

#include <cstdint>

struct DSXCURSOR {
    std::int16_t endline = 0;
    std::int16_t startline = 0;
    bool visible = false;
    std::int16_t row = 0; // remembered by DSX_SAVECURSOR
    std::int16_t column = 0;
    std::int16_t mode = 0; // as last set through DSX_SETMODE
};
extern DSXCURSOR DSX_CURSOR;

void DSX_GETMODE(std::int16_t& mode);
// Sets the mode and remembers it.
void DSX_SETMODE(std::int16_t mode);
// Limit 13 when the BIOS reports mode 7, else 7; an end line above it becomes the
// limit with start line limit - 1. Remembers both lines.
void DSX_SETCURSORSHAPE(std::int16_t start, std::int16_t end);
// Start line 20h; the remembered shape stays.
void DSX_HIDECURSOR();
void DSX_SHOWCURSOR();
void DSX_SAVECURSOR();
void DSX_RESTORECURSOR();
