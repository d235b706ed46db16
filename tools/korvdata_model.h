// korvdata's model of the library files' contents: ERFILE messages, screen scripts of
// MSFILE.DM and MSFILE.KV, help pages and topics, as read from sources or from the
// binary files. Texts are held as CP437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvdata {

// Where a definition stands in its source file.
struct Where {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

// Errors collected while reading, compiling or checking; each names its place.
struct Diagnostics {
    std::vector<std::string> messages;
    void error(const Where& at, const std::string& text) {
        messages.push_back(at.str() + ": " + text);
    }
    void error(const std::string& text) { messages.push_back(text); }
    bool ok() const { return messages.empty(); }
    // Every message, each on a line of its own.
    std::string text() const {
        std::string s;
        for (const auto& m : messages)
            s += m + "\n";
        return s;
    }
};

// One screen operation. Named operations keep to the screen and the attribute range;
// a generic one ("op") is written as given.
struct Operation {
    int code = 0;
    int row = 0, column = 0, row2 = 0, column2 = 0;
    int last = 0; // the word at byte 10: attribute index, colour slot or answer count
    bool generic = false;
};

struct Statement {
    enum class Kind { op, text, labels, raw, brk };
    Kind kind = Kind::op;
    Where where;
    Operation op;                  // op
    int row = 0, column = 0;       // text
    int attr = 0;                  // text
    std::string text;              // text, labels (CP437)
    std::uint8_t selector = 'N';   // labels
    std::vector<std::uint8_t> raw; // raw: the record's bytes, the rest zero
};

// A numbered script: type 'S', 'F', 'P' (MSFILE.DM), 'M' (MSFILE.KV) or 'G' (a page of
// HPFILE.DM).
struct Script {
    char type = 'S';
    int number = 0;
    bool alt = false; // P: the alternative prompt
    Where where;
    std::vector<Statement> body;
};

struct ErrorText {
    int number = 0;
    std::string text; // CP437
    Where where;
};

struct Topic {
    int prompt = 0, error = 0, first = 0, count = 0;
    Where where;
};

struct Source {
    std::vector<ErrorText> errors;
    std::vector<Script> scripts;
    std::vector<Topic> topics;
};

} // namespace korvdata
