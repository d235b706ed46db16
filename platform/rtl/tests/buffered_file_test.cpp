// Typed files through their one window: the same bytes and results as record
// by record on the disk, whatever the order of reads, writes, seeks and cuts;
// the window written before EXEC, on every way out, and its write errors
// reported through the file variable.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/machine.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"
#include "platform/rtl/tests/rtl_testing.h"

namespace {

namespace rtl = plat::rtl;
using plat::testing::TempDir;
using rtl::OnIoError;

using plat::testing::run_program;

std::vector<std::uint8_t> record(std::size_t size, int n) {
    std::vector<std::uint8_t> r(size);
    for (std::size_t i = 0; i < size; ++i)
        r[i] = static_cast<std::uint8_t>(n * 31 + i);
    return r;
}

class BufferedFile : public ::testing::TestWithParam<std::size_t> {
  protected:
    TempDir tmp;
};

// Random operations beside a model of the file's bytes: every result, the
// position, the size and the bytes on the disk after close agree.
TEST_P(BufferedFile, AgreesWithTheFileAsAModel) {
    const std::size_t rs = GetParam();
    std::mt19937 rng(static_cast<unsigned>(rs));
    std::string model(3 * rs + 5, 'x'); // a partial last record too
    TempDir::write_file("WORK.DM", model);
    rtl::TypedFile f(rs, OnIoError::SetResult);
    f.assign("WORK.DM");
    ASSERT_TRUE(f.reset());
    std::size_t pos = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::size_t records = model.size() / rs;
        switch (rng() % 7) {
        case 0:
        case 1: { // read
            std::vector<std::uint8_t> got(rs);
            bool ok = f.read(got);
            if ((pos + 1) * rs > model.size()) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(f.io_result(), rtl::kReadPastEnd);
            } else {
                ASSERT_TRUE(ok) << step;
                EXPECT_EQ(std::string(got.begin(), got.end()), model.substr(pos * rs, rs)) << step;
                ++pos;
            }
            break;
        }
        case 2:
        case 3: { // write, sometimes a short record
            auto r = record(rng() % 4 ? rs : rs / 2 + 1, step);
            ASSERT_TRUE(f.write(r)) << step;
            r.resize(rs, 0);
            std::string bytes(r.begin(), r.end());
            if (model.size() < (pos + 1) * rs) model.resize((pos + 1) * rs);
            model.replace(pos * rs, rs, bytes);
            ++pos;
            break;
        }
        case 4:
        case 5: { // seek, near or far, sometimes past the end
            std::size_t to = rng() % 3 ? (pos + rng() % 5) % (records + 2) : rng() % (records + 2);
            bool ok = f.seek(static_cast<std::uint32_t>(to));
            if (to > records) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(f.io_result(), rtl::kReadPastEnd);
            } else {
                ASSERT_TRUE(ok);
                pos = to;
            }
            break;
        }
        case 6: // sometimes cut the file
            if (rng() % 8 == 0) {
                ASSERT_TRUE(f.truncate());
                model.resize(pos * rs);
            }
            break;
        }
        ASSERT_EQ(f.position(), pos) << step;
        ASSERT_EQ(f.size(), model.size() / rs) << step;
        ASSERT_EQ(f.eof(), pos >= model.size() / rs) << step;
    }
    f.close();
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(TempDir::read_file("WORK.DM"), model);
}

INSTANTIATE_TEST_SUITE_P(RecordSizes, BufferedFile, ::testing::Values(1, 7, 46, 5000, 40000));

TEST(BufferedFiles, WrittenBeforeExecAndTheChildsChangeSeenAfter) {
    TempDir tmp;
    plat::machine::attach();
    rtl::TypedFile f(8, OnIoError::SetResult);
    f.assign("LIST.DM");
    ASSERT_TRUE(f.rewrite());
    std::vector<std::uint8_t> first = record(8, 0);
    first[0] = 8; // the child appends a record of 8 bytes
    ASSERT_TRUE(f.write(first));
    ASSERT_TRUE(f.write(record(8, 1)));
    std::string tail = " LIST.DM";
    ASSERT_EQ(plat::dos::exec(RTL_EXEC_CHILD,
                              {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()},
                              std::nullopt),
              0);
    EXPECT_EQ(plat::dos::child_return_code(), 0);
    EXPECT_EQ(TempDir::read_file("COPY.DM").size(), 16u); // the child saw both records
    EXPECT_EQ(f.size(), 3u);                              // and this program the child's
    ASSERT_TRUE(f.seek(2));
    std::vector<std::uint8_t> got(8);
    ASSERT_TRUE(f.read(got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "CCCCCCCC");
    f.close();
    EXPECT_EQ(f.io_result(), 0);
}

// Records still in the window reach the disk on every way out of a program.
TEST(BufferedFiles, WrittenOnEveryWayOut) {
    TempDir tmp;
    struct Way {
        const char* name;
        int code;
        void (*leave)();
    };
    const Way ways[] = {
        {"END.DM", rtl::kExitNormal, [] {}},
        {"EXIT.DM", 4, [] { rtl::exit_program(4); }},
        {"ERROR.DM", rtl::kExitError, [] { rtl::error_exit("stop", 1, 0); }},
    };
    for (const Way& w : ways) {
        auto* f = new rtl::TypedFile(10); // not closed, destroyed only after the check
        int code = run_program([&] {
            f->assign(w.name);
            f->rewrite();
            for (int i = 0; i < 5; ++i)
                f->write(record(10, i));
            w.leave();
        });
        EXPECT_EQ(code, w.code) << w.name;
        EXPECT_EQ(TempDir::read_file(w.name).size(), 50u) << w.name;
        delete f;
    }
}

// Naming another file while one is open closes it with what it buffered.
TEST(BufferedFiles, AssignOnAnOpenFileKeepsWhatWasWritten) {
    TempDir tmp;
    rtl::TypedFile t(4, OnIoError::SetResult);
    t.assign("A.DM");
    ASSERT_TRUE(t.rewrite());
    ASSERT_TRUE(t.write(record(4, 1)));
    t.assign("B.DM");
    EXPECT_EQ(TempDir::read_file("A.DM").size(), 4u);
    rtl::TextFile x(OnIoError::SetResult);
    x.assign("A.TXT");
    ASSERT_TRUE(x.rewrite());
    ASSERT_TRUE(x.write_line("kept"));
    x.assign("B.TXT");
    EXPECT_EQ(TempDir::read_file("A.TXT"), "kept\r\n");
}

TEST(BufferedFiles, AWriteErrorShowsAtTheWriteThatFlushes) {
    TempDir tmp;
    rtl::TypedFile f(100, OnIoError::SetResult);
    f.assign("\\DEV\\FULL");
    ASSERT_TRUE(f.reset(plat::dos::Access::Write));
    EXPECT_TRUE(f.write(record(100, 1))); // into the window
    f.close();
    EXPECT_EQ(f.io_result(), rtl::kDiskFull);
    // Without the trap: the error exit, at the seek that writes the window.
    int code = run_program([] {
        rtl::TypedFile g(20000);
        g.assign("\\DEV\\FULL");
        g.reset(plat::dos::Access::Write);
        g.write(record(20000, 1));
        g.seek(0);
        g.write(record(20000, 2));
        g.write(record(20000, 3)); // outside the window
        ADD_FAILURE() << "the full disk was not reported";
    });
    EXPECT_EQ(code, rtl::kExitError);
    EXPECT_EQ(rtl::last_error_report(),
              "? Error: I/O error on \\DEV\\FULL  Error Code101, Status 0");
}

} // namespace
