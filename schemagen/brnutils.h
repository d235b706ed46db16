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

// A text file of schema source (NAME.CSF, NAME.IDD or its temporary). It
// counts its lines and enters each line longer than the 72 columns the schema
// compiler reads in the validation report, naming the object the line belongs
// to; the line is written as it is.
class BRNTEXTFILE : public plat::rtl::TextFile {
  public:
    using TextFile::TextFile;
    // The file's name in the report (the temporary's lines are lines of the
    // structure file).
    void setreportname(std::string name) { reportname_ = std::move(name); }
    // What the next lines belong to, as the report names it ("record R").
    void setobject(std::string object) { object_ = std::move(object); }
    bool write_line(std::string_view text = {});
    int lines() const { return lines_; }
    // The long lines are kept instead of reported, until their place in the
    // file they end up in is known.
    void holdlonglines() { hold_ = true; }
    // Reports the kept long lines, numbered from offset + 1.
    void reportheld(int offset);

  private:
    std::string reportname_;
    std::string object_;
    int lines_ = 0;
    bool hold_ = false;
    std::vector<std::pair<int, std::string>> held_; // line number, object
};

// The printer code of the parameter line (the report's printer definition).
extern std::string BRN_PRINTERCODE;

// ---- Option values, comments, names ------------------------------------------

// The option key of the current member of ownerset; a missing key reads empty.
// Values are kept whole (the dictionary holds at most 65 characters).
std::string BRN_EXTVALUE(std::string_view ownerset, std::string_view key);
// The size the generator reads an option into where it is below the 65
// characters a value can hold; 0 for every other key.
std::size_t BRN_OPTIONSIZE(std::string_view key);
// Every option value of the current member of ownerset, read in one walk of
// its extension values (the first of a key that is stored twice); a missing key
// reads empty. object names the object in the report ("record R").
class BRNOPTIONS {
  public:
    explicit BRNOPTIONS(std::string_view ownerset, std::string object = {});
    const std::string& get(std::string_view key) const;
    // get, and a warning when the value is longer than BRN_OPTIONSIZE; the
    // value stays whole.
    const std::string& sized(std::string_view key) const;

  private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::string object_;
};
// The description of the current member of ownerset as comment lines.
void BRN_COMMENTS(BRNTEXTFILE& file, std::string_view ownerset);
void BRN_HYPHENS(std::string& name);
// An IDMS name as the schema source writes it: through BRN_HYPHENS.
inline std::string BRN_IDMSNAME(std::string name) {
    BRN_HYPHENS(name);
    return name;
}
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
// 35 blanks at row 22, column 40, then up to 80 characters of text there (past
// the end of the row they go on at row 23).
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
// Prints the end and the totals, and tells the menu the counts and where the
// report went ("2 errors, 1 warning, printed to PRN.TXT").
void BRN_REPORTEND();
// The end of a generation run: BRN_REPORTEND when something was reported;
// otherwise, when the sections walked the design, the menu is told "No errors
// or warnings".
void BRN_REPORTCLOSE(bool walked);
// The columns of schema source that the schema compiler reads.
inline constexpr std::size_t BRN_SOURCECOLUMNS = 72;
// The warnings for an option value longer than its size and for a source line
// longer than BRN_SOURCECOLUMNS.
void BRN_LONGVALUE(std::string_view key, std::string_view object, std::size_t size);
void BRN_LONGLINE(std::string_view file, int line, std::string_view object);
inline void BRN_ERROR(std::string_view text) {
    BRN_REPORT(1, text);
}
inline void BRN_WARNING(std::string_view text) {
    BRN_REPORT(0, text);
}
