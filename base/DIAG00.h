// DIAG00: the run trace unit of the diagram generator: a text file of 80-character
// lines on the null device. No program calls its routines.
#pragma once

// Unit initialisation: the file variable.
void DIAG_INIT();
// Writes "Program run on " + date + " at " + time to "NUL".
void DIAG_RUNSTAMP();
