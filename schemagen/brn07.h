// brn07: the callbacks of brontel's input form: the field checks (schema look-up,
// the overwrite question), the messages of their error codes, and the F2 lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "basex/KBX001.h"

// Error codes of the field checks; 401 shows nothing, 403 only sounds the bell.
inline constexpr std::int16_t BRN_NOSCHEMA = 400, BRN_KEEPNAME = 401, BRN_NOTIDMS = 402,
                              BRN_DOTINNAME = 403;

std::int16_t BRN_FORMCHECK(std::int16_t& field, std::int16_t& count, KEYCODE& key,
                           std::int16_t& screen, char& ctx);
// 0 or the error code for a schema name.
std::int16_t BRN_SCHEMACHECK(std::string_view name);
void BRN_FORMMESSAGE(std::int16_t& code);
void BRN_FORMPICK(std::int16_t field, std::int16_t& listrow, char& ctx, std::int16_t& screen,
                  std::int16_t& status, KEYCODE& key);
