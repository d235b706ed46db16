// qa00: reads LDS.GDF, the graphics editor's configuration, into EDITORCONFIG.
// Only the first line "VER LD" + 'A' or 'C' counts; the variant fixes the box height.
#include "ldssync/qa00.h"

#include <string>

#include "base/ER000.h"
#include "base/GL002.h"
#include "platform/rtl/files.h"

// Supplies the version text and box sizes to the LDS reader, the writer and the label code, so
// QA_READCONFIG has to run before them. Until then the sizes are 0 and the version is empty.
EditorConfig EDITORCONFIG;

char qa_configvariant(std::string_view line) {
    // The length test guards line[6]. VER LDA gives A, VER LDB gives 0.
    if (line.size() < 7 || line.substr(0, 6) != "VER LD") return 0;
    char v = line[6];
    return v == 'A' || v == 'C' ? v : 0;
}

void qa_setconfig(char variant, std::string_view line) {
    EditorConfig c;
    c.variant = variant;
    line = line.substr(0, 80);
    // VER LDA leaves LDA. The line must have at least 4 characters, since substr throws when it
    // starts beyond the end.
    c.version.assign(line.substr(4));
    // gapy follows this height too, as it is copied from entityh.
    std::int16_t h = variant == 'A' ? 170 : 189;
    c.entityw = 341;
    c.entityh = h;
    c.opmasw = 341;
    c.opmash = h;
    c.line1x = c.opline1x = 9;
    c.line1y = c.opline1y = 85;
    c.line2x = c.opline2x = 9;
    c.line2y = c.opline2y = 18;
    c.gapx = c.entityw;
    c.gapy = c.entityh;
    c.cellw = 682;
    c.cellh = 67;
    EDITORCONFIG = c;
}

void QA_READCONFIG() {
    plat::rtl::TextFile gdf(plat::rtl::OnIoError::SetResult);
    gdf.assign(std::string(GL_SYSDIR.view()) + "\\LDS.GDF");
    if (!gdf.reset()) {
        gdf.io_result();
        ER_FATAL(104, 0, "Could not find Graphics Editor configuration file.");
    }
    std::string line;
    while (gdf.read_line(line, 80)) {
        if (char v = qa_configvariant(line)) {
            gdf.close();
            qa_setconfig(v, line);
            return;
        }
    }
    gdf.close();
    gdf.io_result();
    ER_FATAL(105, 0, "Cannot continue - Version number mismatch.");
}
