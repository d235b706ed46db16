// The cursor helpers as the companion runtime meets them: the shared library is
// loaded, its two names are bound from a table, and its interrupt call reaches the
// emulated BIOS, whose cursor shape and position are then read back.
#include "cursor/CURSOR.h"
#include "platform/bios/bios.h"
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

namespace bios = plat::bios;
namespace machine = plat::machine;

// Filled only by runtime_intr, so the fixture's own BIOS calls in set_shape, shape and place leave
// no entry here.
std::vector<std::uint8_t> functions_called; // AH of each video call, in order

// The runtime's generic interrupt call, over the platform's BIOS.
void runtime_intr(std::uint8_t n, CURSOR_REGS* r) {
    // AH is taken before the BIOS runs, because the copy back below overwrites r->ax with the
    // result.
    if (n == 0x10) functions_called.push_back(static_cast<std::uint8_t>(r->ax >> 8));
    bios::Regs regs;
    regs.ax = r->ax, regs.bx = r->bx, regs.cx = r->cx, regs.dx = r->dx;
    bios::intr(n, regs);
    // The helpers need CX back: CURSOFF and CURSON build the new shape from what function 03h
    // returned there.
    r->ax = regs.ax, r->bx = regs.bx, r->cx = regs.cx, r->dx = regs.dx;
}

class CursorHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two variables are removed between detach and attach, so each test attaches without
        // them, whatever the calling environment had set.
        machine::detach();
        unsetenv("KORVELDIN_MACHINE");
        unsetenv("KORVELDIN_KEYS");
        machine::attach();
        machine::control().headless = 1;
        bios::start_frontend();
        // RTLD_NOW makes an unresolved symbol fail here rather than at the first call. RTLD_LOCAL
        // keeps the library's names out of the global scope, so they are reached through dlsym on
        // this handle.
        lib_ = dlopen(KORVCURSOR_LIB, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        // The runtime's table of callable names.
        for (const char* name : {"CURSOFF", "CURSON"}) {
            void* sym = dlsym(lib_, name);
            ASSERT_NE(sym, nullptr) << name;
            table_[name] = reinterpret_cast<void (*)()>(sym);
        }
        auto setintr = reinterpret_cast<void (*)(CURSOR_INTR)>(dlsym(lib_, "CURSOR_SETINTR"));
        ASSERT_NE(setintr, nullptr);
        // Must come before the first call(): with no interrupt call registered, both helpers
        // return without touching the shape.
        setintr(runtime_intr);
        functions_called.clear();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when lib_ may still be null.
        if (lib_) dlclose(lib_);
        bios::finish_frontend();
        machine::detach();
    }
    // at() throws for a name that was not bound, where operator[] would insert a null pointer and
    // call it.
    void call(const std::string& name) { table_.at(name)(); }
    static void set_shape(std::uint8_t start, std::uint8_t end) {
        bios::Regs r;
        r.ax = 0x0100, r.cx = static_cast<std::uint16_t>(start << 8 | end);
        bios::intr(0x10, r);
    }
    static std::uint16_t shape() {
        bios::Regs r;
        r.ax = 0x0300;
        bios::intr(0x10, r);
        return r.cx;
    }
    static void place(int row, int col) {
        bios::Regs r;
        r.ax = 0x0200, r.dx = static_cast<std::uint16_t>(row << 8 | col);
        bios::intr(0x10, r);
    }

    void* lib_ = nullptr;
    std::map<std::string, void (*)()> table_;
};

TEST_F(CursorHelpers, HideTwiceThenShowGivesTheShapeBack) {
    set_shape(0x06, 0x07);
    call("CURSOFF");
    EXPECT_TRUE(bios::cursor_hidden());
    EXPECT_EQ(shape(), 0x3607);
    call("CURSOFF");
    EXPECT_EQ(shape(), 0x3607);
    call("CURSON");
    EXPECT_FALSE(bios::cursor_hidden());
    EXPECT_EQ(shape(), 0x0607);
}

TEST_F(CursorHelpers, ShowClearsTheHighBitsOfTheStartLine) {
    struct Case {
        std::uint8_t start, end;
        std::uint16_t after;
    };
    // Only the low four bits of the start line survive: 0x3D becomes 0x0D, 0x20 becomes 0x00, 0xC5
    // becomes 0x05, and 0x0B stays. The end line is kept.
    for (Case c : {Case{0x3D, 0x0E, 0x0D0E}, Case{0x20, 0x07, 0x0007}, Case{0x0B, 0x0C, 0x0B0C},
                   Case{0xC5, 0x06, 0x0506}}) {
        set_shape(c.start, c.end);
        call("CURSON");
        EXPECT_EQ(shape(), c.after) << int(c.start);
        EXPECT_FALSE(bios::cursor_hidden());
    }
}

TEST_F(CursorHelpers, ReadsTheShapeFirstAndNeverMovesTheCursor) {
    place(12, 41);
    set_shape(0x06, 0x07);
    functions_called.clear();
    call("CURSOFF");
    call("CURSON");
    // Each helper reads with 03h and then sets with 01h. Function 02h, which would move the
    // cursor, must not appear.
    EXPECT_EQ(functions_called, (std::vector<std::uint8_t>{0x03, 0x01, 0x03, 0x01}));
    int row, col;
    bios::cursor_pos(row, col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 41);
}

} // namespace
