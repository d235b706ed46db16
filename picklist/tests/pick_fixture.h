// Shared pieces of the pick-list library's in-process tests: the base fixture's
// headless machine with the built data directory's library files open, a
// fixture dictionary opened as this process's run unit, and a writer of the
// dictionary's text form for generated fixtures.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "base/tests/base_fixture.h"
#include "picklist/RFE01.h"

namespace picktest {

class PickTest : public basetest::BaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the text form into a fresh dictionary and opens it.
    void dictionary(const std::string& text);
    // Row r of the screen, cut to n characters from column c.
    static std::string text_at(int r, int c, int n);
    // The screen dump the key script took with <snap NAME>.
    std::string snap(const std::string& name) const;
    // Text line r (UTF-8) and the attribute of (r, c) of that dump.
    std::string snap_line(const std::string& name, int r) const;
    int snap_attr(const std::string& name, int r, int c) const;
};

// The text form of a dictionary, record by record.
class DictText {
  public:
    DictText() : text_("dictionary 1\n") {}
    const std::string& str() const { return text_; }

    void diagram(const std::string& label, const std::string& name);
    void entity(const std::string& label, const std::string& ref, const std::string& name,
                bool opmas, const std::string& diagram);
    void relship(const std::string& label, const std::string& ref, const std::string& name,
                 char single, const std::string& diagram, const std::string& from,
                 const std::string& to);
    // state may be empty; to/from: owners in RLNTO and RLNFROM.
    void relation(const std::string& label, const std::string& ref, const std::string& name,
                  char set, const std::string& state = "", int normlv = 0,
                  std::initializer_list<std::string> to = {},
                  std::initializer_list<std::string> from = {});
    // One RFE record of the relation owner with these entries.
    void rfe(const std::string& owner, const std::vector<RFEFIELD>& entries);
    // An RFE record given whole (any RFITEMS count).
    void rfe_raw(const std::string& owner, const std::vector<RFEFIELD>& entries, int items);
    // A data structure, linked under a data item when one is named.
    void datastr(const std::string& label, const std::string& name,
                 const std::string& dataitem = "");
    void dataitem(const std::string& label, const std::string& ref);
    void item(const std::string& label, const std::string& ref, const std::string& role, char key,
              char comp, char optnl, const std::string& entity, const std::string& datastr);
    void raw(const std::string& s) { text_ += s; }

    static std::string quote(const std::string& s);

  private:
    std::string text_;
};

// A field entry.
RFEFIELD field(const std::string& ref, const std::string& name, char m1 = ' ', char m2 = ' ',
               char m3 = ' ', char m4 = ' ');
// A reference of n, right-aligned in five characters.
std::string ref(int n);

} // namespace picktest
