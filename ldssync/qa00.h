// qa00: the graphics editor's configuration for qantor: the editor's version and
// its box sizes, read once from LDS.GDF in the data directory (QA_READCONFIG).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rtl/pstr.h"

struct EditorConfig {
    char variant = 0;                        // 'A' or 'C'
    plat::rtl::PStr<80> version;             // the LDS.GDF line less its first 4 characters
    std::int16_t entityw = 0, entityh = 0;   // entity box
    std::int16_t opmasw = 0, opmash = 0;     // operational-master box
    std::int16_t line1x = 0, line1y = 0;     // first name line offset, entity
    std::int16_t opline1x = 0, opline1y = 0; // first name line offset, operational master
    std::int16_t line2x = 0, line2y = 0;     // second name line offset, entity
    std::int16_t opline2x = 0, opline2y = 0; // second name line offset, operational master
    std::int16_t gapx = 0, gapy = 0;         // placement gap
    std::int16_t cellw = 0, cellh = 0;       // names cell
};

extern EditorConfig EDITORCONFIG;

// Reads LDS.GDF from GL_SYSDIR; fatal 104 (no file) or 105 (no qualifying line).
void QA_READCONFIG();

// The variant letter of one LDS.GDF line ("VER LD" and 'A' or 'C' as the 7th
// character), or 0 when the line does not qualify.
char qa_configvariant(std::string_view line);
// Sets EDITORCONFIG for a variant and the qualifying line (cut to 80 characters).
void qa_setconfig(char variant, std::string_view line);
