// korvdata: text files for the data directory (PARAMS.DAT, printer definitions and the
// like), written as the DOS programs read them.
#pragma once

#include "tools/korvdata_compile.h"

#include <string_view>

namespace korvdata {

// The line length the programs read from a file of this name: 80 for PARAMS.DAT (the
// colour reader), 255 for any other text file.
std::size_t max_line_for(const std::string& name);

// UTF-8 text to CP437 with CR LF after every line and no Ctrl-Z. Refuses a character
// with no CP437 byte, a lone CR, a Ctrl-Z and lines longer than max_line. PARAMS.DAT's
// colour and printer lines are checked as well, and so are form files (korvdata_form.h).
bool normalise_text(std::string_view input, const std::string& name, std::size_t max_line,
                    Bytes& out, Diagnostics& diag);

// The checks of PARAMS.DAT: S1 and S2 with nine 3-digit values each, printer lines with
// their 3-digit byte values within the sequences' capacity. Errors name NAME:LINE.
// colours: the data directory's own file, from which the screen colours are read, so
// S1 and S2 must be there; a printer's own codes file (text/SUB/PARAMS.DAT, named by
// a .PTR) needs none.
void check_params(const std::vector<std::string>& lines, const std::string& name, Diagnostics& diag,
                  bool colours = true);

} // namespace korvdata
