// MN003: the hand-over file the menu writes in the work folder: ENTPIC.DM, the
// task of the LDS diagram synchroniser. Text lines ended by CR LF.
#pragma once

#include <string_view>

// "Y", the diagram name, the LDS file name. False when the file cannot be written.
bool MN_WRITEENTPIC(std::string_view diagram, std::string_view ldsfile);
