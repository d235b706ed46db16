// Cost of one XI_INTR write-character call (INT 10h function 9) beside writing
// the same cell into a plain array.
#include "base/XI000.h"
#include "platform/machine/machine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

// Three timing loops run under Google Benchmark. Both interrupt loops attach the machine before
// timing starts, then reload the registers in every pass, so nothing depends on what XI_INTR
// leaves in them. The array loop makes the same walk over the cells as the cursor loop, without a
// call.
static void BM_XiWriteChar(benchmark::State& state) {
    plat::machine::attach();
    REGBLOCK r;
    std::uint8_t ch = 'A';
    for (auto _ : state) {
        r.ax = static_cast<std::uint16_t>(0x0900 | ch);
        r.bx = 0x001E;
        r.cx = 1;
        XI_INTR(0x10, r);
        ch = static_cast<std::uint8_t>(ch == 'Z' ? 'A' : ch + 1);
    }
}
BENCHMARK(BM_XiWriteChar);

static void BM_XiSetCursorAndWrite(benchmark::State& state) {
    plat::machine::attach();
    REGBLOCK r;
    int cell = 0;
    for (auto _ : state) {
        r.ax = 0x0200;
        r.bx = 0;
        // Row goes in the high byte and column in the low byte: cell 165 is row 2, column 5, so dx
        // is 0x0205.
        r.dx = static_cast<std::uint16_t>((cell / 80) << 8 | (cell % 80));
        XI_INTR(0x10, r);
        r.ax = 0x0941;
        r.bx = 0x001E;
        r.cx = 1;
        XI_INTR(0x10, r);
        cell = (cell + 1) % 2000;
    }
}
BENCHMARK(BM_XiSetCursorAndWrite);

static void BM_PlainArrayCell(benchmark::State& state) {
    static std::array<std::uint8_t, 4000> page{};
    int cell = 0;
    std::uint8_t ch = 'A';
    for (auto _ : state) {
        page[2 * cell] = ch;
        page[2 * cell + 1] = 0x1E;
        // Without these two barriers the compiler could drop stores that nothing reads.
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
        cell = (cell + 1) % 2000;
        ch = static_cast<std::uint8_t>(ch == 'Z' ? 'A' : ch + 1);
    }
}
BENCHMARK(BM_PlainArrayCell);

BENCHMARK_MAIN();
