// vorel2: the physical-design diagram generator, second phase of the diagram layout.
// Reads GENPIC.DM, numbers and levels the chosen schema's records, splits wide
// levels, places the columns and writes ENTFILE.DM and PICGEN.DM.
#pragma once

// The program's body, run by plat::rtl::run from main.
void VOREL2_MAIN();
