// vo1jev: the existence test of an output name's diagram file, a find first
// with attribute 0.
#include "diagramsetup/vo1jev.h"

#include <cstdint>
#include <string>

#include "diagramgen/genpic.h"
#include "picklist/IX000.h"

bool VO1_JEVEXISTS(std::string_view output) {
    std::string name = GENPIC_JEVNAME(output);
    std::uint16_t attr = 0;
    std::uint32_t size = 0;
    return IX_FINDFILE(name, 0, 1, attr, size) == 0;
}
