// brn01: DELETE and ADD SCHEMA, one ADD FILE per distinct file of the areas,
// one ADD AREA per area, and the area look-up.
#include "schemagen/brn01.h"

#include <array>

#include "basex/cox000.h"
#include "platform/dbm/layout.h"

namespace layout = plat::dbm::layout;

namespace {

// Writes a schema's definition as text statements, read from the database: the schema itself, the
// files and the areas. Each section looks the schema up afresh, so none relies on the database
// position another one left. The file and area sections then walk the PDARES members, and each
// step goes on from the current one; whatever moves that position in between has to put it back,
// as BRN_AREAEXISTS does. Optional values come from BRNOPTIONS, where an empty string means that
// the clause is left out.
void version_line(BRNTEXTFILE& file, std::string_view indent, const std::string& v) {
    if (v == "H")
        file.write_line(std::string(indent) + "VERSION IS HIGHEST");
    else if (v == "L")
        file.write_line(std::string(indent) + "VERSION IS LOWEST");
    else
        file.write_line(std::string(indent) + "VERSION IS " + v);
}

// Takes its strings by value because BRN_QUOTE changes them in place, and the caller passes the
// same two again for the ADD statement. The password line belongs under the user line, so without
// a user neither is written.
void prepared_by(BRNTEXTFILE& file, std::string user, std::string password) {
    if (user.empty()) return;
    BRN_QUOTE(user);
    file.write_line("    PREPARED BY " + user);
    if (password.empty()) return;
    BRN_QUOTE(password);
    file.write_line("        PASSWORD IS " + password);
}

// The area's file name: its IDAFNAME value, else its name, made a file name.
std::string area_file(std::string name, std::int16_t site) {
    // The fallback reads the current PDARES member, so the caller must be positioned on the area
    // in question.
    if (name.empty()) name = BRN_MEMBERITEM("PDFNAME,PDARES", layout::kPdName, site);
    BRN_FILENAME(name);
    return name;
}

} // namespace

void BRN_SCHEMASECTION(BRNTEXTFILE& file, std::string_view schema) {
    BRN_STATUS("Processing SCHEMA details ...");
    BRN_FINDSCHEMA(schema, 1020);
    std::array<std::uint8_t, layout::kPdSchemaSize> rec{};
    // Reads whatever record is current, so it has to follow the schema look-up directly.
    DBCHECKX(DML_GETCURRENT(rec), {0}, 1030);
    const std::string name = BRN_IDMSNAME(BRN_TEXTAT(rec, layout::kPdscName));
    file.setobject("schema " + name);
    const BRNOPTIONS opt("PDSNAMES");

    const std::string ver = opt.get("IDSVER");
    const std::string user = opt.get("IDSUSER");
    const std::string password = opt.get("IDSPASW");
    // The values starting with N ask for a new version, which leaves nothing to delete. "H" thus
    // gives a DELETE and an ADD, both with VERSION IS HIGHEST, "NH" an ADD alone, and an empty
    // value both without a version line.
    if (ver.empty() || ver[0] != 'N') {
        file.write_line("*SCHEMA-DEL");
        file.write_line("DELETE SCHEMA NAME IS " + name);
        if (!ver.empty()) version_line(file, "    ", ver);
        prepared_by(file, user, password);
        file.write_line("   .");
    }

    file.write_line("*SCHEMA");
    file.write_line("ADD SCHEMA NAME IS " + name);
    if (!ver.empty()) {
        if (ver == "N")
            file.write_line("    VERSION IS NEXT");
        else if (ver == "NH")
            file.write_line("    VERSION IS NEXT HIGHEST");
        else if (ver == "NL")
            file.write_line("    VERSION IS NEXT LOWEST");
        else
            version_line(file, "    ", ver);
    }
    prepared_by(file, user, password);
    // The password itself never goes into the report.
    if (user.empty() && !password.empty())
        BRN_WARNING("Password: ******** given, but no PREPARED BY user name.");
    const std::string memo = opt.get("IDSMEMO");
    if (!memo.empty()) file.write_line("    MEMO DATE IS " + memo);
    const std::string pgc = opt.get("IDSPGC");
    if (!pgc.empty()) file.write_line("    PAGE CONTAINS " + pgc + " RECORDS MAXIMUM");
    const std::string pgrn = opt.get("IDSPGRN");
    if (!pgrn.empty()) file.write_line("    PAGE GROUP IS " + pgrn);
    const std::string derv = opt.get("IDSDERV");
    const std::string dervv = opt.get("IDSDERVV");
    // The version line is subordinate to the name line: a version without a name is reported and
    // not written.
    if (!derv.empty()) {
        file.write_line("    DERIVED FROM SCHEMA IS " + derv);
        if (!dervv.empty()) version_line(file, "        ", dervv);
    } else if (!dervv.empty()) {
        BRN_WARNING("DERIVED FROM schema version number given without schema name.");
    }
    // Has to come before the closing period, which ends the ADD statement.
    BRN_COMMENTS(file, "PDSNAMES");
    file.write_line("    .");
}

void BRN_FILESECTION(BRNTEXTFILE& file, std::string_view schema) {
    BRN_STATUS("Processing FILE details ...");
    // Starts an empty list; names left from an earlier schema would suppress their ADD FILE here.
    BRN_CLEARFILENAMES();
    BRN_FINDSCHEMA(schema, 1040);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"), {0, 255}, 1050);
    // 255 means that there is no area, or no further one; a schema without areas skips the loop.
    while (st != 255) {
        const std::string name = area_file(BRNOPTIONS("PDARES").get("IDAFNAME"), 1060);
        // Compared after the conversion to a file name, so spellings that convert to the same name
        // count as one file. Two areas that both name F1 give a single ADD FILE.
        if (!BRN_FILENAMEKNOWN(name)) {
            file.setobject("file " + name);
            file.write_line("ADD FILE NAME IS " + name);
            file.write_line("    ASSIGN TO " + name);
            file.write_line("    .");
            BRN_ADDFILENAME(file, name);
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDARES"), {0, 255}, 1070);
    }
}

void BRN_AREASECTION(BRNTEXTFILE& file, std::string_view schema) {
    BRN_STATUS("Processing AREA details ...");
    BRN_FINDSCHEMA(schema, 1080);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"), {0, 255}, 1090);
    while (st != 255) {
        std::array<std::uint8_t, layout::kPdAreaSize> rec{};
        DBCHECKX(DML_GETMEMBER("PDARES", rec), {0}, 1100);
        // The name is kept in two forms: the stored one for comparisons with the database, the
        // converted one for the statements and messages.
        const std::string stored = BRN_TEXTAT(rec, layout::kPdfName);
        const std::string n = BRN_IDMSNAME(stored);
        const BRNOPTIONS opt("PDARES", "area " + n);
        // A nameless area is reported and writes nothing, but the step to the next area lies
        // outside this branch and still happens.
        if (n.empty()) {
            BRN_ERROR("Area with no name!");
        } else {
            file.setobject("area " + n);
            file.write_line("ADD AREA NAME IS " + n);
            const std::string stored_a = opt.sized("IDASAMEA");
            if (!stored_a.empty()) {
                const std::string a = BRN_IDMSNAME(stored_a);
                // The problems found in an area don't stop its statement: they are reported,
                // marked in the output by a line starting with an asterisk, and the remaining
                // clauses follow.
                if (stored_a == stored) {
                    BRN_ERROR("Area " + n + " cannot be SAME AS itself.");
                    file.write_line("*   CANNOT BE SAME AS ITSELF");
                }
                // The default schema is the whole name of this one, so that the
                // OF SCHEMA line and the existence test below name it.
                std::string s = opt.sized("IDASAMES");
                if (s.empty()) {
                    BRN_WARNING("Area " + n + " specified as being SAME AS AREA " + a +
                                ", but no corresponding SCHEMA name specified. Default to "
                                "current schema.");
                    s = std::string(schema);
                    file.write_line("*   TAKING DEFAULT SCHEMA NAME");
                }
                file.write_line("    SAME AS AREA " + a);
                file.write_line("        OF SCHEMA " + BRN_IDMSNAME(s));
                const std::string v = opt.sized("IDASAMEV");
                if (!v.empty()) {
                    if (v == "H")
                        file.write_line("            VERSION IS HIGHEST");
                    else if (v == "N")
                        file.write_line("            VERSION IS LOWEST");
                    else
                        file.write_line("            VERSION IS " + v);
                }
                // Only an area of this very schema can be looked up here. One in another schema is
                // written without a check.
                if (s == schema) {
                    const std::string ver = BRN_EXTVALUE("PDSNAMES", "IDSVER");
                    // Another version of the schema may have other areas, so the look-up is made
                    // only if the version is left out or equal to this schema's. It uses the
                    // stored form of the name, as that is what the records hold.
                    if ((v.empty() || v == ver) && !BRN_AREAEXISTS(stored_a)) {
                        BRN_ERROR("Area " + n + " specified as being SAME AS AREA " + a +
                                  ", which does not exist in this schema.");
                        file.write_line("*   AREA DOES NOT EXIST");
                    }
                }
            }
            // An empty type leaves the clause out; a value other than S or E is reported and
            // leaves it out too.
            const std::string type = opt.sized("IDATYPE");
            if (type == "S")
                file.write_line("    TYPE IS STANDARD");
            else if (type == "E")
                file.write_line("    TYPE IS EXTENT");
            else if (!type.empty())
                BRN_ERROR("Invalid TYPE indicator for area " + n + ".");
            const std::string page = opt.get("IDAPAGE");
            if (!page.empty()) {
                file.write_line("    PAGE RANGE IS " + page);
            } else {
                BRN_ERROR("Mandatory PAGE RANGE details not given for area " + n + ".");
                file.write_line("*   PAGE RANGE DETAILS MISSING");
            }
            // Uses the same derivation as the file section, so the name matches an ADD FILE
            // written there. With no IDAFNAME it reads the current area, so the look-up above must
            // have restored the position.
            file.write_line("    WITHIN FILE " + area_file(opt.sized("IDAFNAME"), 1110));
            file.write_line("   .");
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDARES"), {0, 255}, 1120);
    }
}

namespace {

// The walk of the schema's areas from the first for one of exactly that name.
bool walk_areas(std::string_view name) {
    std::array<std::uint8_t, layout::kPdAreaSize> rec{};
    // Starts at the first area whatever was current, and leaves the position at the match or at
    // the end; the caller puts it back.
    DMLSTATUS walk = DBCHECKX(DML_FINDFIRSTMEMBER("PDARES"), {0, 255}, 1790);
    while (walk == 0) {
        DBCHECKX(DML_GETCURRENT(rec), {0}, 1800);
        // Compares the full text, trailing blanks included, unlike the find by sort key.
        if (BRN_TEXTAT(rec, layout::kPdfName) == name) return true;
        walk = DBCHECKX(DML_FINDNEXTMEMBER("PDARES"), {0, 255}, 1810);
    }
    return false;
}

} // namespace

bool BRN_AREAEXISTS(std::string_view name) {
    DBKEY saved = 0;
    // The key of the current area is saved first, because every find below moves the position that
    // the area section's loop depends on.
    const DMLSTATUS st = DBCHECKX(DML_GETMEMBERDBKEY("PDARES", saved), {0, 22, 255}, 1770);
    // On 22 there is no key to save: the first area under the schema is made current instead, and
    // nothing is put back at the end.
    if (st == 22) DBCHECKX(DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"), {0, 255}, 1780);
    // PDARES is sorted by name: the sort key finds the area at once. Keys compare
    // blank-padded, so a find of another name (trailing blanks) walks the areas.
    bool found = false;
    // A name longer than the field can't be stored in a record, so the answer is false without a
    // search.
    if (name.size() <= layout::kPdName) {
        const plat::rtl::PStr<layout::kPdName> key(name);
        if (DBCHECKX(DML_FINDBYSORTKEY("PDARES", key.bytes()), {0, 255}, 1790) == 0) {
            std::array<std::uint8_t, layout::kPdAreaSize> rec{};
            DBCHECKX(DML_GETCURRENT(rec), {0}, 1820);
            // If the key finds "AREA1" for a name with a blank after it, the texts differ and the
            // walk decides whether the longer form is stored as well.
            found = BRN_TEXTAT(rec, layout::kPdfName) == name || walk_areas(name);
        }
    }
    // Comes after both kinds of search; without it the caller's next step would go on from the
    // area found here and could skip or repeat areas.
    if (st == 0) DBCHECKX(DML_FINDMEMBERBYDBKEY("PDARES", saved), {0}, 1830);
    return found;
}
