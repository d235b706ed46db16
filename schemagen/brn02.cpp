// brn02: ADD RECORD blocks with record id, location mode, area and storage
// clauses, the VIA-set check, and the element lines with their level, picture,
// REDEFINES and KEY checks.
#include "schemagen/brn02.h"

#include <array>
#include <charconv>

#include "basex/cox000.h"
#include "platform/dbm/layout.h"
#include "schemagen/brn01.h"

namespace layout = plat::dbm::layout;

namespace {

// ---- Record section ------------------------------------------------------------

// Whether the record r (current member of PDRECS) may be stored VIA set s (as
// stored).
void viacheck(BRNTEXTFILE& file, const std::string& r, const std::string& s) {
    // Walks the PDRTO members of the current record. A direct match counts when the set has an
    // owner that is not of type BLOB. For a set whose owner is a BLOB record, the first PDRTO
    // member of that BLOB record is compared instead. Example: S1 leads to BLOB record B and S2
    // leads from B to the record. VIA S1 is accepted and VIA S2 is refused.
    bool found = false;
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"), {0, 255}, 1270);
    while (st == 0 && !found) {
        // The set name has to be read before the owner is found, because the same helper then
        // reads PDRTYPE from the owner record.
        const std::string name = BRN_CURRENTITEM("PDSNAME", layout::kPdName, 1280);
        const bool owned = DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDRTO"), {0, 255}, 1290) == 0;
        const std::string type =
            owned ? BRN_CURRENTITEM("PDRTYPE", layout::kPdrTypeLen, 1300) : std::string();
        found = name == s;
        // Nor is a set without an owner record (the set section reports it).
        if (!owned && found) {
            found = false;
            break;
        }
        if (type == "BLOB") {
            // The set into a BLOB record is no place to store a record.
            if (found) {
                found = false;
                break;
            }
            // The step to the BLOB record's own PDRTO members moves the position in PDRTO. The key
            // saved here brings the walk back to its member, so that the next-member call goes on
            // in the right place.
            DBKEY saved = 0;
            DBCHECKX(DML_GETMEMBERDBKEY("PDRTO", saved), {0}, 1310);
            if (DBCHECKX(DML_FIRSTUNDERCURRENT("PDRTO"), {0, 255}, 1320) == 0)
                found = BRN_MEMBERITEM("PDSNAME,PDRTO", layout::kPdName, 1330) == s;
            DBCHECKX(DML_FINDMEMBERBYDBKEY("PDRTO", saved), {0}, 1340);
        }
        // On a match the walk stays where it is and the loop ends through found. Status 255 ends
        // it when no members are left.
        if (!found) st = DBCHECKX(DML_FINDNEXTMEMBER("PDRTO"), {0, 255}, 1350);
    }
    if (found) return;
    BRN_ERROR("Record " + r + " specified as access VIA set " + BRN_IDMSNAME(s) +
              " which is not a valid owner.");
    file.write_line("*   INVALID VIA SET");
}

// Writes the location clause first and checks it afterwards, so a note line starting with an
// asterisk stands directly below the clause it is about. Names are looked up as stored and written
// through BRN_IDMSNAME. A mode other than VIA, DIRECT, DIR or CALC writes no location line.
void location(BRNTEXTFILE& file, const std::string& r, const BRNOPTIONS& opt) {
    const std::string loc = opt.sized("IDRLOC");
    if (loc == "VIA") {
        const std::string s = opt.get("IDRVSET");
        if (s.empty()) {
            BRN_ERROR("Record " + r + " is specified as access VIA, but no SET name was given.");
            file.write_line("*   NO VIA SET SPECIFIED");
            // Leaving here also skips the displacement, which would have no VIA clause to belong
            // to. A set that is named but not found still gets its displacement line.
            return;
        }
        file.write_line("    LOCATION MODE IS VIA " + BRN_IDMSNAME(s) + " SET");
        const plat::rtl::PStr<layout::kPdName> key(s);
        // The search runs in the PDSETS of the current schema, which BRN_RECORDSECTION selects
        // before it starts on the records.
        if (DBCHECKX(DML_FINDBYSORTKEY("PDSETS", key.bytes()), {0, 22, 255}, 1410) != 0) {
            BRN_ERROR("Record " + r + " is specified as access VIA SET " + BRN_IDMSNAME(s) +
                      " which does not exist.");
            file.write_line("*   SET DOES NOT EXIST");
        } else {
            viacheck(file, r, s);
        }
        const std::string disp = opt.get("IDRVDISP");
        if (!disp.empty()) file.write_line("        DISPLACEMENT " + disp + " PAGES");
    } else if (loc == "DIRECT" || loc == "DIR") {
        file.write_line("    LOCATION MODE IS DIRECT");
    } else if (loc == "CALC") {
        // With CALC the option IDRVSET holds the name of the key element, not of a set.
        const std::string e = opt.get("IDRVSET");
        if (!e.empty()) {
            file.write_line("    LOCATION MODE IS CALC USING " + BRN_IDMSNAME(e));
            bool found = false;
            // Selecting the elements of this record first limits the name search to them. A record
            // without elements gives 255, so found stays false and the key is reported as
            // undefined.
            if (DBCHECKX(DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS"), {0, 255}, 1420) == 0) {
                const plat::rtl::PStr<layout::kPdName> value(e);
                found = DBCHECKX(DML_FINDFIRSTWITH("PDGNAME,PDGROUPS", value.bytes()), {0, 255},
                                 1430) == 0;
            }
            if (!found) {
                BRN_ERROR("Record " + r + " is specified as access CALC, with key " +
                          BRN_IDMSNAME(e) + " which is not defined in this record.");
                file.write_line("*   CALC ELEMENT DOES NOT EXIST");
            }
        } else {
            BRN_ERROR("Record " + r +
                      " is specified as access CALC, but no ELEMENT name was given.");
            file.write_line("    LOCATION MODE IS CALC");
            file.write_line("*   NO CALC ELEMENT SPECIFIED");
        }
        // A CALC record gets a DUPLICATES clause in every case, even without a key element. A
        // missing or unknown code is reported as an error and written as NOT ALLOWED.
        const std::string dup = opt.get("IDRDUP");
        if (dup == "DF") {
            file.write_line("        DUPLICATES ARE FIRST");
        } else if (dup == "DL") {
            file.write_line("        DUPLICATES ARE LAST");
        } else if (dup == "DN") {
            file.write_line("        DUPLICATES ARE NOT ALLOWED");
        } else {
            BRN_ERROR("Record " + r +
                      " is specified as access CALC, but DUPLICATES specifier is missing or "
                      "invalid. Assuming NOT ALLOWED.");
            file.write_line("*   TAKING DEFAULT FOR DUPLICATES");
            file.write_line("        DUPLICATES ARE NOT ALLOWED");
        }
    }
}

// Writes one ADD RECORD statement from the options of the current PDRECS member, closed by the
// period line at the end. With structure set, the statement shares the record's structure, the DEL
// line goes to structfile and a second ADD line to tempfile, where the caller then puts the
// element lines.
void record_block(BRNTEXTFILE& file, const std::string& r, bool structure, BRNTEXTFILE& structfile,
                  BRNTEXTFILE& tempfile) {
    const BRNOPTIONS opt("PDRECS", "record " + r);
    file.write_line("ADD RECORD NAME IS " + r);
    if (structure) {
        file.write_line("    SHARE STRUCTURE OF RECORD " + r);
        structfile.write_line("DEL RECORD NAME IS " + r + ".");
        tempfile.write_line("ADD RECORD NAME IS " + r + ".");
    }
    // A record without an id gets AUTO, so the RECORD ID clause is never left out.
    const std::string id = opt.sized("IDRECID");
    file.write_line("    RECORD ID IS " + (id.empty() ? std::string("AUTO") : id));
    location(file, r, opt);
    const std::string area = opt.get("IDRAREA");
    if (!area.empty()) {
        file.write_line("    WITHIN AREA " + BRN_IDMSNAME(area));
        if (!BRN_AREAEXISTS(area)) {
            BRN_ERROR("Record " + r + " is specified as WITHIN AREA " + BRN_IDMSNAME(area) +
                      " which does not exist.");
            file.write_line("*   AREA DOES NOT EXIST");
        }
        // The page text qualifies the WITHIN AREA clause, so it is read and written only when an
        // area is given.
        const std::string page = opt.get("IDRPAGE");
        if (!page.empty()) file.write_line("        " + page);
    }
    const std::string t = opt.get("IDRSTYPE");
    const std::string m = opt.get("IDRMINR");
    // FC fixes the minimum root length. With type FC and a stored value of 100, the CONTROL LENGTH
    // line is written, the 100 is dropped with a warning and a note follows. With any other type
    // the 100 would be written as it stands.
    if (t == "FC") {
        file.write_line("    MINIMUM ROOT LENGTH IS CONTROL LENGTH");
        if (!m.empty() && m != "CONTROL LENGTH") {
            BRN_WARNING("Record " + r +
                        " is specified as storage type FC, which implies MINIMUM ROOT LENGTH IS "
                        "CONTROL LENGTH. Ignoring user supplied value.");
            file.write_line("*   MINIMUM ROOT LENGTH USER DATA IGNORED");
        }
    } else if (!m.empty()) {
        file.write_line("    MINIMUM ROOT LENGTH IS " + m);
    }
    const std::string f = opt.get("IDRMINF");
    if (!f.empty()) file.write_line("    MINIMUM FRAGMENT LENGTH IS " + f);
    // Both compressed storage types need the three calls: compression before the record is stored
    // or modified, and decompression after it is read.
    if (t == "FC" || t == "VC") {
        file.write_line("    CALL IDMSCOMP BEFORE STORE");
        file.write_line("    CALL IDMSCOMP BEFORE MODIFY");
        file.write_line("    CALL IDMSDCOM AFTER GET");
    }
    file.write_line("    .");
}

} // namespace

// Walks the schema's PDRECS members and writes a block with element lines for those of type
// RECORD. Members of other types, such as BLOB, are passed over. The walk depends on the position
// in PDRECS, so whatever is called in the loop must leave it on the same member.
void BRN_RECORDSECTION(BRNTEXTFILE& file, std::string_view schema, bool structure,
                       BRNTEXTFILE& structfile, BRNTEXTFILE& tempfile) {
    BRN_STATUS("Processing RECORD details ...");
    BRN_FINDSCHEMA(schema, 1360);
    // These two calls select the schema's records and sets; their results are not needed here. An
    // empty set gives 255, which is accepted, and the first-member call below then meets the same
    // status and the loop does not start.
    DBCHECKX(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), {0, 255}, 1370);
    DBCHECKX(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES"), {0, 255}, 1380);
    DMLSTATUS st = DBCHECKX(DML_FINDFIRSTMEMBER("PDRECS"), {0, 255}, 1390);
    while (st != 255) {
        std::array<std::uint8_t, layout::kPdRecordSize> rec{};
        DBCHECKX(DML_GETCURRENT(rec), {0}, 1400);
        const std::string r = BRN_IDMSNAME(BRN_TEXTAT(rec, layout::kPdrName));
        if (BRN_TEXTAT(rec, layout::kPdrType) == "RECORD") {
            if (r.empty()) {
                BRN_ERROR("Record with no name!");
            } else {
                BRN_PROGRESS("Processing RECORD " + r);
                // All three files are told which record is in hand, because record_block may write
                // to each of them.
                for (BRNTEXTFILE* f : {&file, &structfile, &tempfile})
                    f->setobject("record " + r);
                DBKEY key = 0;
                // The key is taken before the element lines are written, because BRN_ELEMENTLINES
                // finds the schema again and needs the key to get back to this record.
                DBCHECKX(DML_GETMEMBERDBKEY("PDRECS", key), {0}, 1400);
                record_block(file, r, structure, structfile, tempfile);
                // With structure set, the elements belong below the ADD line in tempfile, since
                // the main file only refers to the shared structure.
                BRN_ELEMENTLINES(structure ? tempfile : file, schema, r, key);
            }
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDRECS"), {0, 255}, 1440);
    }
    // The DEL lines are all written: the temporary's lines follow them.
    if (structure) tempfile.reportheld(structfile.lines());
}

// ---- Element lines -----------------------------------------------------------------

namespace {

// The level of an IDGLEVL text; false when it is not an integer.
bool level_of(const std::string& text, int& level) {
    // Blanks are trimmed at both ends, but no other white space. A text of blanks alone is no
    // level.
    std::size_t from = 0, to = text.size();
    while (from < to && text[from] == ' ')
        ++from;
    while (to > from && text[to - 1] == ' ')
        --to;
    if (from == to) return false;
    const char* b = text.data() + from;
    const char* e = text.data() + to;
    // from_chars does not accept a plus sign, so one is skipped here: " +05 " gives 5.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, level);
    // The whole text must be used up. For "5A" the conversion succeeds and stops at the A, so the
    // result is false although level has already been set to 5.
    return ec == std::errc{} && p == e;
}

// The level of an element as the key and REDEFINES checks see it: a value that
// is not an integer counts as 2.
int check_level(const std::string& text) {
    int level = 2;
    // The 2 must be set again, because a refused text can still have changed level, as "5A" does.
    if (!level_of(text, level)) level = 2;
    return level;
}

// Gives the name as stored of the element found last, for comparison with option values, which are
// stored names too.
std::string element_name() {
    std::array<std::uint8_t, layout::kPdGroupSize> rec{};
    DBCHECKX(DML_GETCURRENT(rec), {0}, 1150);
    return BRN_TEXTAT(rec, layout::kPdgName);
}

// Holds what the clause writers and checks need to know about the element in hand.
// BRN_ELEMENTLINES keeps one object for the whole record and refreshes it for each element before
// calling a method. The checks move through PDGROUPS and must put the position back, since the
// outer walk uses the same set.
struct ElementWalk {
    BRNTEXTFILE& file;
    std::string r;                   // the record name, as written
    std::string e;                   // the current element, as written
    // This is the level after any default was applied, so an element without a usable level is
    // checked as level 2.
    int level = 0;                   // the current element's level
    std::string indent;              // blanks before the current element's lines
    // Points to an object that lives for one pass of the element loop, so it must be set anew in
    // each pass and not used after the loop.
    const BRNOPTIONS* opt = nullptr; // the current element's options

    // Clause texts bring four blanks of their own, so they stand four columns to the right of the
    // element line. Note lines go directly to the file, which keeps their asterisk in the first
    // column.
    void clause(const std::string& text) { file.write_line(indent + text); }

    // The key must name an element below the current one.
    void keyexists(const std::string& k) {
        // The search moves the position in PDGROUPS forward. Without the saved key the outer walk
        // would go on from where the search stopped and leave out elements.
        DBKEY saved = 0;
        DBCHECKX(DML_GETMEMBERDBKEY("PDGROUPS", saved), {0}, 1130);
        bool found = false;
        while (!found && DBCHECKX(DML_FINDNEXTMEMBER("PDGROUPS"), {0, 255}, 1140) == 0) {
            const std::string name = element_name();
            const int lv = check_level(BRN_EXTVALUE("PDGROUPS", "IDGLEVL"));
            // An element of the same or a higher rank ends the group. For a table at level 05
            // followed by 10 CODE, 10 NAME and 05 TOTAL, CODE and NAME are possible keys, and
            // TOTAL stops the search before its name is compared.
            if (lv <= level) break;
            found = name == k;
        }
        if (!found) {
            BRN_ERROR("Key " + BRN_IDMSNAME(k) + " specified for element " + e + " of record " + r +
                      " does not exist as a subordinate element.");
            file.write_line("*   KEY DOES NOT EXIST");
        }
        DBCHECKX(DML_FINDMEMBERBYDBKEY("PDGROUPS", saved), {0}, 1160);
    }

    // The redefined element must be an earlier one of the same level.
    void redefcheck(const std::string& x) {
        // Searches backwards from the current element and returns to it at the end, for the same
        // reason as in keyexists.
        DBKEY saved = 0;
        DBCHECKX(DML_GETMEMBERDBKEY("PDGROUPS", saved), {0}, 1170);
        bool found = false;
        while (!found && DBCHECKX(DML_FINDPRIORMEMBER("PDGROUPS"), {0, 255}, 1180) == 0) {
            std::array<std::uint8_t, layout::kPdGroupSize> rec{};
            DBCHECKX(DML_GETCURRENT(rec), {0}, 1190);
            const std::string name = BRN_TEXTAT(rec, layout::kPdgName);
            const int lv = check_level(BRN_EXTVALUE("PDGROUPS", "IDGLEVL"));
            // A lower number is the group that holds the current element, so nothing before it can
            // be redefined from here.
            if (lv < level) break;
            // A higher number lies inside an earlier element of the same level and is passed over.
            if (lv > level) continue;
            // Elements that are redefinitions themselves may stand between. With 05 A, 05 B
            // REDEFINES A and 05 C REDEFINES A, the search from C passes B and finds A. If B
            // redefined nothing, it would stop the search and A would be reported as not defined.
            if (name == x) {
                found = true;
            } else if (BRN_EXTVALUE("PDGROUPS", "IDGREDEF").empty()) {
                break;
            }
        }
        if (!found) {
            BRN_ERROR("Element " + e + " of record " + r + " specified as REDEFINING element " +
                      BRN_IDMSNAME(x) +
                      " which has not previously been defined in this record, at the same "
                      "level.");
            file.write_line("*   REDEFINED ELEMENT DOES NOT EXIST");
        }
        DBCHECKX(DML_FINDMEMBERBYDBKEY("PDGROUPS", saved), {0}, 1200);
    }

    // Writes the key clause for a direction and the key name taken from the options. A direction
    // without a name is an error and writes no clause. A name without a direction is taken as
    // ascending, with a warning and a note. With neither, nothing happens.
    void keyclause(const std::string& keyd) {
        const std::string k = opt->get("IDGKEYN");
        const std::string nokey = "Key must be specified for element " + e + " of record " + r +
                                  " if sort direction given.";
        if (keyd == "D") {
            if (k.empty()) return BRN_ERROR(nokey);
            clause("    DESCENDING KEY IS " + BRN_IDMSNAME(k));
            keyexists(k);
        } else if (keyd == "A") {
            if (k.empty()) return BRN_ERROR(nokey);
            keyexists(k);
            clause("    ASCENDING KEY IS " + BRN_IDMSNAME(k));
        } else if (!keyd.empty()) {
            BRN_ERROR("Invalid sort direction given for element " + e + " of record " + r +
                      ". Must be A or D for ASCENDING or DESCENDING or empty.");
        } else if (!k.empty()) {
            BRN_WARNING("No sort direction given for element " + e + " of record " + r +
                        ". Taking default ASCENDING.");
            file.write_line("*   USING DEFAULT SORT DIRECTION");
            clause("    ASCENDING KEY IS " + BRN_IDMSNAME(k));
            keyexists(k);
        }
    }
};

} // namespace

// The comparison is exact, including case. An empty usage needs a picture too, as DISPLAY does; a
// usage that is not in the list, such as COMP-1, does not.
bool BRN_NEEDSPICTURE(std::string_view usage) {
    static constexpr std::string_view kNeed[] = {"",
                                                 "DISPLAY",
                                                 "COMP",
                                                 "COMP-3",
                                                 "COMP-4",
                                                 "BINARY",
                                                 "BIT",
                                                 "PACKED",
                                                 "COMPUTATIONAL-3",
                                                 "COMPUTATIONAL-4",
                                                 "COMPUTATIONAL"};
    for (std::string_view u : kNeed)
        if (u == usage) return true;
    return false;
}

// Writes the elements in PDGROUPS order, each as a level line, its clauses, its comments and a
// period. Nesting is derived from the level numbers alone, by comparing each element with the one
// before. On return PDRECS is still at the record with recordkey, so the caller can step on.
void BRN_ELEMENTLINES(BRNTEXTFILE& file, std::string_view schema, std::string_view record,
                      DBKEY recordkey) {
    const std::string r(record);
    // The record is found again by its database key: two records of one name
    // must not send the record walk back to the first.
    BRN_FINDSCHEMA(schema, 1210);
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDRECS", recordkey), {0}, 1230);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS"), {0, 255}, 1240);
    if (st == 255) {
        BRN_WARNING("Record " + r + " has no elements.");
        file.write_line("*   NO ELEMENTS FOR RECORD " + r);
        file.write_line();
        return;
    }
    ElementWalk w{file, r};
    int previous = 0, indent = 0;
    // Whether a picture is really missing shows only at the next element: one with a higher level
    // number makes this element a group, which needs none. The flag and the name are therefore
    // carried over to the next pass.
    bool pictureneeded = false;
    std::string previousname;
    while (st != 255) {
        std::array<std::uint8_t, layout::kPdGroupSize> rec{};
        DBCHECKX(DML_GETMEMBER("PDGROUPS", rec), {0}, 1250);
        const std::string stored = BRN_TEXTAT(rec, layout::kPdgName);
        const std::string e = BRN_IDMSNAME(stored);
        file.setobject("element " + e + " of record " + r);
        const BRNOPTIONS opt("PDGROUPS");
        w.opt = &opt;

        std::string leveltext = opt.get("IDGLEVL");
        int level = 2;
        // Replaces the text as well as the number, because the text is what gets written. A usable
        // level keeps its stored form, so "05" is written with its zero. The note comes before the
        // element line, hence NEXT ELEMENT in its wording.
        auto defaulted = [&](const std::string& why) {
            BRN_ERROR(why + " element " + stored + " of record " + r +
                      (why.starts_with("Invalid") ? ". Should be 2 - 49 or 88." : ".") +
                      " Assuming default level 2.");
            file.write_line("*   TAKING DEFAULT LEVEL NUMBER FOR NEXT ELEMENT");
            leveltext = "02";
            level = 2;
        };
        // The order matters: the range test needs the number that level_of delivers. Levels 1, 50
        // and 87 are refused, while 2, 49 and 88 pass.
        if (leveltext.empty())
            defaulted("No level number given for");
        else if (!level_of(leveltext, level))
            defaulted("Non-integer level number given for");
        else if (level < 2 || (level > 49 && level != 88))
            defaulted("Invalid level number given for");

        // With 05 A lacking a picture, a following 10 B makes A a group and nothing is reported,
        // while a following 05 B shows that A is elementary. A level 88 entry only names values of
        // A, so it does not make A a group despite its higher number.
        if (pictureneeded && (level <= previous || level == 88)) {
            BRN_ERROR("Mandatory picture not defined for element " + previousname + " of record " +
                      r + ".");
            file.write_line("*   PICTURE MISSING FOR ELEMENT");
            // The level 88 branch below does not set the flag, so without this the same gap would
            // be reported again, under the wrong name.
            pictureneeded = false;
        }
        // Indentation moves in steps of four between 4 and 30. Levels 02, 05, 10, 05 give 4, 8,
        // 12, 8, and level 02 goes back to 4 from any depth. A first element at level 05 also
        // starts at 4, because previous and indent begin at 0.
        if (level == 2)
            indent = 4;
        else if (level > previous)
            indent = std::min(indent + 4, 30);
        else if (level < previous)
            indent = std::max(indent - 4, 4);
        previous = level;

        // The walk object must be up to date before the first clause or check of this element.
        w.e = e;
        w.level = level;
        w.indent.assign(static_cast<std::size_t>(indent), ' ');
        file.write_line(w.indent + leveltext + " " + e);

        const std::string use = opt.get("IDGUSE");
        const std::string value = opt.get("IDGVALUE");
        // A condition name takes just a usage and a value; its other options are not looked at.
        // The usage line is written whatever is stored, and a different or empty usage gives a
        // warning.
        if (level == 88) {
            if (use != "CONDITION-NAME")
                BRN_WARNING("Assuming level 88 element " + e + " of record " + r +
                            " should have usage CONDITION-NAME.");
            w.clause("    USAGE IS CONDITION-NAME");
            if (value.empty()) {
                BRN_ERROR("Level 88 element " + e + " of record " + r + " has no VALUE.");
                file.write_line("*   NO VALUE GIVEN");
            } else {
                w.clause("    VALUE IS " + value);
            }
        } else {
            const std::string redef = opt.get("IDGREDEF");
            if (!redef.empty()) {
                // The check runs before the clause is written, so its note stands above the
                // REDEFINES line.
                w.redefcheck(redef);
                w.clause("    REDEFINES " + BRN_IDMSNAME(redef));
            }
            const std::string pic = opt.get("IDGPIC");
            if (!pic.empty()) w.clause("    PICTURE IS " + pic);
            if (!value.empty()) w.clause("    VALUE IS " + value);
            // The usage as stored decides, and an existing picture settles the matter at once.
            // This also replaces the flag left over from a preceding group element.
            pictureneeded = pic.empty() && BRN_NEEDSPICTURE(use);
            if (!use.empty()) w.clause("    USAGE IS " + use);
            const std::string sync = opt.get("IDGSYNC");
            // Here and for the other coded options below, an unknown code is reported and no
            // clause is written, while an empty one is simply passed over.
            if (sync == "R")
                w.clause("    SYNCHRONIZED RIGHT");
            else if (sync == "L")
                w.clause("    SYNCHRONIZED LEFT");
            else if (!sync.empty())
                BRN_ERROR("Invalid synchronization given for element " + e + " of record " + r +
                          ". Must be L or R for LEFT or RIGHT, or empty.");
            const std::string occurs = opt.get("IDGOCCUR");
            if (!occurs.empty()) w.clause("    OCCURS " + occurs);
            const std::string just = opt.get("IDGJUST");
            if (just == "R")
                w.clause("    JUSTIFY RIGHT");
            else if (!just.empty())
                BRN_ERROR("Invalid justification given for element " + e + " of record " + r +
                          ". Must be R for RIGHT or empty.");
            const std::string blz = opt.get("IDGBLZ");
            if (blz == "B")
                w.clause("    BLANK WHEN ZERO");
            else if (!blz.empty())
                BRN_ERROR("Invalid blank when zero given for element " + e + " of record " + r +
                          ". Must be B for BLANK or empty.");
            const std::string sign = opt.get("IDGSIGN");
            if (sign == "L")
                w.clause("    SIGN IS LEADING");
            else if (sign == "T")
                w.clause("    SIGN IS TRAILING");
            else if (sign == "LS")
                w.clause("    SIGN IS LEADING SEPARATE CHARACTER");
            else if (sign == "TS")
                w.clause("    SIGN IS TRAILING SEPARATE CHARACTER");
            else if (!sign.empty())
                BRN_ERROR("Invalid sign position given for element " + e + " of record " + r +
                          ". Must be L, T, LS, TS or empty.");
            const std::string index = opt.get("IDGINDEX");
            const std::string keyd = opt.get("IDGKEYD");
            const std::string keyn = opt.get("IDGKEYN");
            // Index and key clauses describe a table, so they are written only together with
            // OCCURS. Without it, each of the three options that is filled in gets its own error.
            if (!occurs.empty()) {
                if (!index.empty()) {
                    w.clause("    INDEXED BY " + index);
                    if (!keyd.empty() || !keyn.empty()) {
                        BRN_WARNING("INDEXED and KEY clauses both specified for element " + e +
                                    " of record " + r + ".");
                        // The warning does not choose between the two: the key clause follows the
                        // INDEXED BY line.
                        w.keyclause(keyd);
                    }
                } else if (!keyd.empty() || !keyn.empty()) {
                    // A key name alone takes the default direction, as on the
                    // INDEXED BY path, instead of being dropped.
                    w.keyclause(keyd);
                }
            } else {
                if (!index.empty())
                    BRN_ERROR("INDEXED BY element given for element " + e + " of record " + r +
                              " which has no OCCURS clause specified.");
                if (!keyd.empty())
                    BRN_ERROR("KEY direction given for element " + e + " of record " + r +
                              " which has no OCCURS clause specified.");
                if (!keyn.empty())
                    BRN_ERROR("KEY name given for element " + e + " of record " + r +
                              " which has no OCCURS clause specified.");
            }
        }
        // The comments are looked up through PDGROUPS, so the checks above must have returned to
        // this element. They belong to its statement and therefore come before the period.
        BRN_COMMENTS(file, "PDGROUPS");
        w.clause("    .");
        previousname = e;
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDGROUPS"), {0, 255}, 1260);
    }
    // Nothing follows the last element that could make it a group, so a flag still set here means
    // a missing picture.
    if (pictureneeded) {
        BRN_ERROR("Mandatory picture not defined for element " + previousname + " of record " + r +
                  ".");
        file.write_line("*   PICTURE MISSING FOR ELEMENT");
    }
}
