// brontel: the IDMS/R schema source generator's main program: the parameter
// words, start-up, the input form's results, the output files and the order of
// the sections, and the file-error texts.
#pragma once

#include <string>
#include <string_view>

struct BRNPROGRAM {
    std::string params;      // the parameter line
    std::string datadir;     // word 1
    std::string printercode; // word 2, "KV" when empty
    std::string token;       // word 3, the result slots
    std::string formpath;    // datadir + "\brontel.FDF"
    std::string schema;      // form field 1
    std::string base;        // form field 2: the text-file base name
    bool structure = false;  // form field 3 is "Y"
    bool cancelled = false;
    // The base name the user last allowed to be overwritten (empty: none).
    std::string confirmed;
    bool overwriteconfirmed = false;
};
extern BRNPROGRAM BRN_PROGRAM;

// Keys dropped, the text at row 22 in slot 0 with the Enter glyph, bell, any
// key, row 22 cleared; the program then ends with the failure's exit code.
void BRN_FILEERROR(std::string_view text);
// The run after the form: result slot 1, the files, the sections, the joining
// of the structure file, the new files put in place when no file error was
// shown, the report's end. An empty base name writes nothing.
void BRN_GENERATE(std::string_view schema, std::string_view base, bool structure);
// Start-up: parameter words, result slot 1 cleared, the forms frame, the
// database manager located, the form path.
void BRN_STARTUP();
