// brn03: ADD SET blocks: order, mode, owner (SYSTEM for an index record), and a
// MEMBER IS clause per member, one per set of a BLOB member, with the sorted-set
// clauses.
#include "schemagen/brn03.h"

#include <array>
#include <charconv>

#include "basex/cox000.h"
#include "platform/dbm/layout.h"
#include "schemagen/brn01.h"

namespace layout = plat::dbm::layout;

namespace {

// A line written in pieces: put() continues it, end() writes it.
class LINEWRITER {
  public:
    // The writer keeps a reference, so the file must outlive it. A piece still pending when the
    // writer goes is not written; each put() needs an end() or a line() after it.
    explicit LINEWRITER(BRNTEXTFILE& file) : file_(file) {}
    void put(std::string_view text) { pending_ += text; }
    void end() {
        file_.write_line(pending_);
        pending_.clear();
    }
    // What the next lines belong to, as the report names it.
    void setobject(std::string object) { file_.setobject(std::move(object)); }
    // A whole line; none is written while a piece waits.
    void line(std::string_view text) {
        if (!pending_.empty()) end();
        file_.write_line(text);
    }

  private:
    BRNTEXTFILE& file_;
    std::string pending_;
};

// The member clause of member record stored (its name as stored) in set s; o is
// the set whose member options and sort keys apply; sorted: the set's order is
// SORTED.
void memberclause(LINEWRITER& out, const std::string& stored, const std::string& s,
                  const std::string& o, bool sorted) {
    // The set that o names must still have its wanted member current here, since the options are
    // read through it: PDSETS for a plain member, PDRFROM for a set of a BLOB member. The clause
    // text always names s, the set whose block is being written.
    const std::string m = BRN_IDMSNAME(stored);
    out.setobject("member " + m + " of set " + s);
    const BRNOPTIONS options(o);
    auto opt = [&](std::string_view key) { return options.get(key); };
    const std::string of = " for member " + m + " of set " + s;
    out.line("    MEMBER IS " + m);
    const std::string cto = opt("IDSCTO");
    // N and empty write nothing and are not reported. Any other value but Y, a lower-case y too,
    // is reported and then also writes nothing.
    if (cto == "Y")
        out.line("        LINKED TO OWNER");
    else if (!cto.empty() && cto != "N")
        BRN_WARNING("Invalid LINKED TO OWNER flag" + of +
                    ". Should be Y, N or empty. Assuming "
                    "empty.");
    // This piece stays pending and the MANUAL or AUTOMATIC below completes it, so the two options
    // share one line, such as "OPTIONAL MANUAL".
    const std::string cmo = opt("IDSCMO");
    if (cmo == "O") {
        out.put("        OPTIONAL ");
    } else {
        if (cmo != "M") {
            BRN_WARNING("Invalid or missing MANDATORY/OPTIONAL flag" + of +
                        ". Assuming MANDATORY.");
            // Written before the put() below: line() flushes a waiting piece first, so a comment
            // line between the pieces would cut the clause in two.
            out.line("*   TAKING DEFAULT MANDATORY CONNECTION");
        }
        out.put("        MANDATORY ");
    }
    const std::string cam = opt("IDSCAM");
    if (cam == "M") {
        out.put("MANUAL");
        out.end();
    } else {
        // The line is ended before the flag is checked, so the comment about the default lands
        // below the finished clause and not inside it.
        out.put("AUTOMATIC");
        out.end();
        if (cam != "A") {
            BRN_WARNING("Invalid or missing connection AUTOMATIC/MANUAL flag" + of +
                        ". Should be A or M. Assuming A.");
            out.line("*   TAKEN DEFAULT AUTOMATIC CONNECTION");
        }
    }
    // Sort order, keys, compression and duplicates belong to sorted sets only; for any other order
    // the member clause is complete here.
    if (!sorted) return;

    const std::string order = opt("IDSORDER");
    if (order == "D") {
        out.put("        DESCENDING ");
    } else {
        if (order != "A") {
            BRN_ERROR("Mandatory ORDER information not given not" + of +
                      " which is specified as SORTED. Taking default ASCENDING.");
            out.line("*   TAKING DEFAULT ORDER");
        }
        out.put("        ASCENDING ");
    }
    // Status 255 means that the set has no sort key. With 0, each PDSK record leads to its PDGK
    // owner, whose PDGNAME is the key's name.
    const std::string pair = "PDSK," + o;
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER(pair), {0, 255}, 1450);
    if (st == 0) {
        DBCHECKX(DML_FINDOWNERVIA("PDGK,PDSK"), {0}, 1460);
        out.put("KEY IS (" + BRN_IDMSNAME(BRN_OWNERITEM("PDGNAME,PDGK", layout::kPdName, 1470)));
        std::int16_t site = 1480; // the first further key; 1510 for the ones after it
        // Each pass ends the line of the key before it, so the last key stays pending and takes
        // the closing bracket and the compression word on its own line.
        while (DBCHECKX(DML_FINDNEXTMEMBER("PDSK"), {0, 255}, site) == 0) {
            site = 1510;
            out.end();
            DBCHECKX(DML_FINDOWNERVIA("PDGK,PDSK"), {0}, 1490);
            // 27 blanks is the length of "        DESCENDING KEY IS (", so further keys stand
            // under the first one. After ASCENDING, one letter shorter, they stand one column
            // further right.
            out.put(std::string(27, ' ') +
                    BRN_IDMSNAME(BRN_OWNERITEM("PDGNAME,PDGK", layout::kPdName, 1500)));
        }
        out.put(") ");
    } else {
        BRN_ERROR("No KEY given" + of + " which is specified as SORTED.");
        // Ends the pending ASCENDING or DESCENDING so that the comment gets a line of its own. The
        // eight blanks put afterwards open a new line for the compression word.
        out.end();
        out.line("*   NO KEY SPECIFIED");
        out.put(std::string(8, ' '));
    }
    const std::string comp = opt("IDSCOMP");
    if (comp == "C") {
        out.put("COMPRESSED");
        out.end();
    } else if (!comp.empty()) {
        out.put("UNCOMPRESSED");
        out.end();
        if (comp != "U") {
            BRN_WARNING("Invalid COMPRESSION type given" + of +
                        ". Should be C or U for COMPRESSED or UNCOMPRESSED. Assuming default U.");
            out.line("*   DEFAULT COMPRESSION MODE TAKEN");
        }
    } else {
        // Without a compression option no word is written, but the pending key line must still be
        // ended here, before the duplicates clause.
        out.end();
    }
    const std::string dup = opt("IDSDUP");
    if (dup == "DL") {
        out.line("            DUPLICATES ARE LAST");
    } else if (dup == "DN") {
        out.line("            DUPLICATES ARE NOT ALLOWED");
    } else if (dup == "DU") {
        out.line("            DUPLICATES ARE UNORDERED");
    } else if (dup == "DF") {
        out.line("            DUPLICATES ARE FIRST");
    } else {
        // One warning serves both cases, a missing and an unknown value, and both fall back to the
        // DL clause.
        BRN_WARNING((dup.empty() ? "Mandatory DUPLICATE details not given"
                                 : "Invalid DUPLICATE "
                                   "details given") +
                    of + ". Should be DF,DL,DN or DU. Assuming default DL.");
        out.line("");
        out.line("*   DEFAULT DUPLICATE MODE TAKEN");
        out.line("            DUPLICATES ARE LAST");
    }
}

// The error entry of a set that has no member record.
std::string nomember(const std::string& s) {
    return "Set " + s + " has no member. No MEMBER clause written.";
}

// IDSBKEYS as a block size: an integer 3 to 8180, else 3.
int blockkeys(const std::string& text) {
    // The whole text must be a number: "100" gives 100, while "", "12A", " 12", "2" and "8181" all
    // give 3. The fallback is not reported.
    int n = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, n);
    if (text.empty() || ec != std::errc{} || p != e || n < 3 || n > 8180) return 3;
    return n;
}

// The member clauses of set s, whose member record is current: one, or one per
// set of a BLOB member.
void members(LINEWRITER& out, const std::string& s, bool sorted) {
    const std::string m = BRN_CURRENTITEM("PDRNAME", layout::kPdName, 1610);
    const std::string mtype = BRN_CURRENTITEM("PDRTYPE", layout::kPdrTypeLen, 1620);
    if (mtype != "BLOB") {
        // A plain member has its options and sort keys on the set itself, hence PDSETS.
        memberclause(out, m, s, "PDSETS", sorted);
        return;
    }
    // The BLOB record stands between the set and its real members. If it owns two sets that lead
    // to records R1 and R2, set s gets a MEMBER clause for R1 and one for R2, each with the
    // options of its own PDRFROM set.
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDEROWNER("PDRFROM,PDRTO"), {0, 255}, 1630);
    // A BLOB record that owns no set leaves the set without a member clause.
    if (st == 255)
        BRN_ERROR("Member " + BRN_IDMSNAME(m) + " of set " + s +
                  " is a BLOB record that owns no set. No MEMBER clause written.");
    while (st != 255) {
        if (DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDRFROM"), {0, 255}, 1640) == 0)
            memberclause(out, BRN_OWNERITEM("PDRNAME,PDRTO", layout::kPdName, 1650), s, "PDRFROM",
                         sorted);
        else
            BRN_ERROR(
                nomember(BRN_IDMSNAME(BRN_MEMBERITEM("PDSNAME,PDRFROM", layout::kPdName, 1640))));
        // The walk goes on from the current member of PDRFROM, so code called in this loop must
        // leave that position alone.
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDRFROM"), {0, 255}, 1660);
    }
}

// The set's block; owned: the set has an owner record, of type q.
void setblock(LINEWRITER& out, const std::string& s, const std::string& q, bool owned) {
    // All options are copied now, while the set is the current member of PDSETS; the finds further
    // down cannot change what opt returns.
    const BRNOPTIONS opt("PDSETS", "set " + s);
    out.setobject("set " + s);
    out.line("ADD SET NAME IS " + s);
    const std::string type = opt.sized("IDSTYPE");
    static constexpr std::pair<std::string_view, std::string_view> kOrders[] = {
        {"F", "FIRST"}, {"L", "LAST"}, {"N", "NEXT"}, {"P", "PRIOR"}, {"S", "SORTED"}};
    bool known = false;
    for (const auto& [code, word] : kOrders)
        if (type == code) {
            out.line("    ORDER IS " + std::string(word));
            known = true;
        }
    // An index's defaulted order is SORTED, and its members then get the
    // sorted-set clauses that SORTED source needs.
    bool sorted = type == "S";
    // Reached for an empty type as well as an unknown one. The default depends on the owner:
    // SORTED for an INDEX record, NEXT for everything else, including a set without an owner.
    if (!known) {
        const bool index = q == "INDEX";
        out.line("*   DEFAULT ORDER TAKEN");
        out.line(index ? "    ORDER IS SORTED" : "    ORDER IS NEXT");
        BRN_WARNING("Invalid or missing ORDER details given for set " + s +
                    ". Should be F,L,N,P or S. Assuming default " + (index ? "S." : "N."));
        sorted = index;
    }

    std::string mode = opt.get("IDSMODE");
    if (q == "INDEX" && mode != "I") {
        mode = "I";
        BRN_ERROR("Invalid or missing MODE details given for set " + s + ". Must be I.");
        out.line("*   DEFAULT MODE TAKEN");
    }
    if (mode == "I") {
        out.line("    MODE IS INDEX BLOCK CONTAINS " +
                 std::to_string(blockkeys(opt.get("IDSBKEYS"))) + " KEYS");
        const std::string disp = opt.get("IDSDISP");
        if (!disp.empty()) out.line("        DISPLACEMENT IS " + disp + " PAGES");
    } else if (mode == "CP") {
        out.line("    MODE IS CHAIN LINKED TO PRIOR");
    } else if (mode == "C") {
        out.line("    MODE IS CHAIN");
    } else {
        BRN_WARNING("Invalid or missing MODE details given for set " + s +
                    ". Should be CP,I or C. Assuming default CP.");
        out.line("*   DEFAULT MODE TAKEN");
        out.line("    MODE IS CHAIN LINKED TO PRIOR");
    }

    // Only status 0 is accepted because the caller has already found this owner. The step makes it
    // current again for the owner's name below.
    if (owned)
        DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), {0}, 1570);
    else
        BRN_ERROR("Set " + s + " has no owner. No OWNER clause written.");
    if (q == "INDEX") {
        out.line("    OWNER IS SYSTEM");
        const std::string area = opt.get("IDSAREA");
        if (!area.empty()) {
            out.line("        WITHIN AREA " + BRN_IDMSNAME(area));
            // The look-up takes the area name as stored, while the source text has its underscores
            // turned to hyphens. The WITHIN AREA clause stays in the source even when the area is
            // not found.
            if (!BRN_AREAEXISTS(area)) {
                BRN_ERROR("Set " + s + " has OWNER IS SYSTEM WITHIN AREA " + BRN_IDMSNAME(area) +
                          " which does not exist.");
                out.line("*   AREA DOES NOT EXIST");
            }
            // The page text is a continuation of the WITHIN AREA clause, so it is looked at only
            // when an area is given.
            const std::string page = opt.get("IDSPAGE");
            if (!page.empty()) out.line(std::string(12, ' ') + page);
        }
    } else if (q == "RECORD") {
        out.line("    OWNER IS " +
                 BRN_IDMSNAME(BRN_OWNERITEM("PDRNAME,PDRFROM", layout::kPdName, 1590)));
    }

    // On success the member record is current, which members() relies on. On 255 the block is
    // still closed by the period below.
    if (DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDSETS"), {0, 255}, 1600) == 255)
        BRN_ERROR(nomember(s));
    else
        members(out, s, sorted);
    out.line("    .");
}

} // namespace

void BRN_SETSECTION(BRNTEXTFILE& file, std::string_view schema) {
    BRN_STATUS("Processing SET details ...");
    LINEWRITER out(file);
    // Makes the schema the current record, from which the walk over PDSETS starts.
    BRN_FINDSCHEMA(schema, 1520);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERCURRENT("PDSETS"), {0, 255}, 1530);
    if (st == 255) {
        BRN_WARNING("No SETs in SCHEMA.");
        out.line("*   NO SETS IN SCHEMA");
        out.line("");
    }
    while (st != 255) {
        std::array<std::uint8_t, layout::kPdSetSize> rec{};
        DBCHECKX(DML_GETMEMBER("PDSETS", rec), {0}, 1540);
        const std::string s = BRN_IDMSNAME(BRN_TEXTAT(rec, layout::kPdsName));
        // A set without an owner record is written without its OWNER clause.
        const bool owned = DBCHECKX(DML_FINDOWNEROFCURRENT("PDRFROM"), {0, 255}, 1550) == 0;
        // An unowned set gets an empty type, which matches none of BLOB, INDEX and RECORD, so it
        // still gets a block.
        const std::string q =
            owned ? BRN_CURRENTITEM("PDRTYPE", layout::kPdrTypeLen, 1560) : std::string();
        // Sets owned by a BLOB record get no block of their own: members() reaches them through
        // the set that has the BLOB as its member.
        if (q != "BLOB") {
            BRN_PROGRESS("Processing SET " + s);
            setblock(out, s, q, owned);
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDSETS"), {0, 255}, 1670);
    }
}
