// Shared pieces of VELSAK's headless tests: runs the program on a fixture
// dictionary with a key script, renders the work files and the printer output
// with the control codes shown, and compares them with golden texts.
#pragma once

#include <map>
#include <string>

#include "tests/driver/driver.h"

namespace velsaktest {

// The fixture of the derivation cases (normreport/tests/fixtures/derivations.txt).
inline constexpr const char* kDerivations = "normreport/tests/fixtures/derivations.txt";

struct Call {
    std::string words = "LP R"; // parameter words after the data directory
    std::string keys;           // key script
    std::string dictionary;     // fixture text, or
    std::string dictionary_file = kDerivations;
    std::map<std::string, std::string> files; // files placed in the work folder first
    std::map<std::string, std::string> env;   // extra settings
};

// Runs VELSAK headless with the work files kept, the date fixed and the printer
// captured in PRN.TXT.
korv::test::Result velsak(const Call& run);

// Printer bytes or a work file as text: CR LF as "|" and a line end (so that
// trailing blanks show), ESC, SI, DC2 and FF by name, other control bytes as <XX>.
std::string shown(const std::string& bytes);

// The five work files and PRN.TXT of a run, each under a "== NAME" line.
std::string report_text(const korv::test::Result& r);

// Compares text with normreport/tests/golden/NAME.txt. With KORVELDIN_REGEN_GOLDEN
// set, writes the golden file instead.
::testing::AssertionResult matches_golden(const std::string& name, const std::string& text);

// The pages printed: PRN.TXT split at form feeds, rendered.
std::string printed(const korv::test::Result& r);

// How often what stands in text (overlapping ones too).
int count(const std::string& text, const std::string& what);

} // namespace velsaktest
