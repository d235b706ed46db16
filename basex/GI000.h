// GI000: the pick-list requests of the second generation. A request block in
// the shared memory (basex/PICKREQUEST.h) is filled here, the list program KAV
// (modes 0, 1) or KAR (modes 2, 3) of the home directory is started with the
// block's address on its command tail, and the choice is read back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "basex/DW000.h"
#include "basex/KBX001.h"
#include "platform/machine/machine.h"

// The caller's far pointer variable; every routine but GI_SETHOME and
// GI_NEWREQUEST does nothing on a null one.
using PICKREQUESTPTR = plat::machine::FarPtr;

// Values 1 to 4 as the block holds them: 42 bytes each, a text of capacity 40.
struct PICKVALUES {
    std::array<std::uint8_t, 168> bytes{};
    // Value n (1 to 4); empty for any other n.
    std::string value(int n) const;
};

// The directory of the list programs and the three window attributes.
void GI_SETHOME(std::string_view home, std::uint8_t attr1, std::uint8_t attr2, std::uint8_t attr3);
// A new block whose window pointer names a new record marked not open; null
// (nothing left allocated) when there is no memory. All other bytes are zero.
PICKREQUESTPTR GI_NEWREQUEST();
// Mode and source (at most 40 characters); no columns, no keys; end keys
// {13, 27}; value 1 empty; preset flag 1.
void GI_STARTREQUEST(PICKREQUESTPTR& request, std::uint8_t mode, std::string_view source);
// The rectangle, window flag 1, and the attributes of GI_SETHOME.
void GI_SETWINDOW(PICKREQUESTPTR& request, std::int16_t bottom, std::int16_t left, std::int16_t top,
                  std::int16_t right);
// Appends an owner key (name up to 8, value up to 40); ignored when 4 are there.
void GI_ADDKEY(PICKREQUESTPTR& request, std::string_view name, std::string_view value,
               std::uint8_t flag);
// Appends a column (path up to 40); ignored when 6 are there.
void GI_ADDCOLUMN(PICKREQUESTPTR& request, std::string_view path, std::int16_t line,
                  std::int16_t column, std::int16_t width, std::uint8_t flag);
// Value 1 := value, preset flag 1.
void GI_PRESETVALUE(PICKREQUESTPTR& request, std::string_view value);
void GI_SETENDKEYS(PICKREQUESTPTR& request, const KEYSET& keys);
// Runs the list fresh (key byte 27). A key other than Esc copies the block's
// values into values and is returned; Esc (also: no program) leaves values.
KEYCODE GI_RUN(PICKREQUESTPTR& request, PICKVALUES& values);
// Hands the list program one key; what it returns stays in the block.
void GI_RUNWITHKEY(PICKREQUESTPTR& request, KEYCODE key);
// Puts back the cells under the list's window; window flag 1.
void GI_CLOSEWINDOW(PICKREQUESTPTR& request);
// Frees the window record (the screen stays) and the block; request := null.
void GI_DISPOSEREQUEST(PICKREQUESTPTR& request);
// DOS EXEC of program with the tail as its command tail: 0 or the DOS error.
std::uint16_t GI_EXECPROGRAM(std::string_view program, std::string_view tail);
// Later EXECs pass a DOS environment of this one string (cut to 254).
void GI_SETCHILDENV(std::string_view environment);
