// MN000: the menu program korveldin: its start-up (data directory beside the bin
// folder, database manager, first-generation library start-up, result slots) and
// the task screen it shows until the user leaves.
#pragma once

void MN_MAIN();
