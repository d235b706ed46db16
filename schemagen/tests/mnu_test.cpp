// mnu000: the mailbox token read in-process, and result slots written by a
// started program into its host's MAILBOX through the token.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "menu/MN004.h"
#include "schemagen/mnu000.h"
#include "tests/driver/driver.h"

namespace {

// Checks the mailbox token from two sides: the fixture tests set a token and write and read slots
// in this process, while the MnuSlots tests go through slots_after, which runs slothost and reads
// the bytes it dumped. In both, the mailbox is filled with AAh beforehand, so a written byte
// stands out and an untouched block can be proved whole.
class MnuToken : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::machine::detach();
        unsetenv("KORVELDIN_MACHINE");
        plat::machine::attach();
        ASSERT_TRUE(MN_NEWMAILBOX(box));
        bytes = plat::machine::at(box.at);
        std::memset(bytes, 0xAA, MN_MAILBOXSIZE);
    }
    void TearDown() override {
        // The token stays set between calls, so it is replaced before the mailbox it points at is
        // freed.
        MNU_SETMAILBOX("");
        MN_FREEMAILBOX(box);
        plat::machine::detach();
    }
    std::string token(const char* format, unsigned off_delta = 0) const {
        char t[32];
        std::snprintf(t, sizeof t, format, box.at.seg, box.at.off + off_delta);
        return t;
    }
    bool untouched() const {
        for (std::size_t i = 0; i < MN_MAILBOXSIZE; ++i)
            if (bytes[i] != 0xAA) return false;
        return true;
    }
    MAILBOX box;
    std::uint8_t* bytes = nullptr;
};

TEST_F(MnuToken, CharactersOneAndSixAreNotReadAndEitherCaseIsHex) {
    for (const char* f : {"M%04X:%04X", "x%04x/%04x", "?%04X %04x trailing"}) {
        // Without the refill, the bytes of the round before would satisfy the checks.
        std::memset(bytes, 0xAA, MN_MAILBOXSIZE);
        MNU_SETMAILBOX(token(f));
        MNU_PUTSLOT('1', "ABC");
        EXPECT_EQ(bytes[0], 3) << f;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1), 3), "ABC") << f;
        EXPECT_EQ(bytes[4], 0xAA) << f;
        std::string got;
        MNU_GETSLOT('1', got);
        EXPECT_EQ(got, "ABC") << f;
    }
}

TEST_F(MnuToken, ATokenNamingNoMailboxInsideTheSharedMemoryWritesNothing) {
    // Short, not hexadecimal, the vector table, and one that runs past the block.
    const std::string cases[] = {"", "M12", "MZZZZ:0000", "M0000:0000", token("M%04X:%04X", 16)};
    for (const std::string& t : cases) {
        MNU_SETMAILBOX(t);
        MNU_PUTSLOT('1', "X");
        // The preset text shows that a refused read clears its result rather than leaving it.
        std::string got = "unchanged";
        MNU_GETSLOT('1', got);
        EXPECT_EQ(got, "") << t;
        EXPECT_TRUE(untouched()) << t;
    }
    // A valid token after a bad one is taken.
    MNU_SETMAILBOX(token("M%04X %04X"));
    MNU_PUTSLOT('5', "Z");
    // Slots are 82 bytes apart, so slot 5 starts at 4 * 82 = 328, where its length byte lies.
    EXPECT_EQ(bytes[328], 1);
}

// Runs slothost, which starts mnuprobe with the token kind and the commands;
// returns the host's MAILBOX bytes (hex) after the probe ended.
std::string slots_after(const std::string& token_kind, const std::string& commands,
                        korv::test::Result* out = nullptr) {
    korv::test::RunSpec job;
    job.program = KORVELDIN_SLOTHOST;
    job.args = {KORVELDIN_MNUPROBE, token_kind};
    std::string word;
    // The added blank flushes the last word; blanks in a row give no empty words.
    for (char c : commands + " ") {
        if (c == ' ') {
            if (!word.empty()) job.args.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    korv::test::Result r = korv::test::run(job);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the started program must not write on standard error";
    const std::string text = r.file("MAILBOX.HEX");
    if (out) *out = r;
    // Two digits for each byte; the line with the exec result that follows them is cut off.
    return text.substr(0, 2 * MN_MAILBOXSIZE);
}

// n bytes of b as hexadecimal.
std::string hex(std::size_t n, const char* b = "AA") {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += b;
    return s;
}

TEST(MnuSlots, AStartedProgramWritesItsHostsSlotsThroughTheToken) {
    struct Case {
        std::string kind, commands, want;
    };
    // Each want covers 410 bytes: for 2=HI, 82 of slot 1, a length and two letters, then 325, and
    // 82 + 3 + 325 = 410. A text of 80 letters fits (50h = 80), while 81 letters, slot 0 and slot
    // 6 write nothing at all, not even a cut text.
    const std::vector<Case> cases = {
        {"good", "1=ABC", "03414243" + hex(406)}, {"odd", "1=ABC", "03414243" + hex(406)},
        {"good", "1=", "00" + hex(409)},          {"good", "2=HI", hex(82) + "024849" + hex(325)},
        {"good", "0=X 6=X 1#81", hex(410)},       {"good", "1#80", "50" + hex(80, "78") + hex(329)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slots_after(c.kind, c.commands), c.want) << c.kind << " " << c.commands;
}

TEST(MnuSlots, ATokenOutsideAnyMailboxWritesNothingAndSaysNothing) {
    for (const char* kind : {"ivt", "past", "short"})
        EXPECT_EQ(slots_after(kind, "1=ABC 5=Z"), hex(410)) << kind;
}

TEST(MnuSlots, ReadingASlotGivesItsText) {
    korv::test::Result r;
    // GOT.TXT can still be read here because the copied Result shares ownership of the work
    // folder.
    slots_after("good", "3=HELLO 3? 7?", &r);
    EXPECT_EQ(r.file("GOT.TXT"), "3:HELLO\n7:\n");
}

} // namespace
