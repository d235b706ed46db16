// The real terminal as the BIOS front end: install() registers it for program
// start-up; restore() gives the terminal back before the run-time error exit
// writes its report to standard error.
#pragma once

namespace plat::term {

// Registers the terminal front end with the BIOS. Its factory gives nothing
// when standard input or output is not a terminal.
void install();

// The owning (root) process puts the terminal back as it found it; a child
// moves the cursor below the screen and has the next draw repaint it all.
// Safe to call more than once and without a terminal.
void restore();

} // namespace plat::term
