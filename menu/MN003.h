// MN003: the hand-over files the menu writes in the work folder: ENTPIC.DM, the
// task of the LDS diagram synchroniser, and GENPIC.DM, which the schema chooser
// would hand to the diagram generator. Text lines ended by CR LF.
#pragma once

#include <string_view>

// "Y", the diagram name, the LDS file name. False when the file cannot be written.
bool MN_WRITEENTPIC(std::string_view diagram, std::string_view ldsfile);
// "Y", the schema name, the output name + ".JEV". False when it cannot be written.
bool MN_WRITEGENPIC(std::string_view schema, std::string_view output);
