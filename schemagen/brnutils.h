// brnutils: the schema generator's shared helpers: option values (extension
// values), comment lines, names, quoting, the file-name table, the status texts
// on row 22 and the validation report.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbm/dml.h"
#include "platform/rtl/files.h"

using BRNTEXTFILE = plat::rtl::TextFile;

// The printer code of the parameter line (the report's printer definition).
extern std::string BRN_PRINTERCODE;

// ---- Option values, comments, names ------------------------------------------

// The option key of the current member of ownerset; a missing key reads empty.
// Values are kept whole (the dictionary holds at most 65 characters).
std::string BRN_EXTVALUE(std::string_view ownerset, std::string_view key);
// Every option value of the current member of ownerset, read in one walk of
// its extension values (the first of a key that is stored twice); a missing key
// reads empty.
class BRNOPTIONS {
  public:
    explicit BRNOPTIONS(std::string_view ownerset);
    const std::string& get(std::string_view key) const;

  private:
    std::vector<std::pair<std::string, std::string>> values_;
};
// The description of the current member of ownerset as comment lines.
void BRN_COMMENTS(BRNTEXTFILE& file, std::string_view ownerset);
void BRN_HYPHENS(std::string& name);
// "_" to "-", then anything but # $ - 0-9 @ A-Z to "X".
void BRN_FILENAME(std::string& name);
// In apostrophes (doubled inside) when the text holds a blank or any of '(),.:;
void BRN_QUOTE(std::string& text);
void BRN_DOUBLEQUOTES(std::string& text);

// The 50-slot table that keeps generated file names unique.
inline constexpr int BRN_FILESLOTS = 50;
void BRN_CLEARFILENAMES();
bool BRN_FILENAMEKNOWN(std::string_view name);
// Adds the name; the first time the table is full, the warning and its comment
// lines (to file).
void BRN_ADDFILENAME(BRNTEXTFILE& file, std::string_view name);

// ---- Dictionary helpers -------------------------------------------------------

// A length-prefixed text item at offset of a data area.
std::string BRN_TEXTAT(std::span<const std::uint8_t> area, std::size_t offset);
// Finds the schema by name in PDSNAMES ({0}, site).
void BRN_FINDSCHEMA(std::string_view schema, std::int16_t site);
// A text item of capacity cap, through the current record, a set's current
// member or a set's owner ({0}, site).
std::string BRN_CURRENTITEM(std::string_view item, std::size_t cap, std::int16_t site);
std::string BRN_MEMBERITEM(std::string_view itemset, std::size_t cap, std::int16_t site);
std::string BRN_OWNERITEM(std::string_view itemset, std::size_t cap, std::int16_t site);

// ---- Status texts ------------------------------------------------------------

// Keys dropped, text at row 22, column 0 in colour slot 0, bell, any key, row
// 22 cleared.
void BRN_SHOWMESSAGE(std::string_view text);
// text padded to 35 at row 22, column 40 (colour slot 5).
void BRN_STATUS(std::string_view text);
// 35 blanks at row 22, column 40, then text there.
void BRN_PROGRESS(std::string_view text);

// ---- Validation report ---------------------------------------------------------

struct BRNREPORT {
    bool started = false;
    std::int16_t errors = 0;
    std::int16_t warnings = 0;
    std::string schema; // the raw schema name of the heading
};
extern BRNREPORT BRN_REPORTSTATE;

// Starts a report for a schema (nothing printed until the first entry).
void BRN_REPORTINIT(std::string_view schema);
// flag 1 error, 0 warning.
void BRN_REPORT(std::uint8_t flag, std::string_view text);
void BRN_REPORTHEADING();
void BRN_REPORTEND();
inline void BRN_ERROR(std::string_view text) {
    BRN_REPORT(1, text);
}
inline void BRN_WARNING(std::string_view text) {
    BRN_REPORT(0, text);
}
