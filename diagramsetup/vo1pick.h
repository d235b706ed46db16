// vo1pick: vorel1's F2 lists, run by the list programs of the home directory:
// the schemas (PDSNAMES) through KAR to pick from, the .JEV files through KAV
// to browse.
#pragma once

#include <string>
#include <string_view>

// The browse keys and the lists' home and colours (slots 5, 10 and 3).
void VO1_PICKINIT(std::string_view home);
// KAR's list of schemas: true with the name when it was left with Enter.
bool VO1_PICKSCHEMA(std::string& name);
// KAV's list of .JEV files, browsed one key per run from F2 until Enter, Esc or
// F7; the cursor is hidden meanwhile. Nothing is picked.
void VO1_BROWSEJEV();
