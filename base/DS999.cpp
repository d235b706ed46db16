// DS999: reads PARAMS.DAT from the data directory for the colour attributes and
// sets the text video mode.
#include "base/DS999.h"

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/SC000.h"
#include "platform/rtl/files.h"

#include <string>

void DS999_INIT() {
    ER_INIT();
}

void DS_PARAMFIELDS(std::string_view line, std::uint8_t (&values)[9]) {
    // The position counts from 1; 0 means the line has nothing from column 3 on, and then every
    // digit reads as '0' and all nine values are 0.
    const std::int16_t start = SC_NEXTNONBLANK(line, 3);
    auto digit = [&](int pos) -> int {
        const char c = start != 0 && pos >= 1 && pos <= static_cast<int>(line.size())
                           ? line[static_cast<std::size_t>(pos - 1)]
                           : '0';
        return static_cast<unsigned char>(c) - '0';
    };
    for (int i = 0; i < 9; ++i) {
        // The fourth column of a field is not read. "031" gives 31, and values above 255 keep
        // their low byte, so "300" gives 44.
        const int p = start + 4 * i;
        const int v = 100 * digit(p) + 10 * digit(p + 1) + digit(p + 2);
        values[i] = static_cast<std::uint8_t>(v & 0xFF);
    }
}

void DS_LOADPARAMS() {
    std::int16_t mode;
    DS_GETMODE(mode);
    // Going through DS_SETMODE also records the mode that DS_MAXLINE relies on.
    DS_SETMODE(mode == 1 || mode == 3 || mode == 7 ? 3 : 2);
    DS_STATE.hotkeys = true;

    // With SetResult a failed open is left for the io_result test below, which can then end with
    // the program's own banner.
    plat::rtl::TextFile params(plat::rtl::OnIoError::SetResult);
    params.assign(std::string(GL_SYSDIR.view()) + "\\PARAMS.DAT");
    params.reset();
    if (params.io_result() != 0) ER_FATAL(6001, 0, "System parameter file missing");
    std::string line;
    while (params.read_line(line, 80)) {
        // The length is tested first so that both characters exist before they are read.
        // Attributes whose line is absent keep their former values.
        if (line.size() < 2 || line[0] != 'S' || (line[1] != '1' && line[1] != '2')) continue;
        std::uint8_t values[9];
        DS_PARAMFIELDS(line, values);
        const int base = line[1] == '1' ? 0 : 9;
        for (int i = 0; i < 9; ++i)
            DS_ATTR[base + i] = values[i];
    }
    params.io_result();
    params.close();
}
