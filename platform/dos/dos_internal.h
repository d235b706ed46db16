// Pieces shared by the DOS services inside platform/dos: error mapping, the
// critical-error note and small name helpers.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace plat::dos::detail {

// What a failing Linux call was doing, for the DOS code it maps to.
enum class Op { Open, Create, Read, Write, Dir, Other };

// Maps errno to the DOS code. Critical errors (EROFS, EIO, ENXIO ...) are
// noted when the handler is installed.
Err from_errno(int e, Op op);
bool is_critical(int e);
// A critical error that did not come from errno (a printer fault).
void note_critical();

// Every DOS service call: the wait rule's activity.
void activity();

char upper(char c);
bool iequal(std::string_view a, std::string_view b);
std::string join(const std::string& dir, std::string_view name);
bool has_wildcards(std::string_view s);

} // namespace plat::dos::detail
