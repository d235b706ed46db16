// The cursor helpers of the companion tools: CURSOFF hides the text cursor and
// CURSON shows it again, both keeping its shape. A C interface of a shared
// library; the tools' runtime hands over its software-interrupt call first.
#pragma once

#include <stdint.h>

// The three names the library exports.
#define CURSOR_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// The registers the runtime's interrupt call takes and gives back.
typedef struct CURSOR_REGS {
    uint16_t ax, bx, cx, dx;
} CURSOR_REGS;

// Runs software interrupt intno with the registers in regs and leaves the
// registers after the interrupt there.
typedef void (*CURSOR_INTR)(uint8_t intno, CURSOR_REGS* regs);

// The runtime registers its interrupt call before it binds the two names.
// Without one, the helpers do nothing.
CURSOR_API void CURSOR_SETINTR(CURSOR_INTR call);

CURSOR_API void CURSOFF(void);
CURSOR_API void CURSON(void);

#ifdef __cplusplus
}
#endif
