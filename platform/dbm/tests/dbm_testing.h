// Helpers of the database manager's tests: fixture dictionaries in temporary
// folders, item values in their encodings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/dbm/dbm_engine.h"
#include "platform/dbm/dbm_keys.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "tests/driver/driver.h"

namespace dbmtest {

namespace fs = std::filesystem;
using plat::dbm::Bytes;

// A file that cannot be opened gives an empty string and no test failure, so a caller that depends
// on the content has to check it.
inline std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& p, std::string_view text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

inline std::string fixture(const std::string& name) {
    return read_file(fs::path(KORVELDIN_SOURCE_DIR) / "platform/dbm/tests" / name);
}

inline fs::path source_file(const std::string& rel) {
    return fs::path(KORVELDIN_SOURCE_DIR) / rel;
}

using korv::test::TempDir;

// Loads text into a new dictionary file; the labels' keys into labels.
inline void make_dictionary(const fs::path& db, std::string_view text,
                            std::map<std::string, DBKEY>* labels = nullptr) {
    // ASSERT_ macros return from this void helper only: after a failure here the calling test
    // still goes on.
    std::string error;
    auto st = plat::dbm::Store::create(db.string(), error);
    ASSERT_TRUE(st) << error;
    ASSERT_TRUE(plat::dbm::text::load_into(*st, text, "fixture", error, labels)) << error;
}

// ASSERT_ needs a void function, so this one uses EXPECT_ and returns an empty text itself when
// the store does not open.
inline std::string dump_of(const fs::path& db) {
    std::string error, out;
    auto st = plat::dbm::Store::open(db.string(), plat::dbm::Store::Mode::ReadOnly, error);
    EXPECT_TRUE(st) << error;
    if (!st) return "";
    EXPECT_TRUE(plat::dbm::text::dump(*st, out, error)) << error;
    return out;
}

// The engine's operations by name, for tests that run an engine without the entry:
// dml(*e).FINDFIRSTMEMBER("PDRECS"). The same rows and shapes as the DML_ functions.
class Dml {
  public:
    // Only a reference is kept, so the engine must outlive the Dml object.
    explicit Dml(plat::dbm::Engine& e) : e_(e) {}
// Makes one method per operation. PARAMS and ARGS arrive as parenthesised lists, and the lambda
// hands the packed arguments straight to e_.call.
#define DBMTEST_FN_(NAME, K, PARAMS, ARGS)                                                         \
    DMLSTATUS NAME PARAMS {                                                                        \
        return plat::dbm::dml_invoke(                                                              \
            [this](std::uint16_t o, plat::dbm::DmlArgs& a) { return e_.call(o, a); },              \
            plat::dbm::op::K DBMTEST_ARGS_ ARGS);                                                  \
    }
// ARGS supplies the parentheses of this macro's call. __VA_OPT__ adds the comma only when there
// are arguments, so an operation without any still compiles.
#define DBMTEST_ARGS_(...) __VA_OPT__(, ) __VA_ARGS__
#define DBMTEST_ROW_(NAME, K, NUM, SHAPE, KIND, HANDLER) DML_SHAPE_##SHAPE(DBMTEST_FN_, NAME, K)
    DML_OPERATIONS(DBMTEST_ROW_)
#undef DBMTEST_ROW_
#undef DBMTEST_ARGS_
#undef DBMTEST_FN_

  private:
    plat::dbm::Engine& e_;
};
inline Dml dml(plat::dbm::Engine& e) {
    return Dml(e);
}

// Values as the programs pass them.
inline Bytes T(std::size_t cap, std::string_view s) {
    // One length byte, then cap characters filled up with zeros: T(5, "AB") gives 02 41 42 00 00
    // 00. Longer text is cut to cap, and cap must not exceed 255 or the length no longer fits its
    // byte.
    Bytes b(cap + 1, 0);
    std::size_t n = std::min(cap, s.size());
    b[0] = static_cast<std::uint8_t>(n);
    std::copy_n(s.begin(), n, b.begin() + 1);
    return b;
}
// Low byte first, in two's complement: I16(-3) gives FD FF. Bits above the sixteenth are dropped.
inline Bytes I16(int v) {
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}
inline Bytes C(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Reads p[0] characters after the length byte, so the buffer must hold at least p[0] + 1 bytes.
inline std::string text_of(const std::uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

} // namespace dbmtest
