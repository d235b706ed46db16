// kefu03: the editor's form callbacks besides the engine: the field checks with their
// look-ups (screen 1 finds the object and leaves it current), the messages B 130 to
// B 148, and the pick lists of screen 1 through KAR.
#pragma once

#include <cstdint>
#include <string_view>

#include "basex/KBX001.h"

// Message codes of the editor (text number = code - 250).
namespace kefu {
inline constexpr std::int16_t kNoElement = 380, kNoSchema = 381, kRecordOtherSchema = 382,
                              kRecordNotOnSchema = 383, kNoRecord = 384, kSetOtherSchema = 385,
                              kSetNotOnSchema = 386, kNoSet = 387, kNoKeyUsage = 388,
                              kAreaNotOnSchema = 389, kNoArea = 390, kExists = 391,
                              kKeyUsageLink = 392, kInvalidName = 393, kNoViaSet = 394,
                              kNoCalcElement = 395, kFillerKey = 396, kSystemRecord = 397,
                              kViaCalcMandatory = 398;
// Message-file codes the checks give.
inline constexpr std::int16_t kMandatory = 33, kPositionBelowOne = 37, kNumberNotAllowed = 70;
} // namespace kefu

// FORMCHECK of every run of the editor.
std::int16_t KEFU_CHECKINPUT(std::int16_t& field, std::int16_t& count, KEYCODE& key,
                             std::int16_t& screen, char& ctx);
// FORMMESSAGE: 380-398 from the table, any other code from the message file.
void KEFU_SHOWERROR(std::int16_t& code);
// Row 22 in colour slot 0 after the keyboard is emptied, a beep, any key, row cleared.
void KEFU_SHOWTEXT(std::string_view text);
// FORMPICK: the lists of screen 1 fields 1, 2, 4 and 5.
void KEFU_PICKLIST(std::int16_t field, std::int16_t& listrow, char& ctx, std::int16_t& screen,
                   std::int16_t& status, KEYCODE& key);
