// vorel1: the diagram schema chooser, first phase of the diagram layout. A
// two-field form takes the schema and the output name; the schema becomes the
// default "QXPDS", GENPIC.DM goes to vorel2 and the output name to result slot 1.
#pragma once

// The program's body, run by plat::runtime::run from main.
void VOREL1_MAIN();
