// Tests of qa01: the LDS file reader and writer, in-process on texts: the exact
// round trip, the reader's syntax, the malformed-file codes and the mends
// (header count raised, long lines, link renumbering by map).
#include "ldssync/qa00.h"
#include "ldssync/qa01.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines joined with CR LF, as the writer ends them.
std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    // The last element gets an ending too, so the empty string that closes kSample stands for a
    // bare CR LF after the star line.
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// A diagram as the writer puts it out (variant A, version "LDA 3.0").
const std::vector<std::string> kSample = {
    "KORVELDIN LDS diagram ORDERS",
    "Ver: LDA 3.0 (graphics editor)",
    "0,0,0,0",
    "0,0.0,0.0",
    "4",
    "/",
    "I 0,0,1000,2000,341,170,1,<ENTITY>",
    "I 1,1,2000,2000,341,170,2,<OP MASTER>",
    "I 2,5,0,1,341,170,3,<OPT RELATIONSHIP (EXC M)>",
    "I 4,8,1,1,341,170,5,<RELATIONSHIP (EXC M & EXC D)>",
    "/",
    "L 0,2,0,1,3,1341,2085,2000,2085",
    "L 1,4,1,1,3,2341,2085,2000,2085",
    "/",
    "N 0,1009,2085,0,-1,5,<CUSTOMER>,A",
    "N 1,2009,2085,1,-1,18,<CUSTOMER>,A",
    "N 2,2009,2018,1,-1,19,<ORDER>,B",
    "N 3,1500,2300,2,0,86,<PLACES>,C",
    "N 4,1600,2300,2,0,87,<1>,E",
    "N 5,2600,2300,4,1,150,<AMENDS>,C",
    "N 6,2700,2300,4,1,152,<2>,E",
    "N 7,2800,2300,4,1,151,<3>,D",
    "N 8,100,100,-3,-1,-1,<A note on the diagram>,$",
    "/",
    "*",
    "",
};

// The reader and writer share global state (LDSHEADER, ITEMTABLE, DIAGBOUNDS, FREELABELS), so the
// fixture sets the configuration before a test and clears the diagram after it.
class Qa01 : public ::testing::Test {
  protected:
    void SetUp() override { qa_setconfig('A', "VER LDA 3.0"); }
    void TearDown() override { qa_cleardiagram(); }

    // Hands back the fault code alone, 0 for success. The diagram itself stays in the globals,
    // where the tests inspect it and qa_formatlds picks it up.
    static int parse(const std::string& text) { return qa_parselds(qa_textlines(text)).code; }
};

TEST_F(Qa01, WriterOutputReadsBackByteForByte) {
    const std::string text = crlf(kSample);
    ASSERT_EQ(parse(text), 0);
    // Equality holds only because kSample is already in the writer's own form: labels grouped by
    // item, numbers running from 0 and type words that agree with the type numbers.
    EXPECT_EQ(qa_formatlds(), text);
}

TEST_F(Qa01, ReaderBuildsTheDiagram) {
    ASSERT_EQ(parse(crlf(kSample)), 0);
    EXPECT_EQ(LDSHEADER.line1, "KORVELDIN LDS diagram ORDERS");
    EXPECT_EQ(LDSHEADER.H, 4);
    ASSERT_TRUE(ITEMTABLE[2]);
    EXPECT_EQ(ITEMTABLE[2]->type, 5);
    EXPECT_EQ(ITEMTABLE[2]->pos1, 0);
    EXPECT_EQ(ITEMTABLE[2]->pos2, 1);
    EXPECT_EQ(ITEMTABLE[2]->history, 3);
    ASSERT_EQ(ITEMTABLE[2]->links.size(), 1u);
    EXPECT_EQ(ITEMTABLE[2]->links[0].x1, 1341);
    ASSERT_TRUE(ITEMTABLE[2]->mmark);
    // Label kind E fills mmark and kind D fills dmark. Item 2 has just an E label, so its dmark
    // stays empty.
    EXPECT_EQ(ITEMTABLE[2]->mmark->mark, '1');
    EXPECT_FALSE(ITEMTABLE[2]->dmark);
    EXPECT_FALSE(ITEMTABLE[3]);
    ASSERT_TRUE(ITEMTABLE[1]->line2);
    // Kind A is the first name line and kind B the second.
    EXPECT_EQ(ITEMTABLE[1]->line2->text, "ORDER");
    // Bounds: the two boxes, the link points and every item label with its names cell.
    EXPECT_EQ(DIAGBOUNDS.entities, 2);
    // The free label at (100, 100) does not widen the bounds; otherwise both minima would be 100.
    EXPECT_EQ(DIAGBOUNDS.minX, 1000);
    EXPECT_EQ(DIAGBOUNDS.minY, 2000);
    // The label furthest right starts at x 2800, and its names cell adds 682.
    EXPECT_EQ(DIAGBOUNDS.maxX, 2800 + 682);
    EXPECT_EQ(DIAGBOUNDS.maxY, 2300 + 67);
    EXPECT_EQ(FREELABELS.size(), 1u);
}

TEST_F(Qa01, FreeLabelsComeOutInReverseOrder) {
    std::vector<std::string> in = kSample;
    // Element 23 is the slash that closes the N section, so the new note goes in right after the
    // first one.
    in.insert(in.begin() + 23, "N 9,200,200,-3,-1,-1,<Second note>,$");
    ASSERT_EQ(parse(crlf(in)), 0);
    std::vector<std::string> out = kSample;
    out.insert(out.begin() + 22, "N 8,200,200,-3,-1,-1,<Second note>,$");
    // Label numbers follow the position in the output, not the number read: the note that came in
    // as 8 leaves as 9.
    out[23] = "N 9,100,100,-3,-1,-1,<A note on the diagram>,$";
    EXPECT_EQ(qa_formatlds(), crlf(out));
}

TEST_F(Qa01, RecordsSplitSharedOrPaddedReadTheSame) {
    // LF only, empty lines, records split over lines and sharing lines, lower-case
    // words and punctuation between records, numbers not separated.
    const std::string text = "KORVELDIN LDS diagram ORDERS\n"
                             "\n"
                             "Ver: LDA 3.0 (graphics editor)\n"
                             "0,0,0,0\n"
                             "\n"
                             "0,0.0,0.0\n"
                             "4\n"
                             "/\n"
                             "I 0,0,1000\n"
                             "2000,341,170,1,<ENTITY>I 1,1,2000,2000,341,170,2,\n"
                             "\n"
                             "   <OP MASTER> i am skipped; I 2,5,0,1,341,170,3\n"
                             ",<whatever>\n"
                             "I 4,8,1,1,341,170,5,<x>\n"
                             "/ L 0,2,0,1,3,1341,2085,2000,2085 L 1,4,1,1,3,2341,2085,2000\n"
                             "2085 /\n"
                             "N 0,1009,2085,0,-1,5,<CUSTOMER>, A N 1,2009,2085,1,-1,18,\n"
                             "<CUSTOMER>,\n"
                             "A\n"
                             "N 2 2009 2018 1 -1 19 <ORDER> B\n"
                             "N 3,1500,2300,2,0,86,<PLACES>,C N 4,1600,2300,2,0,87,<1>,E\n"
                             "N 5,2600,2300,4,1,150,<AMENDS>,C\n"
                             "N 6,2700,2300,4,1,152,<2>,E\n"
                             "N 7,2800,2300,4,1,151,<3>,D\n"
                             "N 8,100,100,-3,-1,-1,\n"
                             "<A note on the diagram>,$\n"
                             "/\n"
                             "\n"
                             "*\n";
    ASSERT_EQ(parse(text), 0);
    // The type words are not kept from the input. Item 2 was read with "whatever" and is written
    // with the words for its type 5, so the output equals the sample.
    EXPECT_EQ(qa_formatlds(), crlf(kSample));
}

// A minus sign ends the number before it and starts the next, so "2000-17" supplies both x2 and y2
// without a comma.
TEST_F(Qa01, DigitsThenMinusAreTwoNumbers) {
    std::vector<std::string> in = kSample;
    in[11] = "L 0,2,0,1,3,1341,2085,2000-17";
    ASSERT_EQ(parse(crlf(in)), 0);
    EXPECT_EQ(ITEMTABLE[2]->links[0].x2, 2000);
    EXPECT_EQ(ITEMTABLE[2]->links[0].y2, -17);
}

// ---- Malformed files against the fatal codes --------------------------------

struct Bad {
    // Printed when the case fails, to tell the table's entries apart.
    const char* what;
    int line; // line of kSample to replace (0-based), -1 none
    // Takes the place of the whole line; it may hold a CR LF of its own and so become two lines.
    const char* with;
    // The fault code that the parse has to return.
    int code;
};

// Adding the parameter interface to Qa01 gives each table entry the same set-up and clearing as
// the plain tests.
class Malformed : public Qa01, public ::testing::WithParamInterface<Bad> {};

TEST_P(Malformed, GivesItsCode) {
    const Bad& b = GetParam();
    std::vector<std::string> in = kSample;
    // One line is changed per case and the rest of the sample stays valid, so the code can be put
    // down to that line.
    if (b.line >= 0) in[b.line] = b.with;
    std::string text = crlf(in);
    EXPECT_EQ(parse(text), b.code) << b.what;
}

// Several entries sit just past a limit: index 4096, the values 32768 and -32768, and a version
// that starts one column too early or too late. In the last entry the star line becomes empty, so
// only empty lines follow the closing slash and the reader runs into the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Codes, Malformed,
    ::testing::Values(
        Bad{"version at column 5", 1, "Ver:LDA 3.0", 200},
        Bad{"version at column 7", 1, "Ver:  LDA 3.0", 200},
        Bad{"another version", 1, "Ver: LDC 3.0", 200}, Bad{"short line 2", 1, "Ver", 200},
        Bad{"second I record for an index", 8, "I 0,5,0,1,341,170,3,<OPT RELATIONSHIP>", 8},
        Bad{"I index 4096", 8, "I 4096,5,0,1,341,170,3,<X>", 9},
        Bad{"I index -1", 8, "I -1,5,0,1,341,170,3,<X>", 9},
        Bad{"label for index 4096", 14, "N 0,1009,2085,4096,-1,5,<CUSTOMER>,A", 9},
        Bad{"label for index -2", 14, "N 0,1009,2085,-2,-1,5,<CUSTOMER>,A", 9},
        Bad{"label for an empty index", 14, "N 0,1009,2085,3,-1,5,<CUSTOMER>,A", 9},
        Bad{"link for an empty index", 11, "L 0,3,0,1,3,1341,2085,2000,2085", 9},
        Bad{"link on an entity", 11, "L 0,1,0,1,3,1341,2085,2000,2085", 9},
        Bad{"name line on a relationship", 17, "N 3,1500,2300,2,0,86,<PLACES>,A", 9},
        Bad{"name label on an entity", 14, "N 0,1009,2085,0,-1,5,<CUSTOMER>,C", 9},
        Bad{"mark on an entity", 14, "N 0,1009,2085,0,-1,5,<C>,E", 9},
        Bad{"label kind F", 14, "N 0,1009,2085,0,-1,5,<CUSTOMER>,F", 9},
        Bad{"text without >", 6, "I 0,0,1000,2000,341,170,1,<ENTITY", 9},
        Bad{"> on the next line", 6, "I 0,0,1000,2000,341,170,1,<ENTITY\r\n>", 9},
        Bad{"lone minus", 11, "L 0,2,0,1,3,1341,2085,-,2085", 10},
        Bad{"32768", 11, "L 0,2,0,1,3,1341,2085,32768,2085", 10},
        Bad{"-32768", 11, "L 0,2,0,1,3,1341,2085,-32768,2085", 10},
        Bad{"very long number", 11, "L 0,2,0,1,3,1341,2085,99999999999999999999,2085", 10},
        Bad{"unexpected key in the I section", 7, "X 1,1,2000,2000,341,170,2,<OP MASTER>", 8},
        Bad{"an L record among the N records", 15, "L 1,4,1,1,3,2341,2085,2000,2085", 8},
        Bad{"something after H on line 5", 4, "4 ", 8},
        Bad{"no line after the last /", 24, "", 6}));

TEST_F(Qa01, EndOfFileInsideARecordIs6) {
    EXPECT_EQ(parse(crlf({"a", "Ver: LDA 3.0", "0", "0", "1", "/", "I 0,0,10"})), 6);
    EXPECT_EQ(parse(""), 6);
    EXPECT_EQ(parse(crlf({"a", "Ver: LDA 3.0", "0", "0"})), 6);
}

TEST_F(Qa01, NoEntitiesIs99AfterTheWholeFile) {
    // The four slashes close the header and the I, L and N sections, so this is a complete file
    // with nothing in it.
    EXPECT_EQ(parse(crlf({"a", "Ver: LDA 3.0", "0", "0", "0", "/", "/", "/", "/", "*", ""})), 99);
    // A relationship does not count as an entity, even when it is the only item and both its ends
    // name index 0.
    EXPECT_EQ(parse(crlf({"a", "Ver: LDA 3.0", "0", "0", "0", "/",
                          "I 0,2,0,0,341,170,1,<RELATIONSHIP>", "/", "/", "/", "*", ""})),
              99);
    // Read completely first: a later fault still wins over the missing entities.
    EXPECT_EQ(parse(crlf({"a", "Ver: LDA 3.0", "0", "0", "0", "/", "/", "/", "N 0,-", "/", "*"})),
              10);
}

TEST_F(Qa01, AReadErrorIs5) {
    std::size_t calls = 0;
    LdsLineSource failing = [&calls](std::string& l) {
        if (calls == 9) return 5;
        l = kSample[calls++];
        return 0;
    };
    EXPECT_EQ(qa_parselds(failing).code, 5);
}

TEST_F(Qa01, FaultTextsAreTheFatalOnes) {
    // The second line "b" carries no version, so the parse stops there and the shortness of the
    // text does not matter.
    auto fault = qa_parselds(qa_textlines(crlf({"a", "b"})));
    EXPECT_EQ(fault.code, 200);
    EXPECT_STREQ(fault.text, "Cannot continue - Diagram version number mismatch");
    fault = qa_parselds(qa_textlines(""));
    EXPECT_STREQ(fault.text, "End of file found unexpectedly while reading LDS file.");
    std::vector<std::string> in = kSample;
    // Without its closing bracket the type text is a fault of code 9, which has the general text
    // for a malformed file.
    in[6] = "I 0,0,1000,2000,341,170,1,<ENTITY";
    EXPECT_STREQ(qa_parselds(qa_textlines(crlf(in))).text, "LDS file is malformed");
}

// ---- Mends ------------------------------------------------------------------

TEST_F(Qa01, HeaderCountBelowTheHighestIndexIsRaised) {
    // The sample's highest item index is 4, so a count of 0, -7 or 2 is lifted to 4 rather than
    // refused.
    for (const char* h : {"0", "-7", "2"}) {
        std::vector<std::string> in = kSample;
        in[4] = h;
        ASSERT_EQ(parse(crlf(in)), 0) << h;
        EXPECT_EQ(LDSHEADER.H, 4) << h;
    }
    std::vector<std::string> in = kSample;
    // A count above the highest index is kept: 300 is not lowered to 4.
    in[4] = "300";
    ASSERT_EQ(parse(crlf(in)), 0);
    EXPECT_EQ(LDSHEADER.H, 300);
}

TEST_F(Qa01, LongLinesOfTheWriterReadBack) {
    // A 50-character free label at extreme coordinates with a label number over
    // 100: the writer's longest kind of line, well past 80 characters.
    std::vector<std::string> in = kSample;
    const std::string note(50, 'Z');
    in[22] = "N 100,-32767,-32767,-3,-1,-1,<" + note + ">,$";
    // Guards the test itself: the line comes to 83 characters, and one of 80 or fewer would prove
    // nothing about long lines.
    ASSERT_GT(in[22].size(), 80u);
    ASSERT_EQ(parse(crlf(in)), 0);
    ASSERT_EQ(FREELABELS.size(), 1u);
    EXPECT_EQ(FREELABELS[0].text, note);
    std::string out = qa_formatlds();
    // The label came in as number 100 and goes out as 8, since the labels 0 to 7 of the items are
    // written before it.
    EXPECT_NE(out.find("N 8,-32767,-32767,-3,-1,-1,<" + note + ">,$\r\n"), std::string::npos);
    // Parses over the diagram still in the globals. Equal output afterwards shows that the second
    // parse replaces the first diagram instead of adding to it.
    EXPECT_EQ(parse(out), 0);
    EXPECT_EQ(qa_formatlds(), out);
}

TEST_F(Qa01, BoundsPastSixteenBitsStayExact) {
    std::vector<std::string> in = kSample;
    // The coordinates fit in 16 bits by themselves; it is the added names cell that passes 32767,
    // giving 33382 and 32817.
    in[21] = "N 7,32700,32750,4,1,151,<3>,D";
    ASSERT_EQ(parse(crlf(in)), 0);
    EXPECT_EQ(DIAGBOUNDS.maxX, 32700 + 682);
    EXPECT_EQ(DIAGBOUNDS.maxY, 32750 + 67);
}

TEST_F(Qa01, OverlongTextsAreCutToTheirRecords) {
    std::vector<std::string> in = kSample;
    in[14] = "N 0,1009,2085,0,-1,5,<ABCDEFGHIJKLMNOPQRST>,A";
    in[17] = "N 3,1500,2300,2,0,86,<" + std::string(40, 'P') + ">,C";
    ASSERT_EQ(parse(crlf(in)), 0);
    // A name line keeps 15 of the 20 characters and a name label 30 of the 40; the excess is
    // dropped without a fault.
    EXPECT_EQ(ITEMTABLE[0]->line1->text, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(ITEMTABLE[2]->name->text, std::string(30, 'P'));
}

TEST_F(Qa01, LinksRenumberThroughAMapPerRelationship) {
    // Relationship 2 has links read as 1 then 0; its name label belongs to link 1
    // and its mark to link 0. Relationship 4 has a label for link 7, which it has
    // not; relationship 5 has no links at all.
    const std::string text = crlf({"h",
                                   "Ver: LDA 3.0",
                                   "0,0,0,0",
                                   "0,0.0,0.0",
                                   "5",
                                   "/",
                                   "I 0,0,1000,2000,341,170,1,<ENTITY>",
                                   "I 1,0,2000,2000,341,170,2,<ENTITY>",
                                   "I 2,4,0,1,341,170,3,<RELATIONSHIP (EXC M)>",
                                   "I 4,2,1,0,341,170,4,<RELATIONSHIP>",
                                   "I 5,2,0,0,341,170,6,<RELATIONSHIP>",
                                   "/",
                                   "L 1,2,0,1,3,1,1,2,2",
                                   "L 0,2,0,1,3,3,3,4,4",
                                   "L 0,4,1,0,3,5,5,6,6",
                                   "L 9,4,1,0,3,7,7,8,8",
                                   "/",
                                   "N 0,10,10,2,1,62,<NAMED>,C",
                                   "N 1,20,20,2,0,63,<2>,E",
                                   "N 2,30,30,4,7,29,<OTHER>,C",
                                   "N 3,40,40,5,3,29,<LONE>,C",
                                   "/",
                                   "*",
                                   ""});
    ASSERT_EQ(parse(text), 0);
    const std::string out = qa_formatlds();
    // Links go out item by item, in the order read within an item, with one numbering through the
    // file. Item 2 takes 0 and 1, so the links 0 and 9 of item 4 become 2 and 3.
    EXPECT_NE(out.find("L 0,2,0,1,3,1,1,2,2\r\nL 1,2,0,1,3,3,3,4,4\r\n"
                       "L 2,4,1,0,3,5,5,6,6\r\nL 3,4,1,0,3,7,7,8,8\r\n/\r\n"),
              std::string::npos)
        << out;
    // The label pointed to link 1, which was read first and is now link 0. Both items have a link
    // 0 in the input, so a reference is looked up among its own item's links.
    EXPECT_NE(out.find("N 0,10,10,2,0,62,<NAMED>,C\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("N 1,20,20,2,1,63,<2>,E\r\n"), std::string::npos) << out;
    // A reference to no link of its own item goes to the item's first link; with
    // no links it is -1.
    EXPECT_NE(out.find("N 2,30,30,4,2,29,<OTHER>,C\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("N 3,40,40,5,-1,29,<LONE>,C\r\n"), std::string::npos) << out;
}

TEST_F(Qa01, VariantCWritesItsBoxHeight) {
    qa_setconfig('C', "VER LDC 3.0");
    std::vector<std::string> in = kSample;
    in[1] = "Ver: LDC 3.0";
    ASSERT_EQ(parse(crlf(in)), 0);
    EXPECT_EQ(DIAGBOUNDS.minY, 2000);
    // The record was read with height 170 but is written with 189: the writer takes the box size
    // from the configuration, not from the input.
    EXPECT_NE(qa_formatlds().find("I 0,0,1000,2000,341,189,1,<ENTITY>\r\n"), std::string::npos);
}

// Runs without the fixture and leaves variant C set, which does no harm to the Qa01 tests because
// their SetUp chooses again.
TEST(Qa00, ConfigurationLine) {
    // The variant is the letter right after "VER LD". The match is exact, so a leading blank,
    // lower case, a missing letter or a letter such as B gives 0.
    EXPECT_EQ(qa_configvariant("VER LDA 3.0"), 'A');
    EXPECT_EQ(qa_configvariant("VER LDC"), 'C');
    EXPECT_EQ(qa_configvariant("VER LDB 3.0"), 0);
    EXPECT_EQ(qa_configvariant(" VER LDA"), 0);
    EXPECT_EQ(qa_configvariant("VER LD"), 0);
    EXPECT_EQ(qa_configvariant("ver lda"), 0);
    qa_setconfig('A', "VER LDA");
    // The version is what follows "VER ", here without a number.
    EXPECT_EQ(EDITORCONFIG.version, "LDA");
    EXPECT_EQ(EDITORCONFIG.entityh, 170);
    qa_setconfig('C', "VER LDC 4.1 extra");
    // The rest of the line is kept whole, including words after the number.
    EXPECT_EQ(EDITORCONFIG.version, "LDC 4.1 extra");
    EXPECT_EQ(EDITORCONFIG.entityh, 189);
    EXPECT_EQ(EDITORCONFIG.opmash, 189);
    EXPECT_EQ(EDITORCONFIG.gapy, 189);
    // The variants differ in their heights; the names cell is 682 wide in variant A's bounds as
    // well.
    EXPECT_EQ(EDITORCONFIG.cellw, 682);
}

} // namespace
